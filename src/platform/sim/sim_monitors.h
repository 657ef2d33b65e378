#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/network_table.h"
#include "platform/perf_counters.h"
#include "platform/version.h"

// The system version the simulated machine reports; NT 5.1 like the Linux port unless a test
// says otherwise.
class SimVersion : public Version {
public:
    bool GetVersionEx(OsVersionInfo& out) override {
        if (ok)
            out = info;
        return ok;
    }
    OsVersionInfo info{5, 1, 2600, VER_PLATFORM_WIN32_NT};
    bool ok = true;
};

// The processor times and disk byte counts as the test scripts them; nullopt serves nothing.
class SimPerfCounters : public PerfCounters {
public:
    std::optional<CpuTimes> cpuTimes() override {
        ++cpuQueries;
        return cpu;
    }
    std::optional<DiskBytes> diskBytes() override {
        ++diskQueries;
        return disk;
    }
    std::optional<CpuTimes> cpu;
    std::optional<DiskBytes> disk;
    int cpuQueries = 0, diskQueries = 0; // how often each was asked for
};

class SimNetworkTable : public NetworkTable {
public:
    bool GetIfTable(std::vector<IfRow>& out) override {
        ++queries;
        out = ok ? rows : std::vector<IfRow>{};
        return ok;
    }
    std::vector<IfRow> rows;
    bool ok = true;
    int queries = 0;
};
