#include "platform/sim/sim_platform.h"

Mutexes::Handle SimMutexes::CreateMutexA(const std::string& name, bool& alreadyExists) {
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
    release(it->second);
    handles_.erase(it);
}

void SimMutexes::release(const std::string& name) {
    auto it = holders_.find(name);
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

bool SimProcesses::SetPriorityClass(int32_t pid, uint32_t cls) {
    priorityLog.push_back({pid, cls});
    auto it = table.find(pid);
    if (it == table.end())
        return false;
    it->second.priorityClass = cls;
    return true;
}

SimPlatform::SimPlatform() {
    clock = std::make_unique<SimClock>();
    mutexes = std::make_unique<SimMutexes>();
    memory = std::make_unique<SimMemory>();
    processes = std::make_unique<SimProcesses>();
    registry = std::make_unique<SimRegistry>();
    version = std::make_unique<SimVersion>();
    perfData = std::make_unique<SimPerfData>();
    networkTable = std::make_unique<SimNetworkTable>();
}
