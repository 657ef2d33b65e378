#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "monitors/load_sampler.h"

class Watcher;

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
    // What the loads are measured with: their previous readings and the disk peaks, which the
    // disk test and the typed maxima raise too.
    Samplers samplers;
    // The process description database (protection/pdesc.h), opened at the run's start.
    std::shared_ptr<ProcessDatabase> processDatabase;

    RunContext();
    ~RunContext();
    RunContext(RunContext&&) noexcept;
    RunContext& operator=(RunContext&&) noexcept;
    // The run's watcher: the probe, the rules and passes, the new-task record, the counters.
    // Throws std::logic_error before the run has started and after it ended.
    Watcher& watcher() const;
    // Whether the run has a watcher (between startRun and endRun).
    bool watching() const { return watcher_ != nullptr; }

private:
    friend void startRun(const std::string&, const std::string&, const std::string&);
    friend void endRun();
    std::unique_ptr<Watcher> watcher_;
};

// The run now going on.
RunContext& run();

// Starts a run of the program found in appDir: the context afresh, the probe's folder and the
// watcher with its system probe on the installed platform.
void startRun(const std::string& appDir);
// The same with the files kept in three folders (each with or without its trailing separator).
void startRun(const std::string& stateDir, const std::string& configDir, const std::string& cacheDir);
// The settings file that goes with the records of appDir: the run's own for the run's folder,
// else the one in appDir (a folder of one's own, as tests use).
std::string settingsFileFor(const std::string& appDir);
// Drops the watcher with the system probe and its process tree.
void endRun();
