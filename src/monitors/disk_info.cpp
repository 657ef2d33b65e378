/*
 * Turns disk transfer rates into loads from 0 to 100, relative to the highest rate known so far.
 * Reads, writes and totals each have a sampler, which sample() refreshes at most every 500 ms and
 * otherwise answers from its stored load. The Raise functions work on the same peaks, so a raised
 * peak lowers later loads.
 */
#include "monitors/disk_info.h"

#include <memory>

#include "monitors/perf_wrap.h"
#include "platform/platform.h"

namespace {

struct DiskSampler {
    std::unique_ptr<PerfWrap::PerfCounterWrap> wrap; // created on the first call
    uint32_t lastReading = 0;
    double load = 0.0;
    bool notYetTried = true; // the counters are switched on at most once per sampler and run
    double peak = 1.0;       // bytes per second
};

DiskSampler readSampler, writeSampler, totalSampler;

double sample(DiskSampler& s, PerfWrap::CounterKind kind) {
    uint32_t now = platform().clock->GetTickCount();
    if (!s.wrap) {
        s.wrap = std::make_unique<PerfWrap::PerfCounterWrap>();
        // The first call only starts the interval, so it returns 0 and the first reading comes at
        // least 500 ms later.
        s.lastReading = now;
    }
    // Unsigned subtraction survives the tick count's wrap: from 0xFFFFFF00 to 0x100 is 512 ms.
    if (uint32_t(now - s.lastReading) < 500)
        return s.load;
    s.lastReading = now;
    double rate = double(s.wrap->Read(kind));
    if (rate == -1 && s.notYetTried) {
        s.notYetTried = false;
        try {
            PerfWrap::EnableCounters(kind, true);
        } catch (...) {
        }
    }
    // The peak rises before the division, so a new record counts as 100; with a peak of 80 MB/s,
    // 20 MB/s gives 25.
    if (rate > s.peak)
        s.peak = rate;
    double load = rate * 100 / s.peak;
    // A failed reading of -1 ends up here as 0.
    if (!(load >= 0))
        load = 0;
    if (load > 100)
        load = 100;
    s.load = load;
    return load;
}

double raise(double& peak, double rate) {
    if (rate > peak)
        peak = rate;
    return peak;
}

} // namespace

double GetDiskReadLoad() {
    return sample(readSampler, PerfWrap::DiskRead);
}
double GetDiskWriteLoad() {
    return sample(writeSampler, PerfWrap::DiskWrite);
}
double GetDiskTotalLoad() {
    return sample(totalSampler, PerfWrap::DiskTotal);
}
double RaiseDiskReadPeak(double rate) {
    return raise(readSampler.peak, rate);
}
double RaiseDiskWritePeak(double rate) {
    return raise(writeSampler.peak, rate);
}
double RaiseDiskTotalPeak(double rate) {
    return raise(totalSampler.peak, rate);
}

void resetDiskSamplers() {
    readSampler = DiskSampler{};
    writeSampler = DiskSampler{};
    totalSampler = DiskSampler{};
    PerfWrap::resetFirstDiskReading();
}
