#pragma once
#include <cstdint>

// Time as the program sees it: a wrapping millisecond tick count, sleeps, local wall time
// and a high-resolution counter.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since boot; wraps after about 49.7 days like the original 32-bit count.
    virtual uint32_t GetTickCount() = 0;
    virtual void Sleep(uint32_t ms) = 0;
    // Local date and time as days since 1899-12-30 00:00, the fraction being the time of day.
    virtual double Now() = 0;
    // A moment given in seconds since 1970-01-01 UTC as local days since 1899-12-30, with the
    // time-zone offset in force at that moment.
    virtual double LocalTimeFromEpoch(double secs) = 0;
    virtual int64_t QueryPerformanceCounter() = 0;
    virtual int64_t QueryPerformanceFrequency() = 0;
};
