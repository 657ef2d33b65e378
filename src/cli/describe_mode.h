#pragma once
#include <cstdio>
#include <string>
#include <vector>

// The process description database for terminals and scripts: velocitrone --describe NAME...
// prints, for each program name or path, its file name, description and keywords as the
// window's pages would show them, separated by tabs, without a window or the single-instance
// rule.
std::string describeHeader();
std::string describeLine(const std::string& name);

// Opens the store of the program's folder (as a start of the window does) and prints the lines
// to out, the reason to err when the store could not be read; the exit status (1 then, or when
// out cannot be written).
int runDescribe(const std::vector<std::string>& names, std::FILE* out, std::FILE* err);

// velocitrone --describe NAME...: argv[1] is "--describe". Exit status 2 without a name.
int describeMain(int argc, char** argv);
