#pragma once
#include <cstdint>

#include "monitors/perf_wrap.h"

// CPU load of the whole machine in percent, 0 to 100. Reads the counters at most once a second
// and returns the last load in between; the first call and the first reading give 0. One
// sampler measures one run: a fresh one starts as the program does.
class CpuSampler {
public:
    double load();
    // Takes a first counter reading now and lets the next load() measure at once, over the time
    // since: for a terminal mode whose first line must already be a measurement.
    void prime();

private:
    PerfWrap::PerfCounterWrap wrap_;
    bool started_ = false; // the first call only starts the clock
    uint32_t lastReading_ = 0;
    double load_ = 0.0;
    bool notYetTried_ = true; // the counters are switched on at most once a run
    bool firstReading_ = true;
};
