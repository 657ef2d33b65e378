#pragma once
#include <cstdio>
#include <string>

// The System Overview for scripts and support requests, without a window and without the
// single-instance rule:
//   velocitrone --overview
// prints the report the Overview page shows, as plain text (its recommended actions without
// links), for the choices saved in settings.dat. Status 0; 1 when the settings cannot be read
// or the output is closed.

// The report for the run in appDir (with its trailing separator) on the installed platform.
int runOverviewMode(const std::string& appDir, std::FILE* out, std::FILE* err);

int overviewMain(int argc, char** argv);
