// One whole update cycle as the program runs it behind its tray icon with the default settings:
// the loads, the tray picture, the show-request check, the probe with the desktop's windows, the
// rules and the record of new tasks, on this machine and, when DISPLAY is set, on its display.
// Between two cycles the benchmark waits as long as the program does and lets pending messages
// run, so the processes have run meanwhile and the probe finds what it finds in the program;
// only the CPU time the cycle itself takes is counted (all threads of this process).
// Run by hand: build/bench/whole_cycle_bench [--extra=1000] [--interval=500]
//   --extra=N    N more sleeping processes, started before the runs
//   --interval=MS the wait between cycles (the program's is 500 ms)
// The counters give the processes the probe saw and this process's resident memory.
#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/main_form.h"
#include "app/windows/options_form.h"
#include "platform/platform.h"
#include "probe/psys_probe.h"
#include "run/run_context.h"
#include "watch/watcher.h"

namespace {

int intervalMs = 500;
std::vector<pid_t> sleepers;

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The program's event loop between two cycles.
void idle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double residentMB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

void BM_WholeCycle(benchmark::State& state) {
    QTemporaryDir dir;
    std::unique_ptr<Platform> real = makeLinuxPlatform();
    Platform* old = setPlatform(real.get());
    {
        // A plain start (a "traybar" start first waits 10 s) whose window is then hidden, as behind
        // the tray icon.
        startRun(dir.path().toStdString());
        TMainForm form;
        TOptionsForm options;
        form.attachOptionsForm(&options);
        form.InitTimer->stop();
        form.TrapTimer->stop();
        // The default settings, the first probe update and the processes found at the start.
        form.InitTimerTimer();
        form.UpdateTimer->stop();
        form.hide();
        // The rules run from the second cycle on, on the flags the first one took.
        for (int i = 0; i < 3; ++i) {
            idle(intervalMs);
            form.UpdateTimerTimer();
        }
        for (auto _ : state) {
            idle(intervalMs);
            const double before = cpuSeconds();
            form.UpdateTimerTimer();
            state.SetIterationTime(cpuSeconds() - before);
        }
        size_t processes = 0;
        for (const auto& child : run().watcher().probe().getRoot()->children)
            processes += child->type == P_PROCESS ? 1 : 0;
        state.counters["processes"] = double(processes);
        state.counters["rss_MB"] = residentMB();
    }
    endRun();
    setPlatform(old);
}
BENCHMARK(BM_WholeCycle)->UseManualTime()->Iterations(40)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    int extra = 0;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--extra=", 8) == 0)
            extra = std::atoi(argv[i] + 8);
        else if (std::strncmp(argv[i], "--interval=", 11) == 0)
            intervalMs = std::max(1, std::atoi(argv[i] + 11));
        else
            rest.push_back(argv[i]);
    }
    for (int i = 0; i < extra; ++i) {
        pid_t c = fork();
        if (c == 0) {
            // The sleepers go with the benchmark, also when it is killed or crashes.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            execlp("sleep", "sleep", "3600", static_cast<char*>(nullptr));
            _exit(127);
        }
        if (c > 0)
            sleepers.push_back(c);
    }
    if (extra)
        sleep(1);
    if (!std::getenv("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int n = int(rest.size());
    QApplication app(n, rest.data());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    for (pid_t c : sleepers)
        kill(c, SIGKILL);
    for (pid_t c : sleepers)
        waitpid(c, nullptr, 0);
    return 0;
}
