/*
 * Measures CPU load at most once a second and repeats the stored load in between. A failed reading
 * triggers one attempt to switch the counters on and counts as 0.
 */
#include "monitors/sys_info.h"

#include "platform/platform.h"

double CpuSampler::load() {
    uint32_t now = platform().clock->GetTickCount();
    if (!started_) {
        started_ = true;
        lastReading_ = now;
    }
    // The unsigned difference stays right when the tick count wraps.
    if (uint32_t(now - lastReading_) < 1000)
        return load_;
    lastReading_ = now;
    double load = double(wrap_.Read(PerfWrap::CpuLoad, firstReading_));
    if (load == -1 && notYetTried_) {
        notYetTried_ = false;
        try {
            PerfWrap::EnableCounters(PerfWrap::CpuLoad, true);
        } catch (...) {
        }
    }
    if (!(load >= 0))
        load = 0;
    if (load > 100)
        load = 100;
    load_ = load;
    return load;
}

void CpuSampler::prime() {
    load(); // starts the sampler on a first call
    (void)wrap_.Read(PerfWrap::CpuLoad, firstReading_);
    // Back-dating by 1000 ms satisfies the interval test in the next load().
    lastReading_ = platform().clock->GetTickCount() - 1000;
}
