/*
 * Feeds the disk samplers with simulated counters and checks the loads they give, which are
 * percentages of the highest rate seen for reading, writing or both together. Two times are moved
 * separately: run() advances the counters' own time stamp, from which the rates come, while
 * advance() moves the clock that decides whether 500 ms have passed and a new reading is due. A
 * sampler's first call reads nothing and its next one takes a first reading, so most tests make
 * these two calls before they measure. Later tests cover switched-off counters, falling counts and
 * other system versions.
 */
#include "monitors/perf_wrap.h"
#include "support/monitor_test.h"

namespace {

constexpr double MB = 1048576;
constexpr int64_t Second = 1000000000; // time-stamp units at a frequency of 1e9

class DiskSampler : public MonitorTest {
protected:
    // Disk counters after a further interval of ns nanoseconds with the given bytes.
    void run(int64_t read, int64_t written, int64_t ns) {
        // The arguments are one interval's share, while the simulated counters get the running
        // totals, as the samplers work from differences.
        read_ += read, written_ += written, time_ += ns;
        sim.simPerfCounters().disk = DiskBytes{uint64_t(read_), uint64_t(written_), time_, Second};
    }
    int queries() { return sim.simPerfCounters().diskQueries; }
    // The first calls of the three samplers in the cycle's order and one cycle later the first
    // readings, which give the read sampler its baseline.
    void cycle(double& r, double& w, double& t) {
        // The order matters at the first reading: read comes first and takes it as its baseline,
        // whereas the two after it already measure against the origin.
        r = disks.load(DiskReadKind);
        w = disks.load(DiskWriteKind);
        t = disks.load(DiskTotalKind);
    }
    // The stamp starts at 100 s, so a first reading measured against the origin has a real
    // interval to divide by.
    int64_t read_ = 0, written_ = 0, time_ = 100 * Second;
};

TEST_F(DiskSampler, FirstCallsAndTheSharedFirstReading) {
    run(200 * MB, 100 * MB, 0); // since the time base's origin 100 s ago: 2 MB/s read, 1 MB/s written
    double r, w, t;
    cycle(r, w, t);
    EXPECT_EQ(r + w + t, 0.0);
    EXPECT_EQ(queries(), 0) << "first calls read nothing";

    advance(500);
    cycle(r, w, t);
    // Loaded one at a time, the three samplers each read the counters for themselves.
    EXPECT_EQ(queries(), 3);
    EXPECT_EQ(r, 0.0) << "the very first disk reading is a baseline";
    EXPECT_EQ(w, 100.0) << "the others measure against the origin and make that their peak";
    EXPECT_EQ(t, 100.0);
    EXPECT_EQ(disks.raisePeak(DiskReadKind, 0), 1.0);
    EXPECT_EQ(disks.raisePeak(DiskWriteKind, 0), 1 * MB);
    // 300 MB in all over the 100 s since the origin.
    EXPECT_EQ(disks.raisePeak(DiskTotalKind, 0), 3 * MB);

    // The half second is the stamp's: 1 MB in it makes 2 MB/s, and both kinds together 3 MB/s,
    // which equals the total's peak and so loads 100.
    run(1 * MB, 0.5 * MB, Second / 2); // 2 MB/s read, 1 MB/s written
    advance(500);
    cycle(r, w, t);
    EXPECT_EQ(r, 100.0);
    EXPECT_EQ(w, 100.0);
    EXPECT_EQ(t, 100.0);
    EXPECT_EQ(disks.raisePeak(DiskReadKind, 0), 2 * MB);
}

// The cycle's three loads come from one reading of the counters, and are what the three
// samplers give when each reads them on its own.
TEST_F(DiskSampler, OneMomentReadsTheCountersOnceForAllThree) {
    // A second set of samplers over the same counters and clock, to be compared round by round
    // with the fixture's own set.
    DiskSamplers together;
    run(0, 0, 0);
    for (int round = 0; round < 4; ++round) {
        // Taken anew in each round and compared before cycle(), whose own readings would otherwise
        // be counted as well.
        const int before = queries();
        const std::array<double, 3> l = together.loads();
        EXPECT_EQ(queries() - before, round == 0 ? 0 : 1) << "the first call only starts the clock";
        double r, w, t;
        cycle(r, w, t);
        EXPECT_EQ(l, (std::array<double, 3>{r, w, t})) << round;
        EXPECT_EQ(together.peaks(), disks.peaks()) << round;
        // The bytes shift from writing to reading between rounds (0 and 3 MB, then 1 and 2, then 2
        // and 1) while the total stays at 3 MB, so a mix-up of the three kinds would show.
        run(int64_t(round) * MB, int64_t(3 - round) * MB, Second / 2);
        advance(500);
    }
}

// Starting at 1 keeps an idle disk from dividing by zero: 0 / 1 is a load of 0. After the burst of
// 50 MB/s, 5 MB/s is 5 / 50, a load of 10, and the idle step at the end doesn't lower the peak.
TEST_F(DiskSampler, PeakNeverFallsAndStartsAtOne) {
    run(0, 0, 0);
    disks.load(DiskReadKind);
    advance(500);
    disks.load(DiskReadKind); // baseline
    struct Step {
        int64_t bytes;
        double load, peak;
    } steps[] = {
        {0, 0, 1.0},                      // nothing read
        {1, 100, 1.0},                    // 1 byte/s does not raise the peak above 1.0
        {int64_t(50 * MB), 100, 50 * MB}, // a burst sets the peak, the load is exactly 100
        {int64_t(5 * MB), 10, 50 * MB},   // a steady 5 MB/s after it reads 10 %
        {int64_t(5 * MB), 10, 50 * MB},
        {0, 0, 50 * MB},
    };
    for (const Step& s : steps) {
        // The stamp moves a full second, so the bytes are also the rate per second, although the
        // clock below moves by half of that.
        run(s.bytes, 0, Second);
        advance(500);
        EXPECT_DOUBLE_EQ(disks.load(DiskReadKind), s.load) << s.bytes;
        EXPECT_DOUBLE_EQ(disks.raisePeak(DiskReadKind, 0), s.peak) << s.bytes;
    }
}

TEST_F(DiskSampler, RaisingPeaks) {
    EXPECT_EQ(disks.raisePeak(DiskWriteKind, 0), 1.0);
    EXPECT_EQ(disks.raisePeak(DiskWriteKind, 1.0), 1.0);
    EXPECT_EQ(disks.raisePeak(DiskWriteKind, 10 * MB), 10 * MB);
    EXPECT_EQ(disks.raisePeak(DiskWriteKind, 5 * MB), 10 * MB);
    // A lower or negative value is ignored, just as 0 is.
    EXPECT_EQ(disks.raisePeak(DiskWriteKind, -1), 10 * MB);
    EXPECT_EQ(disks.raisePeak(DiskReadKind, 0), 1.0) << "each kind has its own peak";
    EXPECT_EQ(disks.raisePeak(DiskTotalKind, 0), 1.0);

    // A raised peak scales the sampler's load.
    run(0, 0, 0);
    disks.load(DiskWriteKind);
    advance(500);
    disks.load(DiskWriteKind);
    run(0, 2 * MB, Second);
    advance(500);
    // 2 MB/s against the peak of 10 MB/s raised above; without that peak the sampler would have
    // set its own and given 100.
    EXPECT_DOUBLE_EQ(disks.load(DiskWriteKind), 20.0);
}

TEST_F(DiskSampler, ReadsAtMostEvery500ms) {
    run(0, 0, 0);
    disks.load(DiskTotalKind);
    advance(500);
    disks.load(DiskTotalKind);
    EXPECT_EQ(queries(), 1);
    run(MB, MB, Second);
    advance(500);
    double first = disks.load(DiskTotalKind);
    EXPECT_EQ(first, 100.0);
    // An idle second is put into the counters so that a fresh reading would give 0; a load still
    // at 100 then proves that none was taken.
    run(0, 0, Second);
    advance(499);
    EXPECT_EQ(disks.load(DiskTotalKind), first) << "within 500 ms: the same load, no reading";
    EXPECT_EQ(queries(), 2);
    // Completes the 500 ms exactly: the limit itself already allows a reading.
    advance(1);
    EXPECT_EQ(disks.load(DiskTotalKind), 0.0);
    EXPECT_EQ(queries(), 3);
}

TEST_F(DiskSampler, SwitchedOffCountersLoadZeroAndEachSamplerTriesOnce) {
    setHklmDword(PerfDiskKey, DisableValue, 1);
    // The value that switches the counters off can't be rewritten now, so the samplers have to
    // give up; five cycles still leave three attempts in the log.
    sim.simRegistry().readOnlyRoots.insert(HKEY_LOCAL_MACHINE); // no administrator rights
    run(MB, MB, Second);
    for (int i = 0; i < 5; ++i) {
        run(MB, MB, Second);
        double r, w, t;
        cycle(r, w, t);
        EXPECT_EQ(r + w + t, 0.0);
        advance(500);
    }
    EXPECT_EQ(queries(), 0);
    EXPECT_EQ(sim.simRegistry().fullAccessLog.size(), 3u) << "one attempt per sampler";
    for (auto& path : sim.simRegistry().fullAccessLog)
        EXPECT_NE(path.find("perfdisk\\performance"), std::string::npos) << path;
}

TEST_F(DiskSampler, SwitchingOnLetsTheNextReadingsThrough) {
    setHklmDword(PerfDiskKey, DisableValue, 1);
    run(0, 0, 0);
    disks.load(DiskReadKind);
    advance(500);
    EXPECT_EQ(disks.load(DiskReadKind), 0.0);
    // The value is reset by the second call at the latest, but that call still gives 0 and the
    // baseline comes one call later than usual.
    EXPECT_EQ(hklmDword(PerfDiskKey, DisableValue), 0u) << "rewritten to 0";
    advance(500);
    disks.load(DiskReadKind); // baseline
    run(MB, 0, Second);
    advance(500);
    EXPECT_EQ(disks.load(DiskReadKind), 100.0);
}

TEST_F(DiskSampler, CountersThatFallGiveZeroRate) {
    run(0, 0, 0);
    disks.load(DiskReadKind);
    advance(500);
    disks.load(DiskReadKind);
    run(MB, 0, Second);
    advance(500);
    EXPECT_EQ(disks.load(DiskReadKind), 100.0);
    // Set past run(), so the totals of the fixture keep their old values and the stamp lies one
    // second ahead of time_.
    sim.simPerfCounters().disk = DiskBytes{0, 0, time_ + Second, Second}; // the disks went away
    advance(500);
    EXPECT_EQ(disks.load(DiskReadKind), 0.0) << "value 0 is below the previous value";
    // The totals go on to 2 MB and the stamp ends one second after the fallen reading: 2 MB/s, a
    // new peak, hence 100.
    run(MB, 0, 2 * Second);
    advance(500);
    EXPECT_EQ(disks.load(DiskReadKind), 100.0) << "measured from 0: the whole count over one second";
}

TEST_F(DiskSampler, ServerVersionStillReadsDisks) {
    sim.simVersion().info = {5, 2, 3790, VER_PLATFORM_WIN32_NT};
    run(0, 0, 0);
    disks.load(DiskWriteKind);
    advance(500);
    disks.load(DiskWriteKind);
    run(0, 3 * MB, Second);
    advance(500);
    EXPECT_EQ(disks.load(DiskWriteKind), 100.0);
    EXPECT_EQ(disks.raisePeak(DiskWriteKind, 0), 3 * MB);
}

// On this platform the figures come from the registry's statistics and the time from the clock, so
// run() isn't used. The sum goes from 1,500 to 9,000; the difference of 7,500 is divided by 500 ms
// and stays a rate per millisecond.
TEST_F(DiskSampler, Windows9xStatisticsPerMillisecond) {
    sim.simVersion().info = {4, 10, 2222, VER_PLATFORM_WIN32_WINDOWS};
    sim.simRegistry().setStat("VFat\\BReadsSec", 1000);
    sim.simRegistry().setStat("VFat\\BWritesSec", 500);
    disks.load(DiskTotalKind);
    advance(500);
    EXPECT_EQ(disks.load(DiskTotalKind), 0.0);
    sim.simRegistry().setStat("VFat\\BReadsSec", 6000);
    sim.simRegistry().setStat("VFat\\BWritesSec", 3000);
    advance(500);
    EXPECT_EQ(disks.load(DiskTotalKind), 100.0);
    EXPECT_EQ(disks.raisePeak(DiskTotalKind, 0), 15.0) << "7,500 over 500 ms";
}

} // namespace
