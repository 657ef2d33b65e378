#pragma once
// The Startup page's list of autostart entries and the startup optimizer, in plain terms: which
// program an entry starts, the rows the page shows, and the optimizer's run.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/desktop_windows.h"
#include "progress/progress_report.h"

class PAutostart;
class PComputer;

// The program an autostart command line starts, as the desktop reads it (quotes undone): its
// first word after an "env" and the NAME=value words that follow it. Empty when there is none.
std::string startupProgramPath(const std::string& command);
// That program's file name in lower case: what the process description store and the processor
// times of startup_apps.txt are keyed by.
std::string startupProgramName(const std::string& command);

// Whether an entry is the program's own: its Velocitrone.desktop in the user's folder, or any
// entry that starts this very executable.
bool isOwnAutostartEntry(const PAutostart& e, const std::string& ownExecutable);

// The Name of the desktop entry behind an autostart entry of a Run key; empty when there is none
// (an entry of another key, a file that cannot be read).
std::string autostartEntryTitle(const PAutostart& e);
// The icon of an autostart entry, nearest 16 x 16: the one its desktop entry names, else the
// program's own (the icon its desktop entry names, else the desktop's icon of its file name).
// False when there is none.
bool autostartEntryIcon(const PAutostart& e, IconImage& out);

// One row of the autostart list.
struct StartupRow {
    int32_t id = 0;
    std::string command; // the caption: the entry's command line
    std::string program; // startupProgramName(command)
    std::string title;   // autostartEntryTitle
    bool enabled = false;
    IconImage icon; // no pixels when the entry has none
    // " Seconds" texts of the startup_apps.txt pairs whose executable's file name is the
    // program's (letter case aside), in the file's order.
    std::vector<std::string> times;
};

// The rows of the probe tree's autostart entries, in the tree's order, without the program's own;
// appsLines are startup_apps.txt's lines (a last line without its partner is passed over).
std::vector<StartupRow> startupRows(const PComputer& root, const std::vector<std::string>& appsLines,
                                    const std::string& ownExecutable);

// Whether the process description store lets the program (a lower-case file name) be switched
// off at log-on: its keywords hold "Optional". No when the store cannot say.
bool MayDisableAtStartup(const std::string& name);

// An entry's state in the probe tree: 1 switched on, 0 switched off, -1 not there (gone).
int autostartEntryState(const PComputer& root, int32_t id);

// What the optimizer needs from the list it works on.
struct StartupListAccess {
    // The rows as the list shows them now: id, program name and whether the picture says on.
    std::function<std::vector<StartupRow>()> rows;
    // After the probe update: the pictures follow the entries' states.
    std::function<void()> refresh;
};

// The startup optimizer: "Gathering Information", the "Optimizing Settings" animation (Cancel
// ends only the animation), "Updating Autostart Entries" switching off every row that is on and
// whose program MayDisableAtStartup allows, through the action commands, then a probe update.
// Results: how many were switched off (and how many could not be), then
// "Your Startup Settings have been Optimized".
ResultLines optimizeStartup(ProgressReport& report, const StartupListAccess& list);
