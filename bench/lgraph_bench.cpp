// Speed of the line graph's paint: the update cycle repaints six graphs every second and each
// setter repaints at once. Goal: a 457 x 137 graph holding 120 samples paints in under 0.3 ms
// (median). Run with --benchmark_repetitions=10 --benchmark_report_aggregates_only=true.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cmath>

#include "app/graph_links.h"

namespace {

void fill(TLGraph& g) {
    for (int i = 0; i < 120; ++i)
        g.Add(float(50 + 45 * std::sin(i * 0.3)));
}

void BM_LGraphPaint(benchmark::State& state) {
    std::unique_ptr<TLGraph> g(
        newMainGraph("cpu_graph", 137, {192, 80, 0}, TScale(state.range(0)), 60, true, 80));
    fill(*g);
    for (auto _ : state) {
        g->Paint();
        benchmark::DoNotOptimize(g->backBuffer().constBits());
    }
}
BENCHMARK(BM_LGraphPaint)->Arg(int(TScale::Linear))->Arg(int(TScale::Square))->Unit(benchmark::kMicrosecond);

// Add with the picture wanted at once (a shown graph): the buffer's upkeep plus a paint.
void BM_LGraphAdd(benchmark::State& state) {
    std::unique_ptr<TLGraph> g(newMainGraph("cpu_graph", 137, {192, 80, 0}, TScale::Linear, 60, true, 80));
    fill(*g);
    int i = 0;
    for (auto _ : state) {
        g->Add(float(i++ % 101));
        benchmark::DoNotOptimize(g->backBuffer().constBits());
    }
}
BENCHMARK(BM_LGraphAdd)->Unit(benchmark::kMicrosecond);

// Add while nobody looks (another page, a hidden window): the picture waits.
void BM_LGraphAddUnseen(benchmark::State& state) {
    std::unique_ptr<TLGraph> g(newMainGraph("cpu_graph", 137, {192, 80, 0}, TScale::Linear, 60, true, 80));
    fill(*g);
    int i = 0;
    for (auto _ : state)
        g->Add(float(i++ % 101));
}
BENCHMARK(BM_LGraphAddUnseen)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
