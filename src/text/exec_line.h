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
// The Exec value that starts program with args, as the program writes it for its own entries
// (its autostart entry, the launcher): the program always in double quotes, an argument quoted
// only when it holds a blank, a quote or another character with a meaning there. `"`, backtick,
// `$` and backslash inside quotes get a backslash and % is doubled, so splitExecLine gives back
// exactly program and args. (The entry's string escapes are the desktop entry writer's.)
std::string joinExecLine(const std::string& program, const std::vector<std::string>& args);

// The Exec value of an autostart entry that starts exactly the program and arguments of
// commandLine (read as splitExecLine reads it) wherever it is read: desktop-file-validate accepts
// it, and so do the autostart readers that stray from the Desktop Entry rules (dex passes "%%"
// and backslashes inside quotes on unchanged; systemd's generator cannot read "\\\\" inside
// quotes and turns a leading "~" into the home folder). An argument is quoted only when it holds a
// blank or a reserved character. Empty, with why set to an English reason, for a command that
// cannot be written so: no program, a "=" in the program, a control character, invalid UTF-8,
// any of % " \ $ ` or an argument that begins with "~".
std::string autostartExecLine(const std::string& commandLine, std::string& why);
