// One sampling of the seven loads on this machine's real services, /proc and /sys reads
// included. The clock is a manual one moved a second per iteration, so every sampler takes a
// fresh reading each time instead of returning its throttled value.
// Run by hand: build/bench/monitors_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include "monitors/disk_info.h"
#include "monitors/load_sampler.h"
#include "monitors/mem_info.h"
#include "monitors/net_info.h"
#include "monitors/sys_info.h"
#include "platform/platform.h"
#include "platform/sim/sim_platform.h"

namespace {

// The real services with a clock that only moves when told.
struct BenchPlatform {
    BenchPlatform() : real(makeLinuxPlatform()) {
        real->clock = std::make_unique<SimClock>();
        old = setPlatform(real.get());
    }
    ~BenchPlatform() { setPlatform(old); }
    void tick() { static_cast<SimClock&>(*real->clock).advance(1000); }
    std::unique_ptr<Platform> real;
    Platform* old = nullptr;
    Samplers samplers; // fresh, as at program start
};

void BM_SampleSevenLoads(benchmark::State& state) {
    BenchPlatform p;
    Loads smoothed;
    for (auto _ : state) {
        p.tick();
        LoadSample s = sampleLoads(p.samplers, 0, smoothed);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_SampleSevenLoads)->Unit(benchmark::kMicrosecond);

template <double (*Sampler)(Samplers&)> void BM_Sampler(benchmark::State& state) {
    BenchPlatform p;
    for (auto _ : state) {
        p.tick();
        benchmark::DoNotOptimize(Sampler(p.samplers));
    }
}
double cpuLoad(Samplers& s) {
    return s.cpu.load();
}
double oneDiskLoad(Samplers& s) {
    return s.disks.load(DiskWriteKind);
}
double networkRate(Samplers& s) {
    return s.network.rate();
}
double memoryLoad(Samplers&) {
    return GetMemoryLoad();
}
BENCHMARK(BM_Sampler<cpuLoad>)->Name("BM_CpuLoad")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sampler<oneDiskLoad>)->Name("BM_OneDiskLoad")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sampler<networkRate>)->Name("BM_NetworkRate")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sampler<memoryLoad>)->Name("BM_MemoryLoad")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
