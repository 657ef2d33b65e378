/*
 * Reads CPU and disk activity and turns the growth between two readings into a percentage or a
 * rate. PerfCounterWrap::Read first checks that the counters are switched on, then picks the
 * source by system class: dynamic statistics on Windows 9x, the platform's counters elsewhere. The
 * previous reading lives in the wrap and the first-reading flag with the caller, so both must
 * outlast a single call. A failed reading comes back as -1, which callers must handle before using
 * the result as a load.
 */
#include "monitors/perf_wrap.h"

#include <cmath>

#include "platform/platform.h"

namespace PerfWrap {

namespace {

const char* serviceOf(CounterKind kind) {
    return kind == CpuLoad ? "PerfOS" : "PerfDisk";
}

std::string performanceKey(CounterKind kind) {
    return std::string("SYSTEM\\CurrentControlSet\\Services\\") + serviceOf(kind) + "\\Performance";
}

// A floating-point reading truncated toward zero; what is negative or not a number gives 0.
int64_t truncReading(double v) {
    // Written as a negation so that NaN ends here too, for instance 0 / 0 when neither counter nor
    // clock has moved.
    if (!(v >= 0))
        return 0;
    // Casting a double outside the int64_t range is undefined behaviour, so huge values and
    // infinity are caught before the cast.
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
    return Other;
}

bool CountersEnabled(CounterKind kind) {
    if (GetPerfOsKind() == Win9x)
        return true;
    auto key = platform().registry->OpenKey(HKEY_LOCAL_MACHINE, performanceKey(kind), RegAccess::Read);
    if (!key)
        return false;
    auto disabled = key->ReadInteger("Disable Performance Counters");
    // An absent value counts as switched on; only a non-zero one means off.
    return !disabled || *disabled == 0;
}

bool EnableCounters(int kind, bool on) {
    // kind arrives as a plain int, so its range is checked before the cast to CounterKind.
    if (kind < CpuLoad || kind > DiskTotal || GetPerfOsKind() == Win9x)
        return false;
    auto key =
        platform().registry->OpenKey(HKEY_LOCAL_MACHINE, performanceKey(CounterKind(kind)), RegAccess::Full);
    return key && key->WriteInteger("Disable Performance Counters", on ? 0 : 1);
}

bool SetStatCollection(const std::string& statistic, bool on) {
    auto key = platform().registry->OpenKey(
        HKEY_DYN_DATA, on ? "PerfStats\\StartStat" : "PerfStats\\StopStat", RegAccess::Read);
    // On Windows 9x, querying a value under StartStat or StopStat is what starts or stops that
    // statistic, so the lookup is made for its effect and Read access is enough.
    return key && key->ValueExists(statistic);
}

uint32_t ReadStat(const std::string& statistic) {
    auto key = platform().registry->OpenKey(HKEY_DYN_DATA, "PerfStats\\StatData", RegAccess::Read);
    if (!key)
        return 0;
    return key->ReadInteger(statistic).value_or(0);
}

namespace {

int64_t statistic(const char* name) {
    SetStatCollection(name, true);
    uint32_t v = ReadStat(name);
    SetStatCollection(name, false);
    return v;
}

} // namespace

const std::optional<DiskBytes>& DiskMoment::bytes() {
    // The outer optional says whether the system was asked, the inner whether it answered, so a
    // failed reading is kept as well and not retried within the same moment.
    if (!taken_)
        taken_ = platform().perfCounters->diskBytes();
    return *taken_;
}

int64_t PerfCounterWrap::Read(CounterKind kind, bool& firstReading) {
    DiskMoment moment;
    return Read(kind, firstReading, moment);
}

int64_t PerfCounterWrap::Read(CounterKind kind, bool& firstReading, DiskMoment& moment) {
    try {
        if (!CountersEnabled(kind))
            return -1;
        PerfOsKind os = GetPerfOsKind();
        int64_t value = 0, time = 0, freq = 0;

        if (kind == CpuLoad) {
            // This returns before the baseline code, so firstReading stays as it was.
            if (os == Win9x)
                return statistic("Kernel\\CPUUsage"); // already a percentage
            if (os == Other)
                return -1;
            auto times = platform().perfCounters->cpuTimes();
            if (!times)
                return -1;
            // The idle share of the interval is the idle ticks' growth over all ticks' growth.
            value = int64_t(times->idle);
            time = int64_t(times->idle + times->busy);
            if (firstReading) {
                firstReading = false;
                previousValue = value, previousTime = time;
                return 0;
            }
            // If idle grows by 744 while all ticks grow by 1000, the idle share is 0.744 and the
            // load 25.6; adding 0.5 before truncation rounds it to 26.
            double idleShare =
                (double(value) - double(previousValue)) / (double(time) - double(previousTime));
            previousValue = value, previousTime = time;
            return truncReading((1 - idleShare) * 100 + 0.5);
        }

        if (os == Win9x) {
            if (kind == DiskRead || kind == DiskTotal)
                value += statistic("VFat\\BReadsSec");
            if (kind == DiskWrite || kind == DiskTotal)
                value += statistic("VFat\\BWritesSec");
            time = platform().clock->GetTickCount();
        } else {
            const auto& bytes = moment.bytes();
            if (!bytes)
                return -1;
            uint64_t n = kind == DiskRead    ? bytes->read
                         : kind == DiskWrite ? bytes->written
                                             : bytes->read + bytes->written;
            value = int64_t(n);
            time = bytes->time;
            freq = bytes->frequency;
        }
        if (firstReading) {
            firstReading = false;
            previousValue = value, previousTime = time;
            return 0;
        }
        double dValue = double(value) - double(previousValue);
        double dTime = double(time) - double(previousTime);
        previousValue = value, previousTime = time;
        // Dividing by freq turns ticks into seconds: 4000 bytes over 500 ticks at 1000 ticks per
        // second gives 8000 bytes per second.
        double rate = os == Win9x ? dValue / dTime : dValue / (dTime / double(freq));
        return truncReading(rate);
    } catch (...) {
        return -1;
    }
}

} // namespace PerfWrap
