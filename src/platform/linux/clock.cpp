/*
 * Turns the Linux clocks into the units of the Clock interface: milliseconds, day numbers with a
 * fraction, and counts of 100 ns. The tick and the counter share one nanosecond helper, while the
 * day numbers add the local offset to epoch seconds. The object keeps no state, so its methods
 * need no order of calls.
 */
#include "platform/linux/linux_services.h"
#include "platform/termination_signals.h"

#include <cerrno>
#include <ctime>

namespace {

int64_t nanos(clockid_t id) {
    timespec ts{};
    clock_gettime(id, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

class LinuxClock : public Clock {
public:
    // Boot time runs on through suspend; the cast wraps to 0 after 2^32 ms, about 49.7 days.
    uint32_t GetTickCount() override { return static_cast<uint32_t>(nanos(CLOCK_BOOTTIME) / 1000000); }

    // A termination signal cuts the wait short: the program has two seconds to end.
    void Sleep(uint32_t ms) override {
        // nanosleep writes the time left back into ts, so a wait resumed after another signal
        // keeps its total length. 2500 ms starts as 2 s and 500000000 ns.
        timespec ts{time_t(ms / 1000), long(ms % 1000) * 1000000};
        while (!terminationRequested() && nanosleep(&ts, &ts) != 0 && errno == EINTR) {
        }
    }

    double Now() override {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        tm local{};
        localtime_r(&ts.tv_sec, &local);
        // Days from 1899-12-30 to 1970-01-01 are 25569; shift by the local offset.
        double secs = double(ts.tv_sec) + double(local.tm_gmtoff) + ts.tv_nsec / 1e9;
        return 25569.0 + secs / 86400.0;
    }

    double LocalTimeFromEpoch(double secs) override {
        time_t whole = time_t(secs);
        tm local{};
        // The offset is the one in force at that moment, not now, so summer time is honoured.
        localtime_r(&whole, &local);
        return 25569.0 + (secs + double(local.tm_gmtoff)) / 86400.0;
    }

    int64_t QueryPerformanceCounter() override { return nanos(CLOCK_MONOTONIC_RAW) / 100; }
    int64_t QueryPerformanceFrequency() override { return 10000000; }
};

} // namespace

std::unique_ptr<Clock> makeLinuxClock() {
    return std::make_unique<LinuxClock>();
}
