/*
 * Turns disk transfer rates into loads from 0 to 100, relative to the highest rate seen or given
 * for each kind. load and loads both go through sample, which reads a kind's counter at most every
 * 500 ms and otherwise repeats its last load. raisePeak lifts the same peak, which lowers later
 * loads.
 */
#include "monitors/disk_info.h"

#include "platform/platform.h"

namespace {

PerfWrap::CounterKind counterOf(DiskKind kind) {
    return kind == DiskReadKind    ? PerfWrap::DiskRead
           : kind == DiskWriteKind ? PerfWrap::DiskWrite
                                   : PerfWrap::DiskTotal;
}

} // namespace

double DiskSamplers::sample(DiskKind kind, PerfWrap::DiskMoment& moment) {
    Sampler& s = samplers_[kind];
    uint32_t now = platform().clock->GetTickCount();
    if (!s.started) {
        s.started = true;
        s.lastReading = now;
    }
    // Unsigned subtraction stays right when the tick count wraps.
    if (uint32_t(now - s.lastReading) < 500)
        return s.load;
    s.lastReading = now;
    double rate = double(s.wrap.Read(counterOf(kind), firstReading_, moment));
    if (rate == -1 && s.notYetTried) {
        // Cleared before the attempt, so one that throws is not repeated.
        s.notYetTried = false;
        try {
            PerfWrap::EnableCounters(counterOf(kind), true);
        } catch (...) {
        }
    }
    if (rate > s.peak)
        s.peak = rate;
    double load = rate * 100 / s.peak;
    // Negated so that the NaN of 0 / 0 becomes 0, as a rate of -1 does.
    if (!(load >= 0))
        load = 0;
    if (load > 100)
        load = 100;
    s.load = load;
    return load;
}

double DiskSamplers::load(DiskKind kind) {
    PerfWrap::DiskMoment moment;
    return sample(kind, moment);
}

std::array<double, 3> DiskSamplers::loads() {
    PerfWrap::DiskMoment moment;
    std::array<double, 3> l{};
    for (DiskKind kind : {DiskReadKind, DiskWriteKind, DiskTotalKind})
        l[kind] = sample(kind, moment);
    return l;
}

double DiskSamplers::raisePeak(DiskKind kind, double rate) {
    double& peak = samplers_[kind].peak;
    if (rate > peak)
        peak = rate;
    return peak;
}
