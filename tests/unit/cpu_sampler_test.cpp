/*
 * Checks how a processor load is computed from cumulative counters by calling cpu.load() against a
 * simulated clock, registry and operating system version. A typical test publishes counters,
 * advances the clock and compares the result with the load that the increments imply. On NT two
 * calls come before a real load: the first reads nothing, and the next one due records the
 * baseline. Further tests cover readings that cannot be made and the Windows 9x statistic, which
 * is a percentage already.
 */
#include "monitors/perf_wrap.h"
#include "support/monitor_test.h"

namespace {

class CpuSampler : public MonitorTest {
protected:
    // Processor times after a further interval of idle ticks out of total (10 MHz ticks).
    void run(int64_t idle, int64_t total) {
        idle_ += idle, time_ += total;
        // Running sums are published because load() works on the difference between two readings;
        // the second field is the busy time, total less idle.
        sim.simPerfCounters().cpu = CpuTimes{uint64_t(idle_), uint64_t(time_ - idle_), 10000000};
    }
    int queries() { return sim.simPerfCounters().cpuQueries; }
    // The first call and the first reading, which give 0 and record the baseline.
    void start() {
        run(0, 0);
        EXPECT_EQ(cpu.load(), 0.0);
        advance(1000);
        EXPECT_EQ(cpu.load(), 0.0);
    }
    // Both start above 2^32, so the readings need 64 bits. They are signed so that a case can move
    // the idle time backwards.
    int64_t idle_ = 5000000000, time_ = 9000000000;
};

TEST_F(CpuSampler, FirstCallAndFirstReadingGiveZeroThenRealLoads) {
    run(0, 0);
    EXPECT_EQ(cpu.load(), 0.0);
    EXPECT_EQ(queries(), 0) << "the first call reads nothing";
    advance(1000);
    run(1000000, 10000000); // already 90 % busy, but this reading is only the baseline
    EXPECT_EQ(cpu.load(), 0.0);
    EXPECT_EQ(queries(), 1);
    advance(1000);
    // Since the baseline, idle grew by 2500000 of 10000000 ticks, a share of 0.25, so the load is
    // 75.
    run(2500000, 10000000);
    EXPECT_EQ(cpu.load(), 75.0);
}

TEST_F(CpuSampler, ReadsAtMostOnceASecond) {
    start();
    run(5000000, 10000000);
    advance(999);
    EXPECT_EQ(cpu.load(), 0.0);
    EXPECT_EQ(queries(), 1);
    advance(1);
    EXPECT_EQ(cpu.load(), 50.0);
    EXPECT_EQ(queries(), 2);
    run(0, 10000000);
    advance(999);
    EXPECT_EQ(cpu.load(), 50.0) << "the last load in between";
    advance(5000);
    EXPECT_EQ(cpu.load(), 100.0);
}

TEST_F(CpuSampler, TickCountWrapDoesNotStopReadings) {
    // start() advances 1000 ms, which takes the tick past zero to 399.
    sim.simClock().setTick(0xFFFFFFFFu - 600);
    start();
    EXPECT_LT(sim.simClock().GetTickCount(), 1000u) << "the clock wrapped";
    run(10000000, 10000000);
    advance(1000);
    EXPECT_EQ(cpu.load(), 0.0);
    // A load of 0 would also come back without a reading, so the query count is what proves that
    // one was made after the wrap.
    EXPECT_EQ(queries(), 2);
}

TEST_F(CpuSampler, IdleShareToLoad) {
    struct Case {
        int64_t idle, total;
        double load;
    } cases[] = {
        {10000000, 10000000, 0},   // fully idle
        {0, 10000000, 100},        // fully busy
        {10010000, 10000000, 0},   // idle share slightly above 1: 0, never negative
        {2540000, 10000000, 75},   // 74.6 + 0.5 truncates to 75
        {2560000, 10000000, 74},   // 74.4 + 0.5 truncates to 74
        {-1000000, 10000000, 100}, // counter went back: capped at 100
        {5000000, 0, 0},           // no time passed: no load
    };
    start();
    for (const Case& c : cases) {
        // Each increment is measured from the previous case's reading, so the cases need no reset
        // between them.
        run(c.idle, c.total);
        advance(1000);
        EXPECT_EQ(cpu.load(), c.load) << c.idle << " of " << c.total;
    }
}

TEST_F(CpuSampler, SwitchedOffCountersAreSwitchedOnOnce) {
    setHklmDword(PerfOSKey, DisableValue, 1);
    // The second call in start() finds the counters off and records no baseline, so the next
    // reading has to.
    start();
    EXPECT_EQ(queries(), 0) << "switched-off counters are not queried";
    EXPECT_EQ(hklmDword(PerfOSKey, DisableValue), 0u) << "the -1 reading switched them on";
    EXPECT_EQ(sim.simRegistry().fullAccessLog.size(), 1u);

    run(5000000, 10000000);
    advance(1000);
    EXPECT_EQ(cpu.load(), 0.0) << "the first real reading is the baseline";
    run(5000000, 10000000);
    advance(1000);
    EXPECT_EQ(cpu.load(), 50.0);

    // The one attempt is used up by now, so the value stays 1 and the calls give 0.
    setHklmDword(PerfOSKey, DisableValue, 1);
    for (int i = 0; i < 3; ++i) {
        advance(1000);
        EXPECT_EQ(cpu.load(), 0.0);
    }
    EXPECT_EQ(hklmDword(PerfOSKey, DisableValue), 1u) << "no second attempt";
    EXPECT_EQ(sim.simRegistry().fullAccessLog.size(), 1u);
}

TEST_F(CpuSampler, UnknownNtVersionGivesZeroAndTriesToSwitchOnOnce) {
    sim.simVersion().info = {5, 2, 3790, VER_PLATFORM_WIN32_NT};
    run(0, 10000000);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cpu.load(), 0.0);
        advance(1000);
    }
    EXPECT_EQ(queries(), 0);
    EXPECT_EQ(sim.simRegistry().fullAccessLog.size(), 1u);
}

TEST_F(CpuSampler, FailedQueryCountsAsSwitchedOff) {
    // No counters are published here, so both readings are queried and fail, whereas switched-off
    // counters are not queried at all.
    EXPECT_EQ(cpu.load(), 0.0);
    advance(1000);
    EXPECT_EQ(cpu.load(), 0.0);
    advance(1000);
    EXPECT_EQ(cpu.load(), 0.0);
    EXPECT_EQ(queries(), 2);
    EXPECT_EQ(sim.simRegistry().fullAccessLog.size(), 1u);
}

TEST_F(CpuSampler, NT4ReadsTheSameProcessorTimes) {
    sim.simVersion().info = {4, 0, 1381, VER_PLATFORM_WIN32_NT};
    sim.simPerfCounters().cpu = CpuTimes{1000, 1000, 100};
    cpu.load();
    advance(1000);
    EXPECT_EQ(cpu.load(), 0.0);
    // Idle grows by 8000000 and busy by 2000000, so 20 % of the 10000000 ticks were busy.
    sim.simPerfCounters().cpu = CpuTimes{1000 + 8000000, 1000 + 2000000, 100};
    advance(1000);
    EXPECT_EQ(cpu.load(), 20.0);
    EXPECT_EQ(queries(), 2);
}

TEST_F(CpuSampler, Windows9xReadsThePercentageDirectly) {
    sim.simVersion().info = {4, 10, 2222, VER_PLATFORM_WIN32_WINDOWS};
    sim.simRegistry().setStat("Kernel\\CPUUsage", 37);
    EXPECT_EQ(cpu.load(), 0.0);
    advance(1000);
    EXPECT_EQ(cpu.load(), 37.0) << "no baseline reading on Windows 9x";
    sim.simRegistry().setStat("Kernel\\CPUUsage", 250);
    advance(1000);
    EXPECT_EQ(cpu.load(), 100.0);
    sim.simRegistry().tree = RegTree{};
    advance(1000);
    EXPECT_EQ(cpu.load(), 0.0) << "an unreadable statistic reads 0";
}

} // namespace
