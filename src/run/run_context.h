#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "monitors/load_sampler.h"

// The names under which the program's instances in one session find each other: the running
// program, a second start asking it to show itself, and a restore in progress.
extern const char* const InstanceMutexName;
extern const char* const ShowRequestMutexName;
extern const char* const RestoreModeMutexName;

struct ProcessDatabase;

// What every mode of the program needs for the whole run, the window's and the terminal's alike.
struct RunContext {
    // The program's folders, each with its trailing separator; one folder for a portable copy.
    std::string AppDir;    // the logs, records, markers and backups (the state folder)
    std::string ConfigDir; // settings.dat and the user's lists and links.ini
    std::string CacheDir;  // what can be made again: the unpacked process database, test files
    std::string SettingsPath;
    // ",name,name,": the desktop's own tasks, which the rules favour and never lower or stop.
    std::string SystemTasks;
    // The tasks started after the program, newest last, as crash recovery offers them; and the
    // processes the program found at its start, which never count as new.
    std::vector<std::string> NewTaskNames;
    std::vector<int32_t> NewTaskIds;
    std::vector<double> NewTaskStarts; // their start times, with the ids what names each process
    std::map<int32_t, bool> KnownProcesses;
    // What the loads are measured with: their previous readings and the disk peaks, which the
    // disk test and the typed maxima raise too.
    Samplers samplers;
    // The process description database (protection/pdesc.h), opened at the run's start.
    std::shared_ptr<ProcessDatabase> processDatabase;
};

// The run now going on.
RunContext& run();

// Starts a run of the program found in appDir: the context afresh, the probe's folder and the
// system probe (sysProbe) on the installed platform.
void startRun(const std::string& appDir);
// The same with the files kept in three folders (each with or without its trailing separator).
void startRun(const std::string& stateDir, const std::string& configDir, const std::string& cacheDir);
// The settings file that goes with the records of appDir: the run's own for the run's folder,
// else the one in appDir (a folder of one's own, as tests use).
std::string settingsFileFor(const std::string& appDir);
// Drops the system probe and its process tree.
void endRun();
