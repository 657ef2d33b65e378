#pragma once
#include <string>
#include <vector>

// A command line split into program and arguments the way a desktop entry's Exec value is:
// arguments are separated by spaces; inside double quotes spaces are kept and a backslash makes
// the next `"`, backtick, `$` or backslash literal; the file and URL field codes (%f %F %u %U),
// %i, %c, %k and the deprecated ones are dropped and %% stands for %. Nothing else is special:
// no shell ever sees the text. Empty when there is no program or a quote is left open, so a
// damaged line starts nothing.
std::vector<std::string> splitExecLine(const std::string& line);
