#pragma once
#include <string>

// The folder where the program keeps its files, with a trailing "/": the executable's folder
// when it is writable (a build tree, a portable copy), else $XDG_DATA_HOME/velocitrone/
// (created when missing).
std::string chooseAppDir(const std::string& exePath);
// The absolute path of the running executable.
std::string executablePath();
