#include "monitors/sys_info.h"

#include <memory>

#include "monitors/perf_wrap.h"
#include "platform/platform.h"

namespace {

struct CpuSampler {
    std::unique_ptr<PerfWrap::PerfCounterWrap> wrap; // created on the first call
    uint32_t lastReading = 0;
    double load = 0.0;
    bool notYetTried = true; // the counters are switched on at most once a run
};

CpuSampler cpu;

} // namespace

double GetCpuLoad() {
    uint32_t now = platform().clock->GetTickCount();
    if (!cpu.wrap) {
        cpu.wrap = std::make_unique<PerfWrap::PerfCounterWrap>();
        cpu.lastReading = now;
    }
    if (uint32_t(now - cpu.lastReading) < 1000)
        return cpu.load;
    cpu.lastReading = now;
    double load = double(cpu.wrap->Read(PerfWrap::CpuLoad));
    if (load == -1 && cpu.notYetTried) {
        cpu.notYetTried = false;
        try {
            PerfWrap::EnableCounters(PerfWrap::CpuLoad, true);
        } catch (...) {
        }
    }
    if (!(load >= 0))
        load = 0;
    if (load > 100)
        load = 100;
    cpu.load = load;
    return load;
}

void primeCpuLoad() {
    GetCpuLoad(); // makes the counter wrapper on a first call
    (void)cpu.wrap->Read(PerfWrap::CpuLoad);
    cpu.lastReading = platform().clock->GetTickCount() - 1000;
}

void resetCpuSampler() {
    cpu = CpuSampler{};
    PerfWrap::resetFirstCpuReading();
}
