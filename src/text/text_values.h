#pragma once
#include <string>

// Number reading as the settings and controls use it: the whole text (leading blanks allowed)
// must be the number, otherwise the default is returned.
int StrToIntDef(const std::string& text, int def);
double StrToFloatDef(const std::string& text, double def);

// The text in lower case (ASCII letters only; other bytes kept).
std::string lowerCase(std::string text);
// The text without leading and trailing blanks and control characters.
std::string trimBlanks(const std::string& text);
