#pragma once
// The program's command line, read once for every mode by one parser (glibc's getopt_long):
// options in both forms (--count=2, --count 2), before or after the mode's word, -h and -V,
// "--" ends the options. Each mode then reads the values of its own options.
#include <string>
#include <vector>

struct CommandLine {
    // "" the window (also for a first word that is no mode, an ordinary start), "traybar",
    // "restore", or the word of a terminal mode ("--monitor").
    std::string mode;
    // The mode's options as "--name" then "value" (when it takes one), in the order given, then
    // its other arguments; for --metrics-textfile its path comes first.
    std::vector<std::string> modeArgs;
    bool help = false;    // --help or -h: the mode's help (all of it for the window)
    bool version = false; // --version or -V
    bool header = true;   // false with --no-header: the table modes leave out their header line
    // When the arguments do not read: one line, without the program's name (exit status 2).
    std::string error;
};

// args are the arguments after the program's name.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// The whole help (--help), and the help of one mode (its synopsis and description).
std::string usageText();
std::string modeUsage(const std::string& mode);
