/*
 * Storage for two global texts; TMainForm's same-named members hide them inside its methods.
 */
#include "app/globals.h"

std::string SettingsText;
std::string DefaultSettingsText;
