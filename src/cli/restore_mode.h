#pragma once
#include <cstdio>
#include <string>
#include <vector>

class PSysProbe;

// "velocitrone restore" where there is no display (an administrator over ssh): the same steps as
// the windowed restore, with the terminal's progress lines: each optimizer that is optimized is
// restored, and every autostart entry the program switched off is switched on again. Status 0
// when everything was put back, 1 when something stayed as it was.
int runRestoreMode(const std::string& appDir, std::FILE* out, std::FILE* err);
int restoreMain();

// Switches on every autostart entry the program switched off (after a fresh update of the run's
// probe). An entry that cannot be switched on keeps its record and does not keep the others off;
// the commands of those that stayed off are returned.
std::vector<std::string> switchOnDisabledAutostarts(PSysProbe& probe);
