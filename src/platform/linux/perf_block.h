#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes one performance object as a whole data block in the published layout (winperf.h).
struct PerfCounterSpec {
    uint32_t index; // CounterNameTitleIndex
    uint32_t type;  // CounterType
};

struct PerfInstanceData {
    std::u16string name;
    std::vector<int64_t> values; // one per counter, in the order of the counter definitions
};

struct PerfBlockTimes {
    int64_t perfTime = 0;
    int64_t perfFreq = 0;
    int64_t perfTime100nSec = 0;
};

// An object with instances (instances may be empty: no instance at all).
void writePerfBlock(std::vector<uint8_t>& out, uint32_t objectIndex,
                    const std::vector<PerfCounterSpec>& counters,
                    const std::vector<PerfInstanceData>& instances, const PerfBlockTimes& times);
// An object without instances (NumInstances = PERF_NO_INSTANCES) and its single counter block.
void writePerfBlockNoInstances(std::vector<uint8_t>& out, uint32_t objectIndex,
                               const std::vector<PerfCounterSpec>& counters,
                               const std::vector<int64_t>& values, const PerfBlockTimes& times);
