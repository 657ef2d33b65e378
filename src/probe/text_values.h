#pragma once
#include <string>

// Number reading as the settings and controls use it: the whole text (leading blanks allowed)
// must be the number, otherwise the default is returned.
int StrToIntDef(const std::string& text, int def);
double StrToFloatDef(const std::string& text, double def);
