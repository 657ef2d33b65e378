#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/network_table.h"
#include "platform/perf_data.h"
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

// Performance data blocks as the test supplies them, by object index.
class SimPerfData : public PerfData {
public:
    bool QueryPerformanceData(const std::string& objectIndex, std::vector<uint8_t>& block) override {
        ++queries[objectIndex];
        auto it = blocks.find(objectIndex);
        if (it == blocks.end()) {
            block.clear();
            return false;
        }
        block = it->second;
        return true;
    }
    std::map<std::string, std::vector<uint8_t>> blocks;
    std::map<std::string, int> queries; // how often each object was asked for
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
