#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The system's performance counters turned into readings: on the NT family from the performance
// data blocks, on Windows 9x from the dynamic statistics.
namespace PerfWrap {

// The quantity a reading measures.
enum CounterKind { CpuLoad = 1, DiskRead = 2, DiskWrite = 3, DiskTotal = 4 };

// The system class the readings are taken for, found anew on every use.
enum PerfOsKind { Nt4 = 0, Win2000 = 1, WinXP = 2, Win9x = 3, Other = 4 };
PerfOsKind GetPerfOsKind();

// A raw counter value with its time stamp and, for counters not on the 100 ns time base, the
// frequency of that time stamp. value is -1 when the counter cannot be had.
struct CounterValue {
    int64_t value = -1;
    int64_t time = 0;
    int64_t freq = 0;
};

// Finds a counter in a performance data block: the first object, the first counter definition
// with that index, the counter block of the object (no instances) or of the named instance
// (compared without case). A missing instance gives the value 0. Every offset and length is
// checked against the block, so a malformed block gives -1 and nothing outside it is read.
CounterValue parseCounter(const uint8_t* block, size_t size, uint32_t counter, const std::string& instance);

// One query of the performance object named by its index text; the value, or -1 on failure.
int64_t QueryCounter(const std::string& object, uint32_t counter, const std::string& instance, int64_t& time,
                     int64_t& freq);

// Whether the counters of the kind's service ("PerfOS", "PerfDisk") are switched on.
bool CountersEnabled(CounterKind kind);
// Switches them on or off; false when that could not be written (or on Windows 9x).
bool EnableCounters(int kind, bool on);

// Windows 9x dynamic statistics.
bool SetStatCollection(const std::string& statistic, bool on);
uint32_t ReadStat(const std::string& statistic);

// The previous raw value and time stamp of one counter, so that a reading is a difference over
// the elapsed time.
class PerfCounterWrap {
public:
    // The kind's reading: CPU load in percent, disk rates in bytes per second (per millisecond
    // on Windows 9x); -1 when the counters are switched off or the value cannot be had.
    int64_t Read(CounterKind kind);

    int64_t previousValue = 0;
    int64_t previousTime = 0;
};

// Sets the first-reading flags again, as at program start (for tests and a fresh start).
void resetFirstCpuReading();
void resetFirstDiskReading();

} // namespace PerfWrap
