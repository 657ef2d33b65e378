#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The system's performance data: the data block of one performance object, as HKEY_PERFORMANCE_DATA
// serves it (PERF_DATA_BLOCK layout, see winperf.h).
class PerfData {
public:
    virtual ~PerfData() = default;
    // Fills block with the data of the object named by its title index in decimal ("238", "234",
    // "2"). The vector is reused, so its capacity only grows. False (block empty) when the system
    // serves nothing for that object.
    virtual bool QueryPerformanceData(const std::string& objectIndex, std::vector<uint8_t>& block) = 0;
};
