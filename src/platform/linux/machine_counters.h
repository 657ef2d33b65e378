#pragma once
#include <map>
#include <string>

#include "platform/machine_counters.h"

// The counters read from procRoot (stat, diskstats, net/dev) with sysRoot telling which block
// devices are whole disks and which interfaces are adapters; what each name is, is decided once.
class MachineCounterReader {
public:
    MachineCounterReader(std::string procRoot, std::string sysRoot)
        : procRoot_(std::move(procRoot)), sysRoot_(std::move(sysRoot)) {}
    MachineCounters read();

private:
    std::string procRoot_, sysRoot_;
    std::map<std::string, bool> wholeDisk_, adapter_;
};
