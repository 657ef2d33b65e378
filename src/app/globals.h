#pragma once
#include <string>

#include "run/run_context.h"

// The settings as text: what settings.dat holds, and the controls' design state.
extern std::string SettingsText;
extern std::string DefaultSettingsText;
