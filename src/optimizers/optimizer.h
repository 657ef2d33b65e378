#pragma once
#include <string>
#include <vector>

#include "progress/progress_report.h"

// An optimizer of settings: a tweak list it applies, and restores when run again. Its state is
// its marker file in the program's folder: present while the settings are optimized.
struct OptimizerDescriptor {
    const char* markerFile;      // "inet_opt.dat"
    const char* area;            // " Internet Settings": follows the mode word in the title
    const char* optimizeCaption; // the button while not optimized
    const char* restoreCaption;  // the button while optimized
    const char* resultLine;      // after optimizing, "%1" the connection text
    const char* restoredLine;    // after restoring
    const char* closingLine;
    std::vector<std::string> (*tweakLines)(const std::string& osName, int connectionType, bool restore);
    // Why there is nothing an optimisation could change here (no browser profile), or empty;
    // nullptr when the settings are always there.
    std::string (*unavailable)(const std::string& osName);
    // The result lines of settings an optimisation left as they were because they are already
    // better; nullptr when there are none such.
    std::vector<std::string> (*alreadyBetter)(const std::string& osName, int connectionType);
    const char* updateStep; // the step that writes the settings: "Updating Network Settings"
};

extern const OptimizerDescriptor InternetOptimizer;
extern const OptimizerDescriptor BrowserOptimizer;

// The result line when not one setting could be changed for lack of administrator rights.
extern const char* const RightsNeededLine;
// The result line of an optimisation asked for before a connection type was chosen.
extern const char* const ChooseConnectionLine;

// What an optimizer run needs from the program.
struct OptimizerInputs {
    std::string appDir;         // with its trailing separator: the marker and reg_old.dat
    std::string osName;         // GetOsName()
    int connectionType = -1;    // the Internet page's choice
    std::string connectionText; // type, speed and unit as the Internet page shows them
};

// Whether the marker file is there: the next run restores.
bool optimizerIsOptimized(const OptimizerDescriptor& d, const std::string& appDir);
// "Optimizing" or "Restoring" followed by the area, as the next run will be titled.
std::string optimizerTitle(const OptimizerDescriptor& d, const std::string& appDir);
// The button's caption for a state.
std::string optimizerCaption(const OptimizerDescriptor& d, bool optimized);

// One optimize-or-restore run, the steps reported to report (from its "Status" heading on),
// waits through the platform's clock: gathering information, the settings step with its
// 50-round animation (Cancel ends only the animation), the registry update, then the marker file
// created or deleted. optimized receives the state afterwards. The state stays, and the result
// line says why, when the run could not do its work: no connection type chosen (a restore needs
// none), nothing to optimize here, rights lacking, a change the system refused, or a restore
// that has to wait for the browser to close. Returns the result lines. Errors of the tweak engine
// pass through, the marker untouched.
ResultLines RunOptimizer(const OptimizerDescriptor& d, const OptimizerInputs& in, ProgressReport& report,
                         bool& optimized);
