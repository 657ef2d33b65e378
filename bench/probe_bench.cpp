// One update of the system probe on this machine: every process, its CPU sample and, when
// DISPLAY is set, the desktop's windows. Measured in CPU time (the X server's replies are
// waited for, not worked on).
// Run by hand: build/bench/probe_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
// With 1000 extra sleeping processes: --extra=1000 (children started before the runs).
#include <benchmark/benchmark.h>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/platform.h"
#include "probe/psys_probe.h"

namespace {

std::vector<pid_t> sleepers;

void BM_ProbeUpdate(benchmark::State& state) {
    std::unique_ptr<Platform> real = makeLinuxPlatform();
    Platform* old = setPlatform(real.get());
    {
        PSysProbe probe;
        probe.update();
        probe.update();
        for (auto _ : state)
            probe.update();
        state.counters["processes"] = double(probe.getRoot()->children.size() - 2);
    }
    setPlatform(old);
}
BENCHMARK(BM_ProbeUpdate)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    int extra = 0;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--extra=", 8) == 0)
            extra = std::atoi(argv[i] + 8);
        else
            rest.push_back(argv[i]);
    }
    for (int i = 0; i < extra; ++i) {
        pid_t c = fork();
        if (c == 0) {
            execlp("sleep", "sleep", "3600", static_cast<char*>(nullptr));
            _exit(127);
        }
        if (c > 0)
            sleepers.push_back(c);
    }
    if (extra)
        sleep(1);
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (pid_t c : sleepers)
        kill(c, SIGKILL);
    for (pid_t c : sleepers)
        waitpid(c, nullptr, 0);
    return 0;
}
