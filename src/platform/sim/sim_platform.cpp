/*
 * Simulates mutexes and processes in memory and assembles the simulated machine from its parts.
 * Process calls work on one table keyed by pid, while requests to change, end or start something
 * are also appended to logs, refused ones included. Calls that take a ProcessIdentity also compare
 * start times, so a pid that was given out again does not match its former owner.
 */
#include "platform/sim/sim_platform.h"

Mutexes::Handle SimMutexes::CreateMutexA(const std::string& name, bool& alreadyExists) {
    // Must be read before the count goes up, or every name would seem to exist already.
    alreadyExists = exists(name);
    ++holders_[name];
    Handle h = next_++;
    handles_[h] = name;
    return h;
}

void SimMutexes::CloseHandle(Handle h) {
    auto it = handles_.find(h);
    if (it == handles_.end())
        return;
    // Goes before the erase, because release gets a reference to the string stored in this entry.
    release(it->second);
    handles_.erase(it);
}

void SimMutexes::release(const std::string& name) {
    auto it = holders_.find(name);
    // The entry goes at zero because exists tests for the key, not the count: after two creates,
    // the name lasts until the second close.
    if (it != holders_.end() && --it->second <= 0)
        holders_.erase(it);
}

bool SimMutexes::exists(const std::string& name) const {
    return holders_.count(name) != 0;
}

uint32_t SimProcesses::GetPriorityClass(int32_t pid) {
    auto it = table.find(pid);
    return it == table.end() ? 0 : it->second.priorityClass;
}

namespace {

// The base priority a process of each class runs at.
int32_t basePriorityOfClass(uint32_t cls) {
    switch (cls) {
    case IDLE_PRIORITY_CLASS:
        return 4;
    case BELOW_NORMAL_PRIORITY_CLASS:
        return 6;
    case ABOVE_NORMAL_PRIORITY_CLASS:
        return 10;
    case HIGH_PRIORITY_CLASS:
        return 13;
    case REALTIME_PRIORITY_CLASS:
        return 24;
    // Covers the normal class and any unknown value, matching SimProcess's default of 8.
    default:
        return 8;
    }
}

} // namespace

bool SimProcesses::SetPriorityClass(int32_t pid, uint32_t cls) {
    priorityLog.push_back({pid, cls});
    auto it = table.find(pid);
    if (it == table.end())
        return false;
    it->second.priorityClass = cls;
    it->second.basePriority = basePriorityOfClass(cls);
    return true;
}

bool SimProcesses::TerminateProcess(int32_t pid) {
    terminated.push_back(pid);
    // A pid in mayNotEnd stops here before the erase, so its process stays in the table.
    if (mayNotEnd.count(pid) || table.erase(pid) == 0)
        return false;
    // Runs after the erase, so a newcomer the callback puts under the same pid survives.
    if (onEnd)
        onEnd(pid);
    return true;
}

bool SimProcesses::TerminateIdentified(const ProcessIdentity& who) {
    terminated.push_back(who.pid);
    auto it = table.find(who.pid);
    if (it == table.end() || it->second.startSecsSinceBoot != who.startSecsSinceBoot ||
        mayNotEnd.count(who.pid))
        return false;
    table.erase(it);
    if (onEnd)
        onEnd(who.pid);
    return true;
}

bool SimProcesses::SetPriorityClassIdentified(const ProcessIdentity& who, uint32_t cls) {
    auto it = table.find(who.pid);
    if (it == table.end() || it->second.startSecsSinceBoot != who.startSecsSinceBoot) {
        // SetPriorityClass does the logging on the other path, so each call leaves exactly one
        // entry.
        priorityLog.push_back({who.pid, cls});
        return false;
    }
    return SetPriorityClass(who.pid, cls);
}

void SimProcesses::reuse(int32_t pid, SimProcess newcomer) {
    auto it = table.find(pid);
    // Keeps the newcomer distinguishable by start time: replacing a process started at 50 with one
    // given 20 stores 51. If the pid is no longer listed, the given time stands.
    if (it != table.end() && newcomer.startSecsSinceBoot <= it->second.startSecsSinceBoot)
        newcomer.startSecsSinceBoot = it->second.startSecsSinceBoot + 1;
    table[pid] = std::move(newcomer);
}

bool SimProcesses::StartCommandLine(const std::string& commandLine) {
    started.push_back(commandLine);
    return !startFails;
}

bool SimProcesses::Snapshot(std::vector<ProcessEntry>& out) {
    // Cleared first, so a failed listing leaves no old entries behind.
    out.clear();
    if (listUnreadable)
        return false;
    for (const auto& [pid, p] : table)
        if (pid != ownPid)
            out.push_back({pid, p.exeFile, p.basePriority, p.threadCount, p.cpuTimeSec, p.startSecsSinceBoot,
                           p.residentBytes, p.parentPid, p.uid});
    return true;
}

SimPlatform::SimPlatform() {
    // The header's accessors static_cast these pointers, so each must hold exactly the Sim type
    // its accessor names.
    clock = std::make_unique<SimClock>();
    mutexes = std::make_unique<SimMutexes>();
    memory = std::make_unique<SimMemory>();
    processes = std::make_unique<SimProcesses>();
    registry = std::make_unique<SimRegistry>();
    version = std::make_unique<SimVersion>();
    perfCounters = std::make_unique<SimPerfCounters>();
    networkTable = std::make_unique<SimNetworkTable>();
    desktopWindows = std::make_unique<SimDesktopWindows>();
    keyboard = std::make_unique<SimKeyboard>();
    desktopShell = std::make_unique<SimDesktopShell>();
    heap = std::make_unique<SimHeap>();
    shell = std::make_unique<SimShell>();
    cpu = std::make_unique<SimCpu>();
    largeFiles = std::make_unique<SimLargeFiles>();
    http = std::make_unique<SimHttp>();
    startupShortcuts = std::make_unique<SimStartupShortcuts>();
    fileVersion = std::make_unique<SimFileVersionInfo>();
}
