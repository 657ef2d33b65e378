#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "progress/progress_report.h"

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
    // Their start times, as the snapshot that first saw them gave them (ids are reused).
    std::vector<double>* newTaskStarts = nullptr;
    // The CPU and memory loads in percent.
    std::function<double()> cpuLoad;
    std::function<double()> memoryLoad;
    // Hides (false) and shows again (true) the tray icon while the shell restarts.
    std::function<void(bool)> showTray;
};

// Gives the user back a machine an application has brought to a standstill: every ordinary
// process back to normal priority, those above half of the CPU (or 80 % of the memory) stopped,
// then the newest processes stopped while the machine stays overloaded; optionally the desktop's
// shell restarted. The session's own processes are never touched, and every stop or priority
// change acts on the very process that was judged (a process that has gone, its id perhaps taken
// by another program, is left alone). Returns the result lines: each program stopped ("Stopped
// NAME (ID)") and each that should have been but could not be ("Unable to Stop NAME (ID)",
// standing out), at most 20 of each and a count of the rest; a shell restart that did not happen,
// with its reason, standing out; then "Crash Recovery Completed".
ResultLines recoverFromCrash(ProgressReport& report, CrashRecoveryInput& in);
