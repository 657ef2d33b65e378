/*
 * Checks how the counter wrapper derives an OS kind from version data, reads and flips the
 * registry switches that turn counters off, and starts and reads Windows 9x statistics. The tests
 * prepare the fixture's simulated version and registry, call the wrapper, then compare its answer
 * or the registry left behind. In the switch test the steps build on each other, so their order
 * matters.
 */
#include "monitors/perf_wrap.h"
#include "support/monitor_test.h"

using namespace PerfWrap;

namespace {

TEST_F(MonitorTest, PerfOsKindFromTheVersion) {
    struct Case {
        uint32_t platformId, major, minor;
        bool ok;
        PerfOsKind kind;
    } cases[] = {
        {VER_PLATFORM_WIN32_NT, 4, 0, true, Nt4},   {VER_PLATFORM_WIN32_NT, 5, 0, true, Win2000},
        {VER_PLATFORM_WIN32_NT, 5, 1, true, WinXP}, {VER_PLATFORM_WIN32_NT, 5, 2, true, Other},
        {VER_PLATFORM_WIN32_NT, 6, 1, true, Other}, {VER_PLATFORM_WIN32_WINDOWS, 4, 10, true, Win9x},
        {VER_PLATFORM_WIN32s, 3, 1, true, Other},   {VER_PLATFORM_WIN32_NT, 5, 1, false, Other},
    };
    for (const Case& c : cases) {
        // The simulated info takes the platform last, unlike the table. The final row holds 5.1 on
        // NT yet expects Other, because a failed query must outweigh the numbers.
        sim.simVersion().info = {c.major, c.minor, 0, c.platformId};
        sim.simVersion().ok = c.ok;
        EXPECT_EQ(GetPerfOsKind(), c.kind) << c.platformId << " " << c.major << "." << c.minor;
    }
}

TEST_F(MonitorTest, CountersSwitches) {
    EXPECT_TRUE(CountersEnabled(CpuLoad)) << "key without the value";
    setHklmDword(PerfOSKey, DisableValue, 1);
    EXPECT_FALSE(CountersEnabled(CpuLoad));
    EXPECT_TRUE(CountersEnabled(DiskRead)) << "PerfDisk is its own switch";
    EXPECT_TRUE(EnableCounters(CpuLoad, true));
    EXPECT_EQ(hklmDword(PerfOSKey, DisableValue), 0u);
    EXPECT_TRUE(EnableCounters(DiskWrite, false));
    EXPECT_EQ(hklmDword(PerfDiskKey, DisableValue), 1u);
    EXPECT_FALSE(CountersEnabled(DiskTotal));
    EXPECT_FALSE(EnableCounters(0, true));
    EXPECT_FALSE(EnableCounters(5, true));

    sim.simRegistry().readOnlyRoots.insert(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(EnableCounters(DiskRead, true)) << "no administrator rights";
    // The refused write left the 1 stored by the DiskWrite step, so disk counters still read as
    // off.
    EXPECT_FALSE(CountersEnabled(DiskRead));

    // The disk value is still 1, so the true below can come only from the version.
    sim.simVersion().info = {4, 10, 0, VER_PLATFORM_WIN32_WINDOWS};
    EXPECT_TRUE(CountersEnabled(DiskRead)) << "Windows 9x has no switches";
    EXPECT_FALSE(EnableCounters(DiskRead, true));
}

TEST_F(MonitorTest, CountersKeyMissingMeansSwitchedOff) {
    // An empty tree is not the same as a key without its value, which reads as enabled.
    sim.simRegistry().tree = RegTree{};
    EXPECT_FALSE(CountersEnabled(DiskRead));
    EXPECT_FALSE(EnableCounters(DiskRead, true)) << "the key is never created";
    EXPECT_EQ(sim.simRegistry().tree.find(HKEY_LOCAL_MACHINE, PerfDiskKey), nullptr);
}

TEST_F(MonitorTest, Windows9xStatistics) {
    sim.simRegistry().setStat("VFat\\BReadsSec", 1234);
    EXPECT_TRUE(SetStatCollection("VFAT\\BREADSSEC", true)) << "statistic names ignore case";
    EXPECT_TRUE(SetStatCollection("VFat\\BReadsSec", false));
    EXPECT_FALSE(SetStatCollection("VFat\\BWritesSec", true));
    EXPECT_EQ(ReadStat("vfat\\breadssec"), 1234u);
    EXPECT_EQ(ReadStat("VFat\\BWritesSec"), 0u) << "a missing statistic reads as 0";
}

} // namespace
