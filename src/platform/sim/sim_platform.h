#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/sim_cpu.h"
#include "platform/sim/sim_desktop_shell.h"
#include "platform/sim/sim_file_version.h"
#include "platform/sim/sim_heap.h"
#include "platform/sim/sim_http.h"
#include "platform/sim/sim_keyboard.h"
#include "platform/sim/sim_large_files.h"
#include "platform/sim/sim_monitors.h"
#include "platform/sim/sim_registry.h"
#include "platform/sim/sim_shell.h"
#include "platform/sim/sim_startup_shortcuts.h"
#include "platform/sim/sim_windows.h"

// A scriptable machine for tests. Time only moves when a test or Sleep moves it.
class SimClock : public Clock {
public:
    // The cast keeps the low 32 bits, so the tick count wraps to 0 after 4294967296 ms (about 49.7
    // days) while ms_ goes on counting.
    uint32_t GetTickCount() override { return uint32_t(ms_); }
    // Returns at once; the wait exists only as a jump of the clock.
    void Sleep(uint32_t ms) override { ms_ += ms; }
    // The date set at startMs_ plus the days passed since: 43200000 ms after the start, 46000.5
    // has become 46001.0.
    double Now() override { return nowDays_ + double(ms_ - startMs_) / 86400000.0; }
    // The simulated machine's clocks run in UTC.
    double LocalTimeFromEpoch(double secs) override { return 25569.0 + secs / 86400.0; }
    // One millisecond is 10000 counts, which agrees with the 10000000 counts a second reported
    // below; change both together.
    int64_t QueryPerformanceCounter() override { return int64_t(ms_) * 10000; }
    int64_t QueryPerformanceFrequency() override { return 10000000; }

    void advance(uint64_t ms) { ms_ += ms; }
    // Replaces only the low 32 bits, so a test can go to just before the wrap, say 0xFFFFFF00, and
    // advance across it. Now and the performance counter read the same ms_ and jump along; a
    // setNow afterwards anchors the date again.
    void setTick(uint32_t tick) { ms_ = (ms_ & ~uint64_t(0xFFFFFFFF)) | tick; }
    // Moves the anchor to the present moment as well, otherwise the time already passed would be
    // added to days.
    void setNow(double days) { nowDays_ = days, startMs_ = ms_; }

private:
    uint64_t ms_ = 1000000;
    uint64_t startMs_ = 1000000;
    // In days on the scale of LocalTimeFromEpoch, where 25569 is the Unix epoch; the .5 means
    // noon.
    double nowDays_ = 46000.5;
};

// Named mutexes as a table of holders. hold() stands for another process owning one.
class SimMutexes : public Mutexes {
public:
    Handle CreateMutexA(const std::string& name, bool& alreadyExists) override;
    void CloseHandle(Handle h) override;
    bool IsHeld(const std::string& name) override { return exists(name); }

    // Adds a holder without a handle, so it is undone by release with the same name. Meanwhile
    // CreateMutexA reports that name as already existing.
    void hold(const std::string& name) { ++holders_[name]; }
    void release(const std::string& name);
    bool exists(const std::string& name) const;

private:
    // Holders by name; a name without holders has no entry, which exists relies on.
    std::map<std::string, int> holders_;
    std::map<Handle, std::string> handles_;
    // Only counts up, so a closed handle's number is not given to a later mutex.
    Handle next_ = 1;
};

class SimMemory : public Memory {
public:
    MemoryStatus GlobalMemoryStatus() override {
        ++queries;
        return status;
    }
    MemoryStatus status{100000000, 50000000, 200000000, 150000000};
    int queries = 0; // how often the figures were asked for
};

// A process of the simulated machine; its pid is its key in SimProcesses::table.
struct SimProcess {
    // Setting this field directly leaves basePriority alone; SetPriorityClass changes both.
    uint32_t priorityClass = NORMAL_PRIORITY_CLASS;
    std::string exeFile;
    int32_t basePriority = 8; // follows priorityClass when SetPriorityClass changes it
    int32_t threadCount = 1;
    double cpuTimeSec = 0;
    double startSecsSinceBoot = 0;
    uint64_t residentBytes = 0;
    int32_t parentPid = 0;
    int64_t uid = 1000;
};

class SimProcesses : public Processes {
public:
    int32_t GetCurrentProcessId() override { return ownPid; }
    uint32_t GetPriorityClass(int32_t pid) override;
    bool SetPriorityClass(int32_t pid, uint32_t cls) override;
    bool MayRaiseOwnPriority() override { return mayRaise; }
    bool SetOwnPriorityClass(uint32_t cls) override { return SetPriorityClass(ownPid, cls); }
    bool TerminateProcess(int32_t pid) override;
    bool TerminateIdentified(const ProcessIdentity& who) override;
    bool SetPriorityClassIdentified(const ProcessIdentity& who, uint32_t cls) override;
    bool StartCommandLine(const std::string& commandLine) override;
    bool Snapshot(std::vector<ProcessEntry>& out) override;
    double BootTimeSecsSinceEpoch() override { return bootTime; }
    std::string GetComputerName() override { return computerName; }
    int GetProcessorCount() override { return processorCount; }
    int32_t GetOwnParentProcessId() override { return ownParent; }
    bool RunsAsAdministrator() override { return administrator; }
    ServicePlace GetServicePlace(int32_t pid) override {
        servicePlaceReads.push_back(pid);
        auto it = servicePlaces.find(pid);
        return it == servicePlaces.end() ? ServicePlace::Unknown : it->second;
    }

    int32_t ownPid = 4242;
    bool mayRaise = true;
    std::map<int32_t, SimProcess> table{{4242, {}}};
    std::vector<std::pair<int32_t, uint32_t>> priorityLog; // every change asked for, in order
    bool listUnreadable = false;                           // Snapshot fails
    std::vector<int32_t> terminated;                       // every end asked for, in order
    // Replaces the process of pid by a new program with its own start time, as the system does
    // when an id is given out again after its process ended.
    void reuse(int32_t pid, SimProcess newcomer);
    // Runs after each process this machine ended, with its pid: a test makes things happen
    // "meanwhile" (another process ending, its id given out again).
    std::function<void(int32_t)> onEnd;
    // Processes this user may not end (another account's): asked, and refused.
    std::set<int32_t> mayNotEnd;
    std::vector<std::string> started; // every command line asked for, in order
    bool startFails = false;          // no command line starts
    double bootTime = 1767225600;     // 2026-01-01 00:00 UTC
    std::string computerName = "SIMPC";
    int processorCount = 2;
    int32_t ownParent = 1;
    bool administrator = false;
    std::map<int32_t, ServicePlace> servicePlaces; // absent: Unknown
    std::vector<int32_t> servicePlaceReads;        // every pid asked about, in order
};

class SimPlatform : public Platform {
public:
    SimPlatform();
    SimClock& simClock() { return static_cast<SimClock&>(*clock); }
    SimMutexes& simMutexes() { return static_cast<SimMutexes&>(*mutexes); }
    SimMemory& simMemory() { return static_cast<SimMemory&>(*memory); }
    SimProcesses& simProcesses() { return static_cast<SimProcesses&>(*processes); }
    SimRegistry& simRegistry() { return static_cast<SimRegistry&>(*registry); }
    SimVersion& simVersion() { return static_cast<SimVersion&>(*version); }
    SimPerfCounters& simPerfCounters() { return static_cast<SimPerfCounters&>(*perfCounters); }
    SimNetworkTable& simNetworkTable() { return static_cast<SimNetworkTable&>(*networkTable); }
    SimDesktopWindows& simWindows() { return static_cast<SimDesktopWindows&>(*desktopWindows); }
    SimKeyboard& simKeyboard() { return static_cast<SimKeyboard&>(*keyboard); }
    SimDesktopShell& simDesktopShell() { return static_cast<SimDesktopShell&>(*desktopShell); }
    SimHeap& simHeap() { return static_cast<SimHeap&>(*heap); }
    SimShell& simShell() { return static_cast<SimShell&>(*shell); }
    SimCpu& simCpu() { return static_cast<SimCpu&>(*cpu); }
    SimLargeFiles& simLargeFiles() { return static_cast<SimLargeFiles&>(*largeFiles); }
    SimHttp& simHttp() { return static_cast<SimHttp&>(*http); }
    SimStartupShortcuts& simStartupShortcuts() {
        return static_cast<SimStartupShortcuts&>(*startupShortcuts);
    }
    SimFileVersionInfo& simFileVersion() { return static_cast<SimFileVersionInfo&>(*fileVersion); }
};

// Installs a fresh simulated machine for the life of the object.
class ScopedSimPlatform {
public:
    ScopedSimPlatform() : old_(setPlatform(&sim)) {}
    ~ScopedSimPlatform() { setPlatform(old_); }
    // Must stay declared before old_: members are built in this order, so sim is complete when
    // old_'s initializer installs it. It is destroyed only after the destructor has put the old
    // platform back.
    SimPlatform sim;

private:
    Platform* old_;
};
