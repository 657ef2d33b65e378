#pragma once
#include <string>
#include <vector>

#include "monitors/load_sampler.h"

// The System Overview report: a short description of the machine followed by at most three
// recommended actions, composed as a list of runs that the window writes into its view and the
// terminal mode prints as plain text.

// What the report says about the machine, read from the monitors.
struct OverviewFacts {
    std::string osName;      // the short name: "XP", "Linux" ...
    std::string productText; // the system's product text ("Debian GNU/Linux 12 (bookworm) (Linux)")
    double totalPhys = 0;
    int memoryLoad = 0;
    double totalPageFile = 0; // RAM and swap together on Linux
    int pageFileLoad = 0;
    std::string cpuName;
    int cpuClockMhz = 0;
    std::string networkConnection;
};

// The user's choices and the program's state the recommendations depend on.
struct OverviewChoices {
    int connectionType = -1;        // con_type's index: 0 Modem, 1 Cable/DSL, 2 LAN/Fiber ...; -1 none
    std::string connectionTypeText; // con_type's text
    std::string connectionSpeed;    // con_speed as typed
    std::string connectionUnit;     // con_speed_unit's text
    bool internetOptimized = false; // the Internet optimizer's next run restores
    bool browserOptimized = false;  // the browser optimizer's next run restores
    bool alertPage = false;
    bool freeRamAuto = false;
    bool quickKeys = false;
    bool detSec = false;
    bool startupLogExists = false; // AppDir + "startup_log.txt"
};

// One step of the report: a run of text in one of the view's fonts (1 heading, 2 label,
// 3 value, 4 note, 5 link), a link when key is set, or a line end (text empty, font 0) leaving
// an empty line breakSize points high when breakSize > 0.
struct OverviewRun {
    std::string text;
    int font = 0;
    std::string key;
    int breakSize = 0;
    bool isBreak() const { return font == 0; }
};

// A recommended action: its link (or, without a key, a heading in font 2) and its note.
struct RecommendedAction {
    std::string title;
    std::string key;
    std::string note;
};

// The actions whose conditions hold, in the order they are tested (all of them; the report
// writes the first three).
std::vector<RecommendedAction> recommendedActions(const OverviewFacts& facts, const OverviewChoices& choices);
constexpr int MaxRecommendedActions = 3;

// The whole report. Without an action to recommend it ends with the Internet connection line.
std::vector<OverviewRun> composeSystemOverview(const OverviewFacts& facts, const OverviewChoices& choices);

// The report as plain text for a terminal: each line's runs one after another, a tab as blanks
// up to the value column, links as their plain text, lines longer than 79 characters wrapped into
// the value column, no trailing blanks and no leading empty lines.
std::string overviewPlainText(const std::vector<OverviewRun>& runs);

// Reads the facts from the monitors, the memory figures from the latest cycle's sample where a
// cycle has run (else from the system now). As the window does before composing, it first takes
// one reading of the samplers' network rate and processor load, so the readings the update
// cycle takes next start from a fresh interval.
OverviewFacts readOverviewFacts(Samplers& samplers, const CycleSample& latest);
