#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "optimizers/progress_report.h"

// What one crash recovery works with: the page's two options and the state the program keeps.
struct CrashRecoveryInput {
    bool terminateSuspicious = true; // "Terminate Suspicious Tasks"
    bool restartShell = false;       // "Restart Desktop Shell"
    // The program's own executable name: never touched.
    std::string ownName;
    // ",name,name," of the desktop's own processes: never touched.
    std::string systemTasks;
    // The processes first seen while the program ran, newest at the back; recovery consumes them.
    std::vector<int32_t>* newTaskIds = nullptr;
    std::vector<std::string>* newTaskNames = nullptr;
    // The CPU and memory loads in percent.
    std::function<double()> cpuLoad;
    std::function<double()> memoryLoad;
    // Hides (false) and shows again (true) the tray icon while the shell restarts.
    std::function<void(bool)> showTray;
};

// Gives the user back a machine an application has brought to a standstill: every ordinary
// process back to normal priority, those above half of the CPU (or 80 % of the memory) stopped,
// then the newest processes stopped while the machine stays overloaded; optionally the desktop's
// shell restarted. The session's own processes are never touched. Returns the result lines: each
// program stopped ("Stopped NAME (ID)", at most 20 and a count of the rest), then "Crash Recovery
// Completed".
ResultLines recoverFromCrash(ProgressReport& report, CrashRecoveryInput& in);
