/*
 * Feeds simulated disk, CPU, network and memory counters to the update cycle and checks the peaks,
 * percentages and smoothed loads that come out. feed() moves the counters on by half a second and
 * tick() then runs the cycle that measures them. One test calls sampleLoads directly instead, with
 * its own Loads to smooth into and a clock it advances itself.
 */
#include "monitors/load_sampler.h"
#include "support/cycle_fixture.h"
#include "support/monitor_test.h"

namespace {

constexpr double MB = 1048576;

// The update cycle with every sampler fed from the simulated counters.
class LiveCycle : public CycleFixture {
protected:
    void SetUp() override {
        CycleFixture::SetUp();
        sim.simNetworkTable().rows = {{"lo", IF_TYPE_SOFTWARE_LOOPBACK, 0, 0}};
        feed(0, 0, 0);
    }
    // Counters after 500 ms more with the given disk bytes, received bytes and busy share.
    void feed(int64_t read, int64_t written, uint32_t received, double busy = 0) {
        // Disk time counts 1000000000 units to the second and CPU time 10000000, so both steps are
        // half a second. The totals are running sums, since a rate comes from the difference
        // between two readings.
        read_ += read, written_ += written, time_ += 500000000;
        cpuIdle_ += int64_t(5000000 * (1 - busy)), cpuTime_ += 5000000;
        sim.simPerfCounters().disk = DiskBytes{uint64_t(read_), uint64_t(written_), time_, 1000000000};
        sim.simPerfCounters().cpu = CpuTimes{uint64_t(cpuIdle_), uint64_t(cpuTime_ - cpuIdle_), 10000000};
        sim.simNetworkTable().rows[0].dwInOctets += received;
    }
    int64_t read_ = 0, written_ = 0, time_ = 0, cpuIdle_ = 0, cpuTime_ = 0;
    // The run's samplers, which the cycle measures with.
    Samplers& samplers = run().samplers;
    // Bound once, after samplers, which it is taken from. Both references are still read after
    // startRun, so the Samplers object has to keep its address when a new run begins.
    DiskSamplers& disks = samplers.disks;
};

TEST_F(LiveCycle, DiskMaximaFollowTheMeasuredPeaks) {
    for (int i = 0; i < 3; ++i) {
        feed(int64_t(1.5 * MB), 0, 0); // 3 MB/s read
        tick();
    }
    // Offering 0 cannot raise the peak, so the call just returns it: 1.5 MB in half a second is 3
    // MB/s.
    EXPECT_EQ(disks.raisePeak(DiskReadKind, 0), 3 * MB);
    EXPECT_EQ(window.choices.diskMaxima[0], "3");
    EXPECT_EQ(window.choices.diskMaxima[1], "0") << "a peak of 1 byte per second shows as 0 MB/s";

    window.choices.diskMaxima[0] = "10";
    feed(int64_t(1.5 * MB), 0, 0);
    tick(); // the fourth cycle: sampled against the old peak, then the box raises it
    EXPECT_EQ(disks.raisePeak(DiskReadKind, 0), 10 * MB) << "typing a larger number raised the peak";
    for (int i = 0; i < 2; ++i) {
        feed(int64_t(1.5 * MB), 0, 0);
        tick();
    }
    EXPECT_EQ(cycle.state.lastSecondPoints.diskRead, 30.0f) << "3 MB/s is now 30 % of the read graph";

    window.choices.diskMaxima[0] = "1";
    tick();
    EXPECT_EQ(window.choices.diskMaxima[0], "10") << "the peak never falls";
}

// The samplers belong to the run: a new run measures afresh, its peaks from 1 again.
TEST_F(LiveCycle, ANewRunStartsTheSamplersAfresh) {
    for (int i = 0; i < 3; ++i) {
        feed(int64_t(1.5 * MB), 0, 0);
        tick();
    }
    EXPECT_EQ(disks.peak(DiskReadKind), 3 * MB);
    startRun(dir.path().toStdString());
    EXPECT_EQ(disks.peak(DiskReadKind), 1.0);
    const int before = sim.simPerfCounters().cpuQueries;
    EXPECT_EQ(samplers.cpu.load(), 0.0);
    EXPECT_EQ(sim.simPerfCounters().cpuQueries, before) << "the first call of a fresh sampler reads nothing";
}

TEST_F(LiveCycle, SmoothsTheSampledLoads) {
    Loads smoothed;
    sim.simMemory().status = {100000000, 25000000, 200000000, 150000000};
    LoadSample s = sampleLoads(samplers, 0, smoothed);
    EXPECT_EQ(s.values.ram, 75.0f);
    EXPECT_EQ(s.values.page, 25.0f);
    // Smoothing starts at 0 and closes a fifth of the gap per sample: 75 / 5 = 15.
    EXPECT_FLOAT_EQ(smoothed.ram, 15.0f);

    sim.simClock().advance(1000);
    feed(0, 0, 1000, 0.5);
    s = sampleLoads(samplers, 0, smoothed);
    // 1000 bytes are 8000 bits, spread over 1001 ms, so about 7992 bits per second. Against a
    // connection of 100000 that is 7.99 %, within the 0.01 allowed further down.
    EXPECT_NEAR(s.networkBits, 8000.0 * 1000 / 1001, 1e-6);
    EXPECT_EQ(s.values.net, 100.0f) << "without a connection speed any traffic is 100 %";
    EXPECT_FLOAT_EQ(smoothed.net, 20.0f);

    sim.simClock().advance(1000);
    feed(0, 0, 1000, 0.5);
    s = sampleLoads(samplers, 100000, smoothed); // 100 kb/s connection
    EXPECT_NEAR(s.values.net, 8.0f, 0.01f);
    EXPECT_NEAR(s.networkBits, 8000.0 * 1000 / 1001, 1e-6);
    EXPECT_EQ(s.values.cpu, 50.0f) << "the CPU sampler's second reading";
}

TEST_F(LiveCycle, NetworkGraphShowsFullWhileDataArrives) {
    for (int i = 0; i < 20; ++i) {
        feed(0, 0, 5000);
        tick();
    }
    // When each sample closes a fifth of the gap, 18 full ones reach 100 x (1 - 0.8^18) = 98.2, so
    // the 20 cycles leave room for two without a reading.
    EXPECT_GT(cycle.state.smoothed.net, 98.0f);
    EXPECT_EQ(cycle.state.lastSecondPoints.net, 100.0f);
}

} // namespace
