#pragma once
#include <cstdio>
#include <string>

// The optimizers for administrators and scripts, without windows and without the
// single-instance rule:
//   velocitrone --optimize internet|browser
// runs the same optimize-or-restore cycle as the Internet page's buttons, for the connection
// saved in settings.dat, and prints what the progress dialog would show: the title, "Status",
// each finished step, "Results" and the result lines. Status 0 when the settings were optimized
// or restored; 1 when the run left them as they were (no connection type chosen, no browser
// profile, administrator rights needed, a change the system refused, a browser that must be
// closed first) or failed; 2 for a bad argument.

// The run in appDir (with its trailing separator) on the installed platform.
int runOptimizeMode(const std::string& which, const std::string& appDir, std::FILE* out, std::FILE* err);

int optimizeMain(int argc, char** argv);
