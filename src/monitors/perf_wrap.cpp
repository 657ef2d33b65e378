/*
 * Turns raw system counters into a CPU percentage or a disk rate. Read checks that the counters
 * are switched on, then takes a raw value from a performance data block (QueryCounter fills the
 * shared buffer, parseCounter walks it) or, on Windows 9x, from the dynamic statistics. Apart from
 * the ready-made CPU percentage of Windows 9x, a result is the change since the wrapper's previous
 * value and time, so a wrapper must be kept between readings and used for one kind. While a
 * first-reading flag is set, a reading only stores that baseline and gives 0.
 */
#include "monitors/perf_wrap.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "platform/winperf.h"

namespace PerfWrap {

namespace {

// Shared by all wrappers for the run.
std::vector<uint8_t> readBuffer; // reused by every query, so it only grows
bool firstCpuReading = true;
bool firstDiskReading = true;

// A field of type T at offset at of a block of size bytes; false when it does not fit.
template <class T> bool field(const uint8_t* block, size_t size, uint64_t at, T& out) {
    // The offset is compared with size first, so the subtraction cannot wrap; at + sizeof(T)
    // could, for a huge offset.
    if (at > size || size - at < sizeof(T))
        return false;
    // Copied bytewise because an offset taken from the block need not be aligned for T.
    std::memcpy(&out, block + at, sizeof(T));
    return true;
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool sameNameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

// A UTF-16 name between at and end (or its terminating zero) as UTF-8, cut at 255 bytes as
// the instance-name buffer of 256 bytes holds it.
std::string instanceName(const uint8_t* block, uint64_t at, uint64_t end) {
    std::string out;
    // Adds a whole character or nothing, so the cut at 255 bytes never splits a UTF-8 sequence.
    auto put = [&](const char* bytes, size_t n) {
        if (out.size() + n > 255)
            return false;
        out.append(bytes, n);
        return true;
    };
    while (at + 2 <= end) {
        // Two bytes, low byte first, make one UTF-16 unit.
        uint32_t c = uint32_t(block[at]) | uint32_t(block[at + 1]) << 8;
        at += 2;
        if (c == 0)
            break;
        if (c >= 0xD800 && c < 0xDC00 && at + 2 <= end) {
            uint32_t low = uint32_t(block[at]) | uint32_t(block[at + 1]) << 8;
            if (low >= 0xDC00 && low < 0xE000) {
                // A surrogate pair becomes one code point: D83D and DE00 give 10000 + F400 + 200 =
                // 1F600 (hex).
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                at += 2;
            }
        }
        // A surrogate left without its partner has no valid UTF-8 form, so it is replaced.
        if (c >= 0xD800 && c < 0xE000)
            c = '?';
        char b[4];
        size_t n;
        if (c < 0x80) {
            b[0] = char(c), n = 1;
        } else if (c < 0x800) {
            b[0] = char(0xC0 | c >> 6), b[1] = char(0x80 | (c & 0x3F)), n = 2;
        } else if (c < 0x10000) {
            b[0] = char(0xE0 | c >> 12), b[1] = char(0x80 | (c >> 6 & 0x3F)), b[2] = char(0x80 | (c & 0x3F)),
            n = 3;
        } else {
            b[0] = char(0xF0 | c >> 18), b[1] = char(0x80 | (c >> 12 & 0x3F)),
            b[2] = char(0x80 | (c >> 6 & 0x3F)), b[3] = char(0x80 | (c & 0x3F)), n = 4;
        }
        if (!put(b, n))
            break;
    }
    return out;
}

const char* serviceOf(CounterKind kind) {
    return kind == CpuLoad ? "PerfOS" : "PerfDisk";
}

std::string performanceKey(CounterKind kind) {
    return std::string("SYSTEM\\CurrentControlSet\\Services\\") + serviceOf(kind) + "\\Performance";
}

// A floating-point reading truncated toward zero; what is negative or not a number gives 0.
int64_t truncReading(double v) {
    if (!(v >= 0))
        return 0;
    // Converting a double outside the 64-bit range is undefined, so large values stop here. This
    // also takes the infinity that a division by zero elapsed time gives; zero over zero is NaN
    // and already gave 0.
    if (v >= 9.2e18)
        return INT64_MAX;
    return int64_t(v);
}

} // namespace

PerfOsKind GetPerfOsKind() {
    OsVersionInfo info;
    if (!platform().version->GetVersionEx(info))
        return Other;
    if (info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS)
        return Win9x;
    if (info.dwPlatformId != VER_PLATFORM_WIN32_NT)
        return Other;
    if (info.dwMajorVersion == 4)
        return Nt4;
    if (info.dwMajorVersion == 5 && info.dwMinorVersion == 0)
        return Win2000;
    if (info.dwMajorVersion == 5 && info.dwMinorVersion == 1)
        return WinXP;
    // NT versions other than 4.x, 5.0 and 5.1 land here. Read then refuses the CPU load but still
    // queries the disk counters.
    return Other;
}

CounterValue parseCounter(const uint8_t* block, size_t size, uint32_t counter, const std::string& instance) {
    CounterValue fail;
    uint32_t headerLength = 0, numObjects = 0;
    int64_t perfTime = 0, perfFreq = 0, perfTime100nSec = 0;
    if (!field(block, size, offsetof(PERF_DATA_BLOCK, HeaderLength), headerLength) ||
        !field(block, size, offsetof(PERF_DATA_BLOCK, NumObjectTypes), numObjects) ||
        !field(block, size, offsetof(PERF_DATA_BLOCK, PerfTime), perfTime) ||
        !field(block, size, offsetof(PERF_DATA_BLOCK, PerfFreq), perfFreq) ||
        !field(block, size, offsetof(PERF_DATA_BLOCK, PerfTime100nSec), perfTime100nSec) || numObjects == 0)
        return fail;

    // The system puts the asked object first.
    uint64_t obj = headerLength;
    uint32_t definitionLength = 0, objHeaderLength = 0, numCounters = 0;
    int32_t numInstances = 0;
    if (!field(block, size, obj + offsetof(PERF_OBJECT_TYPE, DefinitionLength), definitionLength) ||
        !field(block, size, obj + offsetof(PERF_OBJECT_TYPE, HeaderLength), objHeaderLength) ||
        !field(block, size, obj + offsetof(PERF_OBJECT_TYPE, NumCounters), numCounters) ||
        !field(block, size, obj + offsetof(PERF_OBJECT_TYPE, NumInstances), numInstances) ||
        obj + sizeof(PERF_OBJECT_TYPE) > size)
        return fail;

    bool found = false;
    uint32_t counterType = 0, counterOffset = 0;
    // Definitions are laid end to end after the object header, each giving its own length, so the
    // walk steps by that length and not by the size of the structure.
    uint64_t def = obj + objHeaderLength;
    for (uint32_t i = 0; i < numCounters; ++i) {
        uint32_t byteLength = 0, index = 0;
        // Besides the bounds, the length must cover a full definition: a length of zero would keep
        // the walk on the same entry.
        if (!field(block, size, def + offsetof(PERF_COUNTER_DEFINITION, ByteLength), byteLength) ||
            !field(block, size, def + offsetof(PERF_COUNTER_DEFINITION, CounterNameTitleIndex), index) ||
            !field(block, size, def + offsetof(PERF_COUNTER_DEFINITION, CounterType), counterType) ||
            !field(block, size, def + offsetof(PERF_COUNTER_DEFINITION, CounterOffset), counterOffset) ||
            byteLength < sizeof(PERF_COUNTER_DEFINITION))
            return fail;
        if (index == counter) {
            found = true;
            break;
        }
        def += byteLength;
    }
    if (!found)
        return fail;

    // The counter block: the object's only one, or the wanted instance's.
    bool haveBlock = false;
    uint64_t counterBlock = 0;
    // Instances, or the single counter block when there are none, start where the object's
    // definitions end.
    uint64_t at = obj + definitionLength;
    if (numInstances == PERF_NO_INSTANCES) {
        haveBlock = true;
        counterBlock = at;
    } else {
        for (int32_t i = 0; i < numInstances; ++i) {
            uint32_t byteLength = 0, nameOffset = 0, blockLength = 0;
            // The name must begin inside its own instance definition, and that definition must end
            // inside the block; instanceName relies on this because it checks only against the end
            // it is given.
            if (!field(block, size, at + offsetof(PERF_INSTANCE_DEFINITION, ByteLength), byteLength) ||
                !field(block, size, at + offsetof(PERF_INSTANCE_DEFINITION, NameOffset), nameOffset) ||
                byteLength < sizeof(PERF_INSTANCE_DEFINITION) || at + byteLength > size ||
                nameOffset >= byteLength)
                return fail;
            uint64_t next = at + byteLength;
            // Each instance definition is followed directly by its counter block, whose first
            // field is that block's length.
            if (!field(block, size, next, blockLength) || blockLength < sizeof(PERF_COUNTER_BLOCK))
                return fail;
            if (sameNameNoCase(instanceName(block, at + nameOffset, next), instance)) {
                haveBlock = true;
                counterBlock = next;
                break;
            }
            // The next instance starts after this one's counter block. Both lengths have a checked
            // minimum, so the position moves forward on every pass.
            at = next + blockLength;
        }
    }

    CounterValue r;
    // This counter type runs in 100 ns units, so it is paired with the time stamp in the same
    // units, 10,000,000 to the second. The change in value over the change in time is then a plain
    // fraction.
    if (counterType == PERF_100NSEC_TIMER_INV) {
        r.time = perfTime100nSec;
        r.freq = 10000000;
    } else {
        r.time = perfTime;
        r.freq = perfFreq;
    }
    // The time stamp is still filled in, so the caller can go on measuring with a value of 0.
    if (!haveBlock) {
        r.value = 0;
        return r;
    }
    // The counter's offset counts from the start of its counter block, which is why one definition
    // serves all instances.
    if (!field(block, size, counterBlock + counterOffset, r.value))
        return fail;
    return r;
}

int64_t QueryCounter(const std::string& object, uint32_t counter, const std::string& instance, int64_t& time,
                     int64_t& freq) {
    if (!platform().perfData->QueryPerformanceData(object, readBuffer))
        return -1;
    CounterValue v = parseCounter(readBuffer.data(), readBuffer.size(), counter, instance);
    // On failure time and freq keep what the caller put in them.
    if (v.value >= 0) {
        time = v.time;
        freq = v.freq;
    }
    return v.value < 0 ? -1 : v.value;
}

bool CountersEnabled(CounterKind kind) {
    if (GetPerfOsKind() == Win9x)
        return true;
    auto key = platform().registry->OpenKey(HKEY_LOCAL_MACHINE, performanceKey(kind), RegAccess::Read);
    if (!key)
        return false;
    auto disabled = key->ReadInteger("Disable Performance Counters");
    // A missing value counts as switched on; a key that cannot be opened counts as switched off.
    return !disabled || *disabled == 0;
}

bool EnableCounters(int kind, bool on) {
    // The kind arrives as a plain int, so its range is checked before the cast to CounterKind.
    if (kind < CpuLoad || kind > DiskTotal || GetPerfOsKind() == Win9x)
        return false;
    auto key =
        platform().registry->OpenKey(HKEY_LOCAL_MACHINE, performanceKey(CounterKind(kind)), RegAccess::Full);
    return key && key->WriteInteger("Disable Performance Counters", on ? 0 : 1);
}

bool SetStatCollection(const std::string& statistic, bool on) {
    // Nothing is written here: on Windows 9x, querying a statistic's value under one of these keys
    // is what starts or stops its collection.
    auto key = platform().registry->OpenKey(
        HKEY_DYN_DATA, on ? "PerfStats\\StartStat" : "PerfStats\\StopStat", RegAccess::Read);
    return key && key->ValueExists(statistic);
}

uint32_t ReadStat(const std::string& statistic) {
    auto key = platform().registry->OpenKey(HKEY_DYN_DATA, "PerfStats\\StatData", RegAccess::Read);
    if (!key)
        return 0;
    return key->ReadInteger(statistic).value_or(0);
}

namespace {

// Collection is switched on just for this one read. A statistic that cannot be read gives 0, not
// -1.
int64_t statistic(const char* name) {
    SetStatCollection(name, true);
    uint32_t v = ReadStat(name);
    SetStatCollection(name, false);
    return v;
}

} // namespace

int64_t PerfCounterWrap::Read(CounterKind kind) {
    try {
        if (!CountersEnabled(kind))
            return -1;
        PerfOsKind os = GetPerfOsKind();
        int64_t value = 0, time = 0, freq = 0;

        if (kind == CpuLoad) {
            if (os == Win9x)
                return statistic("Kernel\\CPUUsage"); // already a percentage
            if (os == Other)
                return -1;
            value = os == Nt4 ? QueryCounter("2", 240, "", time, freq)
                              : QueryCounter("238", 6, "_Total", time, freq);
            if (value < 0)
                return -1;
            // Without an earlier reading there is no interval to measure, so this one only becomes
            // the baseline.
            if (firstCpuReading) {
                firstCpuReading = false;
                previousValue = value, previousTime = time;
                return 0;
            }
            // The counter grows with idle time, so the load is the rest: 7,500,000 idle units in
            // 10,000,000 elapsed leave 0.25, and 25 + 0.5 truncates to 25. The half makes the
            // truncation round to nearest.
            double idleShare =
                (double(value) - double(previousValue)) / (double(time) - double(previousTime));
            previousValue = value, previousTime = time;
            return truncReading((1 - idleShare) * 100 + 0.5);
        }

        // Windows 9x is read through separate read and write statistics, so the total is their
        // sum; the tick count in milliseconds serves as the time stamp.
        if (os == Win9x) {
            if (kind == DiskRead || kind == DiskTotal)
                value += statistic("VFat\\BReadsSec");
            if (kind == DiskWrite || kind == DiskTotal)
                value += statistic("VFat\\BWritesSec");
            time = platform().clock->GetTickCount();
        } else {
            uint32_t counter = kind == DiskRead ? 220 : kind == DiskWrite ? 222 : 218;
            value = QueryCounter("234", counter, "_Total", time, freq);
            if (value < 0)
                return -1;
        }
        if (firstDiskReading) {
            firstDiskReading = false;
            previousValue = value, previousTime = time;
            return 0;
        }
        double dValue = double(value) - double(previousValue);
        double dTime = double(time) - double(previousTime);
        previousValue = value, previousTime = time;
        // Dividing by freq turns ticks into seconds: 5,000,000 bytes over 20,000,000 ticks at
        // 10,000,000 per second is 2,500,000 per second. On Windows 9x the time stays in
        // milliseconds and freq is not used.
        double rate = os == Win9x ? dValue / dTime : dValue / (dTime / double(freq));
        return truncReading(rate);
    } catch (...) {
        // Callers see an exception from the platform as an ordinary failed reading.
        return -1;
    }
}

void resetFirstCpuReading() {
    firstCpuReading = true;
}
void resetFirstDiskReading() {
    firstDiskReading = true;
}

} // namespace PerfWrap
