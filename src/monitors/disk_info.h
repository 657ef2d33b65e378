#pragma once
#include <array>
#include <cstdint>

#include "monitors/perf_wrap.h"

// The three disk samplers of one run: read, write and total, in that order everywhere.
enum DiskKind { DiskReadKind = 0, DiskWriteKind = 1, DiskTotalKind = 2 };

// Disk loads in percent (0 to 100) of the highest rate seen so far. Each sampler reads the
// counters at most every 500 ms and returns its last load in between; the first call gives 0.
// The samplers share one first-reading flag: the first of them to read takes the baseline.
// A fresh object starts as the program does.
class DiskSamplers {
public:
    double load(DiskKind kind);
    // The three loads of one moment, read, write and total, from one reading of the counters.
    std::array<double, 3> loads();
    // Raises a peak (bytes per second, 1.0 at start) to at least rate; returns the peak after
    // the call. Peaks never fall during a run.
    double raisePeak(DiskKind kind, double rate);
    double peak(DiskKind kind) const { return samplers_[kind].peak; }
    std::array<double, 3> peaks() const {
        return {peak(DiskReadKind), peak(DiskWriteKind), peak(DiskTotalKind)};
    }

private:
    struct Sampler {
        PerfWrap::PerfCounterWrap wrap;
        bool started = false; // the first call only starts the clock
        uint32_t lastReading = 0;
        double load = 0.0;
        bool notYetTried = true; // the counters are switched on at most once per sampler and run
        double peak = 1.0;       // bytes per second
    };
    double sample(DiskKind kind, PerfWrap::DiskMoment& moment);

    Sampler samplers_[3];
    bool firstReading_ = true;
};
