/*
 * Runs the disk speed test against a simulated file, heap, clock, process table and set of disk
 * counters, so that rates, progress texts and clean-up can be checked exactly. A hook called for
 * the transfers moves the clock and the counters together, which makes the speeds fixed numbers.
 * The fixture first takes the samplers past their starting calls, then a test changes the
 * simulation, runs the disk test and looks at the report, the logs and the peaks. The last part
 * starts the same operation from the button on the main window and checks the window, timer and
 * priority around it.
 */
#include <QTextBlock>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/long_operation.h"
#include "benchmarks/disk_benchmark.h"
#include "controls/htedit.h"
#include "support/main_form_fixture.h"
#include "support/monitor_test.h"

namespace {

constexpr int64_t MiB = 1 << 20;
constexpr int64_t GiB = MiB << 10;
// The amount a full run writes and reads back. It moves in blocks of 1 MiB, so a full phase makes
// 256 transfers.
constexpr int64_t TestBytes = 256 * MiB;

TEST(DiskTestCacheClearing, TheAvailableMemoryAndATenthOfTheUsedWithinTheReserve) {
    struct Case {
        const char* what;
        int64_t total, avail, expected;
    };
    const Case cases[] = {
        // 1000 MB with 600 MB free asks for 640 MB; only 600 MB less the 256 MiB reserve is taken.
        {"worked example", 1000 * MiB, 600 * MiB, 600 * MiB - 256 * MiB},
        // 5 GiB: 5 % is exactly 256 MiB; one byte more and 5 % is the larger reserve.
        {"reserve of 256 MiB", 5 * GiB, 2 * GiB, 2 * GiB - 256 * MiB},
        {"reserve of 5 %", 5 * GiB + 20, 2 * GiB, 2 * GiB - (5 * GiB + 20) / 20},
        {"large machine", 64 * GiB, 40 * GiB, 40 * GiB - 64 * GiB / 20},
        {"less free than the reserve", 4 * GiB, 200 * MiB, 0},
        {"nothing known", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(diskTestCacheClearing({uint64_t(c.total), uint64_t(c.avail), 0, 0}), c.expected);
    }
}

// Records what the test reports, one entry per call.
struct RecordingReport : ProgressReport {
    // No colon follows the word here, so a status call with an empty text leaves exactly "status",
    // which the full run expects as its first entry.
    void status(const std::string& s) override { log.push_back("status" + s); }
    void beginStep(const std::string& t) override { log.push_back("begin:" + t); }
    void progress(const std::string& t) override { log.push_back("progress:" + t); }
    void stepDone() override { log.push_back("done"); }
    void letMessagesRun() override {}
    bool cancelled() override { return cancel; }
    std::vector<std::string> log;
    // Raised by a test from inside the transfer hook, so that the cancellation comes at a known
    // block.
    bool cancel = false;
};

class DiskTestRun : public MonitorTest {
protected:
    // The base class is set up first, then the memory, priority and counters that the runs start
    // from. With 16 GiB in all and 8 GiB free, the reserve is 0.8 GiB (5 %) and the cache clearing
    // is capped at about 7.2 GiB.
    void SetUp() override {
        MonitorTest::SetUp();
        sim.simMemory().status.totalPhys = 16 * GiB;
        sim.simMemory().status.availPhys = 8 * GiB;
        sim.simProcesses().table[sim.simProcesses().ownPid].priorityClass = HIGH_PRIORITY_CLASS;
        disk(0, 0);
        // The update cycle has read the samplers before: their first calls and baseline are taken.
        for (int i = 0; i < 2; ++i) {
            disks.load(DiskWriteKind);
            disks.load(DiskReadKind);
            disks.load(DiskTotalKind);
            // 500 ms is the samplers' shortest time between readings. The wait after the second
            // round lets the first load inside the disk test take a fresh reading.
            advance(500);
        }
        // 2 ms a written megabyte, 1 ms a read one: 500 and 1000 MB/s, and the disk counters
        // move with the transfers so the samplers see them.
        files.onTransfer = [this](const std::string& op, size_t bytes) {
            // Counted before the test's own hook runs, so that hook sees 10 during the tenth
            // transfer, not after it.
            ++transfers;
            if (op == "write") {
                // The clock moves before the counters are set, because disk() stamps them with the
                // current time; the other way round the bytes would appear to have arrived before
                // the transfer took any time.
                advance(2);
                disk(0, int64_t(bytes));
            } else {
                advance(1);
                disk(int64_t(bytes), 0);
            }
            if (onTransfer)
                onTransfer(op);
        };
    }
    // Takes the bytes of one step but stores running totals, as the samplers work from
    // differences. The stamp is the clock's milliseconds in units of a billionth of a second, so a
    // 2 ms write moves it by 2,000,000.
    void disk(int64_t read, int64_t written) {
        read_ += read, written_ += written;
        sim.simPerfCounters().disk = DiskBytes{uint64_t(read_), uint64_t(written_),
                                               int64_t(sim.simClock().GetTickCount()) * 1000000, 1000000000};
    }
    std::vector<std::string> entries(const std::string& prefix) const {
        std::vector<std::string> out;
        // rfind with position 0 can match at the start alone, which makes this a test for the
        // prefix.
        for (const std::string& e : report.log)
            if (e.rfind(prefix, 0) == 0)
                out.push_back(e);
        return out;
    }
    // Copies the whole log, whichever process an entry belongs to, so a priority change made to
    // another process would show up in the comparison too.
    std::vector<std::pair<int32_t, uint32_t>> ownPriorities() const {
        std::vector<std::pair<int32_t, uint32_t>> out;
        for (auto& p : sim.simProcesses().priorityLog)
            out.push_back(p);
        return out;
    }
    // The last argument is the priority class expected back after the run, the same one SetUp
    // gives the program's own process.
    DiskTestResult runIn(const std::string& dir = "/data/") {
        return runDiskTest(report, disks, dir, HIGH_PRIORITY_CLASS);
    }

    SimLargeFiles& files = sim.simLargeFiles();
    SimHeap& heap = sim.simHeap();
    RecordingReport report;
    int transfers = 0;
    std::function<void(const std::string&)> onTransfer;
    int64_t read_ = 0, written_ = 0;
};

TEST_F(DiskTestRun, WritesFlushesDropsTheCacheClearsMemoryAndReadsBack) {
    DiskTestResult r = runIn();
    EXPECT_TRUE(r.complete);
    EXPECT_TRUE(r.failure.empty());
    EXPECT_EQ(files.written, TestBytes);
    EXPECT_EQ(files.readBack, TestBytes);
    // One MiB in 2 ms is 500 MiB in a second; reading takes 1 ms and gives twice that.
    EXPECT_DOUBLE_EQ(r.writeRate, 500.0 * MiB);
    EXPECT_DOUBLE_EQ(r.readRate, 1000.0 * MiB);
    EXPECT_EQ(wholeMegabytes(r.writeRate), "500");
    EXPECT_EQ(files.open, 0) << "the file is closed (and with it gone) at the end";
    EXPECT_EQ(files.unalignedReads, 0) << "every block is read into a buffer that can bypass the cache";
    // Free space asked of the folder, the file made there, flushed before its cache is dropped,
    // read from its start.
    EXPECT_EQ(files.log, (std::vector<std::string>{"free /data/", "create /data/", "sync", "drop", "rewind", "close"}));

    // The steps must come in this order: the memory is filled between writing and reading so that
    // the read doesn't simply come out of the cache.
    std::vector<std::string> steps = entries("begin:");
    EXPECT_EQ(steps, (std::vector<std::string>{"begin:Testing Write Speed ", "begin:Clearing File Cache ",
                                               "begin:Reading from Disk "}));
    std::vector<std::string> p = entries("progress:");
    // One entry for each block written and read, and one for every fifth of the 100 memory blocks.
    ASSERT_EQ(p.size(), 256u + 20u + 256u);
    // Percentages are rounded down and reported after the block: 1 of 256 is 0.39 and shows 0%,
    // 128 of 256 shows 50%.
    EXPECT_EQ(p[0], "progress:Testing Write Speed 0%");
    EXPECT_EQ(p[127], "progress:Testing Write Speed 50%");
    EXPECT_EQ(p[255], "progress:Testing Write Speed 100%");
    EXPECT_EQ(p[256], "progress:Clearing File Cache 5%");
    EXPECT_EQ(p[275], "progress:Clearing File Cache 100%");
    // "Reading from Disk " is replaced as soon as the first block is read.
    EXPECT_EQ(p[276], "progress:Testing Read Speed 0%");
    EXPECT_EQ(p.back(), "progress:Testing Read Speed 100%");
    EXPECT_EQ(report.log.front(), "status");
    EXPECT_EQ(report.log.back(), "done");

    // The cache-clearing memory: 100 blocks of a hundredth of the capped amount, each touched,
    // all given back.
    const int64_t each = diskTestCacheClearing(sim.simMemory().status) / 100;
    ASSERT_EQ(heap.allocations.size(), 100u);
    for (uint64_t a : heap.allocations)
        EXPECT_EQ(a, uint64_t(each));
    EXPECT_EQ(heap.touches.size(), 100u);
    EXPECT_EQ(heap.released.size(), 100u);
    EXPECT_TRUE(heap.live.empty());

    // Normal priority for the test, the usual high class after it.
    const int32_t own = sim.simProcesses().ownPid;
    // The complete log is compared, so a further change of priority during the run would fail as
    // well.
    EXPECT_EQ(ownPriorities(), (std::vector<std::pair<int32_t, uint32_t>>{{own, NORMAL_PRIORITY_CLASS},
                                                                         {own, HIGH_PRIORITY_CLASS}}));
    // The peaks rose to the rates of the phases: the write sampler's reading spans the write
    // phase alone, the read sampler's the cache clearing too, so there the test's own rate counts.
    EXPECT_DOUBLE_EQ(disks.raisePeak(DiskWriteKind, 0), 500.0 * MiB);
    // Raising a peak by 0 leaves it as it is and returns it, which is how these tests read a peak.
    EXPECT_DOUBLE_EQ(disks.raisePeak(DiskReadKind, 0), 1000.0 * MiB);
    EXPECT_GT(disks.raisePeak(DiskTotalKind, 0), 200.0 * MiB) << "the total sampler saw the transfers";
}

TEST_F(DiskTestRun, MemoryThatOthersTakeMeanwhileIsNotTouched) {
    // After the tenth block another program takes the memory: available falls to the reserve
    // plus exactly one more block, then below it.
    const int64_t each = diskTestCacheClearing(sim.simMemory().status) / 100;
    // A reference to the simulated status itself, so what the hook writes is what the running test
    // sees at its next check.
    MemoryStatus& m = sim.simMemory().status;
    // Same rule as in the cache clearing: the larger of 256 MiB and 5 %, here 5 % of 16 GiB.
    const int64_t reserve = std::max<int64_t>(256ll << 20, int64_t(m.totalPhys) / 20);
    // The hook gets the number of blocks touched so far. After the tenth there is room for exactly
    // one more; after the eleventh one byte is lacking.
    heap.onTouch = [&](size_t n) {
        if (n == 10)
            m.availPhys = uint64_t(reserve + each);
        if (n == 11)
            m.availPhys = uint64_t(reserve + each - 1);
    };
    DiskTestResult r = runIn();
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(heap.touches.size(), 11u) << "the block that fits exactly is touched, none after it";
    // All 100 blocks were allocated before the touching stopped, and the untouched ones have to be
    // given back too.
    EXPECT_EQ(heap.released.size(), 100u);
}

TEST_F(DiskTestRun, CancelInTheWritePhaseSkipsTheRestButClosesReleasesAndRestores) {
    onTransfer = [this](const std::string&) {
        if (transfers == 10)
            report.cancel = true;
    };
    DiskTestResult r = runIn();
    EXPECT_FALSE(r.complete);
    // The block in which the cancellation comes still counts: ten transfers of 1 MiB.
    EXPECT_EQ(files.written, 10 * MiB);
    EXPECT_EQ(files.readBack, 0);
    EXPECT_EQ(files.open, 0);
    EXPECT_TRUE(heap.touches.empty()) << "the cache clearing loop is skipped";
    // Compared with each other rather than with 100, so the check holds whether or not memory was
    // allocated before the cancellation was noticed.
    EXPECT_EQ(heap.allocations.size(), heap.released.size());
    EXPECT_TRUE(heap.live.empty());
    EXPECT_EQ(sim.simProcesses().priorityLog.back().second, uint32_t(HIGH_PRIORITY_CLASS));
    EXPECT_EQ(entries("progress:Testing Read").size(), 0u);
    EXPECT_DOUBLE_EQ(disks.raisePeak(DiskReadKind, 0), 1.0) << "an unfinished test raises no peak of its own";
}

TEST_F(DiskTestRun, AFolderWithoutRoomOrWhereNoFileCanBeMadeSaysSoAndEndsNormally) {
    struct Case {
        const char* what;
        int64_t free;
        bool refuse;
        const char* failure; // empty: the test runs
    };
    // The limit is tried from both sides: one byte less refuses, the exact amount runs. A free
    // space of -1 means it couldn't be determined, and that doesn't stop the test.
    const Case cases[] = {
        {"one byte short", DiskTestSpaceNeeded - 1, false, "Not enough free disk space"},
        {"just enough", DiskTestSpaceNeeded, false, ""},
        {"free space unknown", -1, false, ""},
        {"file refused", DiskTestSpaceNeeded, true, "Unable to Create Test File"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        files.freeSpace = c.free;
        files.refuseCreate = c.refuse;
        // The cases share one fixture, so the logs and the written count are emptied; otherwise an
        // earlier case's entries would answer for this one.
        files.log.clear();
        files.written = 0;
        sim.simProcesses().priorityLog.clear();
        heap.allocations.clear();
        DiskTestResult r = runIn();
        if (*c.failure) {
            ASSERT_EQ(r.failure.size(), 1u);
            EXPECT_EQ(r.failure[0].text, c.failure);
            EXPECT_FALSE(r.complete);
            EXPECT_EQ(files.written, 0);
            // A refused run ends before the memory for the cache clearing is taken.
            EXPECT_TRUE(heap.allocations.empty());
        } else {
            EXPECT_TRUE(r.failure.empty());
            EXPECT_TRUE(r.complete);
        }
        EXPECT_EQ(files.open, 0);
        // The usual priority has to be back on the failing paths as well as after a full run.
        EXPECT_EQ(sim.simProcesses().priorityLog.back().second, uint32_t(HIGH_PRIORITY_CLASS));
        EXPECT_EQ(files.log[0], "free /data/");
    }
}

TEST_F(DiskTestRun, AFullDiskEndsTheWritePhaseAndTheReadCoversWhatWasWritten) {
    files.capacity = 100 * MiB;
    DiskTestResult r = runIn();
    EXPECT_FALSE(r.complete);
    // A disk that fills up counts as an incomplete run but leaves no failure text, unlike a
    // refused start.
    EXPECT_TRUE(r.failure.empty());
    EXPECT_EQ(files.written, 100 * MiB);
    EXPECT_EQ(files.readBack, 100 * MiB);
    EXPECT_EQ(heap.touches.size(), 100u) << "the cache clearing still runs";
    EXPECT_EQ(files.open, 0);
    // 100 of 256 blocks are 39.06 %, rounded down.
    EXPECT_EQ(entries("progress:Testing Write Speed").back(), "progress:Testing Write Speed 39%");
}

TEST_F(DiskTestRun, AReadErrorEndsTheReadPhase) {
    // Writing succeeds here, so the rate of 0 comes from the read phase alone and the file still
    // has to be closed.
    files.readFails = true;
    DiskTestResult r = runIn();
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(files.readBack, 0);
    EXPECT_EQ(r.readRate, 0.0);
    EXPECT_EQ(files.open, 0);
}

// The Disk page's button on the main window.
struct DiskTestButton : MainFormFixture {
    std::vector<QString> lines() {
        std::vector<QString> out;
        for (int i = 0; i < status->info->lineCount(); ++i)
            out.push_back(status->info->line(i));
        return out;
    }
    TDiskPage& page() { return form->page<TDiskPage>(); }
};

TEST_F(DiskTestButton, RunsInTheProgramsFolderKeepsCancelAndRestartsTheCycle) {
    SimLargeFiles& files = sim.simLargeFiles();
    // Started by hand so that its stop during the run and its restart afterwards can be told from
    // a timer that never ran.
    form->UpdateTimer->start();
    int clicksInside = 0;
    files.onTransfer = [&](const std::string&, size_t) {
        EXPECT_FALSE(form->UpdateTimer->isActive());
        EXPECT_EQ(status->title->text(), "Testing Disk Performance");
        EXPECT_EQ(sim.simProcesses().table[sim.simProcesses().ownPid].priorityClass, uint32_t(NORMAL_PRIORITY_CLASS));
        // The counter limits the inner click to the first transfer. That click arrives while the
        // outer one is still on the stack, and the single "create" entry checked below shows it
        // began no second run.
        if (clicksInside++ == 0)
            page().ImgButton3Click(); // a second click while the test runs does nothing
    };
    press(page().ImgButton3);
    // Entry 0 is the question about free space, so the creation of the file comes second.
    EXPECT_EQ(files.log[1], "create " + run().AppDir);
    EXPECT_EQ(std::count(files.log.begin(), files.log.end(), "create " + run().AppDir), 1);
    std::vector<QString> l = lines();
    EXPECT_EQ(l.front(), "Status");
    EXPECT_EQ(l.back(), "Testing Read Speed 100%");
    // A run that ends well adds no "Results" heading, and the window is closed without waiting for
    // the user.
    EXPECT_EQ(std::count(l.begin(), l.end(), "Results"), 0);
    EXPECT_EQ(status->cancel->Caption(), "Cancel");
    EXPECT_FALSE(status->isVisible());
    EXPECT_TRUE(form->UpdateTimer->isActive());
    EXPECT_EQ(sim.simProcesses().table[sim.simProcesses().ownPid].priorityClass, uint32_t(HIGH_PRIORITY_CLASS));

    // Ready for another run.
    files.onTransfer = nullptr;
    files.refuseCreate = true;
    // After a failure the result stays listed and the button turns to "Close". That the refusal is
    // reported at all shows the guard against a second click was lifted after the first run.
    page().ImgButton3Click();
    l = lines();
    EXPECT_EQ(l, (std::vector<QString>{"Status", "Results", "Unable to Create Test File"}));
    EXPECT_EQ(status->cancel->Caption(), "Close");
    EXPECT_TRUE(form->UpdateTimer->isActive());
}

} // namespace
