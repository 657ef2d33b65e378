// One scrape of the metrics endpoint with 1000 processes in the probe's tree: the cycle's
// snapshot (the process count and the busiest five), the exposition the server writes for it,
// and the whole round trip of a GET /metrics over loopback. Goal: under 1 ms of CPU a scrape.
// Run by hand: build/bench/metrics_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "metrics/exposition.h"
#include "metrics/metrics_feed.h"
#include "platform/metrics_server.h"
#include "platform/sim/sim_platform.h"
#include "probe/pinfo.h"

namespace {

std::unique_ptr<PComputer> thousandProcesses() {
    auto root = std::make_unique<PComputer>();
    for (int i = 0; i < 1000; ++i) {
        auto p = std::make_unique<PProcess>();
        p->id = 1000 + i;
        p->path = "/usr/lib/some/program-" + std::to_string(i);
        p->cpuUsage = float((i * 7919) % 1000) / 10.0f;
        p->state = P_UNCHANGED;
        root->children.push_back(std::move(p));
    }
    return root;
}

MetricsSnapshot snapshotOf(const PComputer& root) {
    MetricsSnapshot s;
    s.loads = {12.5f, 63, 40, 3, 1, 2, 3};
    s.memoryTotal = 16ull << 30;
    s.memoryAvailable = 6ull << 30;
    s.version = "2.04";
    s.remedies = RemedyCounts{};
    takeProcessFigures(root, s);
    return s;
}

void BM_SnapshotOfThousandProcesses(benchmark::State& state) {
    auto root = thousandProcesses();
    for (auto _ : state)
        benchmark::DoNotOptimize(snapshotOf(*root));
}
BENCHMARK(BM_SnapshotOfThousandProcesses)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_FormatScrape(benchmark::State& state) {
    auto root = thousandProcesses();
    const MetricsSnapshot s = snapshotOf(*root);
    for (auto _ : state)
        benchmark::DoNotOptimize(formatMetrics(s));
}
BENCHMARK(BM_FormatScrape)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The whole scrape as Prometheus makes it: connect, GET /metrics, read the answer; the CPU of
// the client is counted too, so the server's share is less.
void BM_ScrapeOverLoopback(benchmark::State& state) {
    auto root = thousandProcesses();
    MetricsBoard board;
    board.publish(snapshotOf(*root));
    MetricsEndpoint e;
    e.port = 0;
    auto server = startMetricsServer(e, "", [&board] { return board.text(); });
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(server->port());
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const std::string request = "GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n";
    size_t bytes = 0;
    for (auto _ : state) {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            state.SkipWithError("cannot connect");
            break;
        }
        (void)!write(fd, request.data(), request.size());
        char buf[16384];
        bytes = 0;
        for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
            bytes += size_t(n);
        close(fd);
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_ScrapeOverLoopback)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace

// The probe's nodes take their clock from a platform: the simulated machine's will do.
int main(int argc, char** argv) {
    ScopedSimPlatform plat;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
