#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Program-wide state, built before the first window in this order and kept for the whole run.
extern std::string StartArg; // the first command-line argument, or empty
extern std::string AppDir;   // with trailing separator
extern std::string SettingsPath;

extern const char* const InstanceMutexName;
extern const char* const ShowRequestMutexName;
extern const char* const RestoreModeMutexName;

extern std::string SystemTasks;
extern std::string SettingsText;
extern std::string DefaultSettingsText;
extern std::vector<std::string> SpywareStopList;
extern std::vector<std::string> NewTaskNames;
extern std::vector<int32_t> NewTaskIds;
extern std::map<int32_t, bool> KnownProcesses;
extern std::vector<unsigned long> HiddenWindows;
extern std::string HiddenForApp;

// The smoothed loads in percent: CPU, RAM, page file, network, disk read, write, total.
enum LoadIndex { LoadCpu, LoadRam, LoadPage, LoadNet, LoadDiskRead, LoadDiskWrite, LoadDiskTotal };
extern float SmoothedLoads[7];
// Set while the update cycle runs RAM recovery by itself: recovery then stays quiet.
extern bool AutoRecoveryActive;

// Resets everything above, builds the system probe (sysProbe) on the installed platform and sets
// the paths for a start from exePath with the given argument.
void buildGlobalState(const std::string& appDir, const std::string& firstArg);
