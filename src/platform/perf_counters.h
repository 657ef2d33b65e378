#pragma once
#include <cstdint>
#include <optional>

// Processor time of the whole machine since it started, summed over its processors, in clock
// ticks of the given frequency.
struct CpuTimes {
    uint64_t idle = 0; // idle, or waiting for input or output
    uint64_t busy = 0; // every other mode
    uint64_t ticksPerSecond = 0;
};

// Bytes the whole disks read and wrote since the machine started, with the time stamp of the
// reading in units of its frequency.
struct DiskBytes {
    uint64_t read = 0;
    uint64_t written = 0;
    int64_t time = 0;
    int64_t frequency = 0; // time-stamp units per second
};

// The counters the CPU and disk loads are measured from, as typed numbers read anew at each call.
class PerfCounters {
public:
    virtual ~PerfCounters() = default;
    // nullopt when the system does not tell them.
    virtual std::optional<CpuTimes> cpuTimes() = 0;
    virtual std::optional<DiskBytes> diskBytes() = 0;
};
