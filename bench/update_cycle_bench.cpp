// One update cycle on this machine's real services, with the window offscreen and no action
// firing. Run by hand: build/bench/update_cycle_bench --benchmark_repetitions=10
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include "app/main_form.h"
#include "app/windows/options_form.h"
#include "platform/platform.h"
#include "run/run_context.h"

static void BM_UpdateCycle(benchmark::State& state) {
    QTemporaryDir dir;
    auto real = makeLinuxPlatform();
    setPlatform(real.get());
    startRun(dir.path().toStdString());
    TMainForm form;
    TOptionsForm options;
    form.attachOptionsForm(&options);
    form.InitTimer->stop();
    form.TrapTimer->stop();
    for (auto _ : state)
        form.UpdateTimerTimer();
    setPlatform(nullptr);
}
BENCHMARK(BM_UpdateCycle)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
