// What the threat watcher and the spyware stop list add to each update cycle: the keywords of
// every running process (answered from the kept answers after the first cycle) and the stop
// list's test, over 1000 processes of the simulated machine and a store of a few hundred records.
// Run by hand: build/bench/threat_watch_bench --benchmark_repetitions=5
// --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

#include "metrics/remedy_counters.h"
#include "platform/atomic_file.h"
#include "platform/sim/sim_platform.h"
#include "probe/psys_probe.h"
#include "protection/packing.h"
#include "protection/pdesc.h"
#include "protection/process_store.h"
#include "protection/spyware.h"
#include "protection/threats.h"
#include "support/fixture_tree.h"

namespace {

void BM_WatchCycle(benchmark::State& state) {
    ScopedSimPlatform plat;
    FixtureTree tree;
    std::vector<ProcessRecord> records;
    for (int i = 0; i < 400; ++i)
        records.push_back({"known-" + std::to_string(i), "A known program", i % 50 ? "" : "Optional"});
    records.push_back({"vt-threat-demo", "Test entry", "Security"});
    const StorePassPhrases phrases{"ab12345678", "cde87654321"};
    writeFileAtomically(tree.path("pld.dat"), packStoreImage(makeStoreImage(records), phrases.unpack, 1000));
    OpenProcessDatabase(tree.root() + "/", "", phrases);
    // 1000 processes: most known to the store, some not (asked of their files once).
    for (int i = 0; i < 1000; ++i) {
        SimProcess p;
        p.exeFile = i % 3 ? "known-" + std::to_string(i % 400) : "unknown-" + std::to_string(i);
        p.parentPid = 1;
        plat.sim.simProcesses().table[10000 + i] = p;
    }
    {
        PSysProbe probe;
        RemedyCounters counters;
        probe.update();
        SpywareStopList list;
        list.add("vt-spy-demo");
        list.add("/opt/other/tool");
        findSecurityThreats(probe); // the first cycle fills the kept answers
        for (auto _ : state) {
            benchmark::DoNotOptimize(StopListedSpyware(probe, list, counters));
            benchmark::DoNotOptimize(findSecurityThreats(probe));
        }
        state.counters["processes"] = double(probe.getRoot()->children.size());
    }
    CloseProcessDatabase();
}
BENCHMARK(BM_WatchCycle)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
