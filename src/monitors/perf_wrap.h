#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/perf_counters.h"

// The system's performance counters turned into readings: on the NT family (and Linux) from the
// processor times and disk byte counters, on Windows 9x from the dynamic statistics.
namespace PerfWrap {

// The quantity a reading measures.
enum CounterKind { CpuLoad = 1, DiskRead = 2, DiskWrite = 3, DiskTotal = 4 };

// The system class the readings are taken for, found anew on every use.
enum PerfOsKind { Nt4 = 0, Win2000 = 1, WinXP = 2, Win9x = 3, Other = 4 };
PerfOsKind GetPerfOsKind();

// Whether the counters of the kind's service ("PerfOS", "PerfDisk") are switched on.
bool CountersEnabled(CounterKind kind);
// Switches them on or off; false when that could not be written (or on Windows 9x).
bool EnableCounters(int kind, bool on);

// Windows 9x dynamic statistics.
bool SetStatCollection(const std::string& statistic, bool on);
uint32_t ReadStat(const std::string& statistic);

// The disk byte counters of one moment: asked of the system at the first use and kept, so that
// the read, write and total rates of one sample come from one reading.
class DiskMoment {
public:
    const std::optional<DiskBytes>& bytes();

private:
    std::optional<std::optional<DiskBytes>> taken_;
};

// The previous raw value and time stamp of one counter, so that a reading is a difference over
// the elapsed time.
class PerfCounterWrap {
public:
    // The kind's reading: CPU load in percent, disk rates in bytes per second (per millisecond
    // on Windows 9x); -1 when the counters are switched off or the value cannot be had.
    // firstReading is the flag its owner keeps for the run: while set, a reading only records
    // the baseline, gives 0 and clears it. Disk readings take their counters from moment.
    int64_t Read(CounterKind kind, bool& firstReading, DiskMoment& moment);
    int64_t Read(CounterKind kind, bool& firstReading);

    int64_t previousValue = 0;
    int64_t previousTime = 0;
};

} // namespace PerfWrap
