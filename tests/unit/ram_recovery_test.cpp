#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "metrics/remedy_counters.h"
#include "optimizers/ram_recovery.h"
#include "platform/sim/sim_platform.h"

namespace {

constexpr int64_t MiB = 1 << 20;
constexpr int64_t GiB = MiB << 10;

TEST(RamRecoveryPlan, AmountsAsMeasuredAndAsClaimedWithinTheSafetyReserve) {
    struct Case {
        const char* what;
        int64_t total, avail;
        double share;
        int64_t usedShare, wantedBig, wantedSmall, big, small;
    };
    const Case cases[] = {
        // 512 MB with 200 MB free: the reserve of 256 MiB leaves nothing to claim.
        {"worked example", 512 * MiB, 200 * MiB, 0.2, 65431142, 200 * MiB, 654311, 1, 1},
        {"nothing used", 8 * GiB, 8 * GiB, 0.2, 0, 8 * GiB, 1, 2147483647, 1},
        {"nothing known", 0, 0, 0.2, 0, 1, 1, 1, 1},
        // A big machine: each block at most 2^31 - 1 bytes.
        {"large deep", 64 * GiB, 40 * GiB, 0.5, 12 * GiB, 40 * GiB, 128849018, 2147483647, 128849018},
        // Little free on a 16 GiB machine: 5 % of the total is the reserve and the blocks fill
        // exactly what is left above it.
        {"tight", 16 * GiB, 1 * GiB, 0.2, 3221225472, 1 * GiB, 32212254, 65, 2147483},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RamRecoveryPlan p = planRamRecovery({uint64_t(c.total), uint64_t(c.avail), 0, 0}, c.share);
        EXPECT_EQ(p.freeBefore, c.avail);
        EXPECT_EQ(p.usedShare, c.usedShare);
        EXPECT_EQ(p.wantedBig, c.wantedBig);
        EXPECT_EQ(p.wantedSmall, c.wantedSmall);
        EXPECT_EQ(p.bigBlock, c.big);
        EXPECT_EQ(p.smallBlock, c.small);
        int64_t budget = std::max<int64_t>(c.avail - std::max<int64_t>(256 * MiB, c.total / 20), 0);
        EXPECT_LE(p.bigBlock + 100 * p.smallBlock, std::max<int64_t>(budget, 101));
    }
}

// Records what the operation reports, one entry per call.
struct RecordingReport : ProgressReport {
    void status(const std::string& s) override { log.push_back("status" + s); }
    void beginStep(const std::string& t) override { log.push_back("begin:" + t); }
    void progress(const std::string& t) override { log.push_back("progress:" + t); }
    void stepDone() override { log.push_back("done"); }
    void letMessagesRun() override {}
    bool cancelled() override { return cancel; }
    std::vector<std::string> log;
    bool cancel = false;
};

struct RamRecoveryRun : ::testing::Test {
    RamRecoveryRun() {
        // 16 GiB with 8 GiB free: blocks of 2^31 - 1 bytes and of 1/100 of 20 % of 8 GiB.
        sim.simMemory().status.totalPhys = 16 * GiB;
        sim.simMemory().status.availPhys = 8 * GiB;
    }
    std::vector<std::string> entries(const std::string& prefix) {
        std::vector<std::string> out;
        for (const std::string& e : report.log)
            if (e.rfind(prefix, 0) == 0)
                out.push_back(e);
        return out;
    }
    ScopedSimPlatform plat;
    SimPlatform& sim = plat.sim;
    SimHeap& heap = sim.simHeap();
    RecordingReport report;
    RemedyCounters counters;
};

TEST_F(RamRecoveryRun, NormalRunStepsProgressTouchesAndReleasesEverything) {
    uint32_t start = sim.simClock().GetTickCount();
    ResultLines r = recoverRam(report, false, counters);

    std::vector<std::string> progress = entries("progress:");
    ASSERT_EQ(progress.size(), 20u);
    EXPECT_EQ(progress.front(), "progress:Reallocating Used Pages 5%");
    EXPECT_EQ(progress.back(), "progress:Reallocating Used Pages 100%");
    EXPECT_EQ(entries("status"), std::vector<std::string>{"status"});
    EXPECT_EQ(entries("begin:"),
              (std::vector<std::string>{"begin:Locking Free Pages", "begin:Reallocating Used Pages ",
                                        "begin:Releasing All Pages "}));
    EXPECT_EQ(entries("done").size(), 3u);

    ASSERT_EQ(heap.allocations.size(), 101u);
    EXPECT_EQ(heap.allocations[0], 2147483647u);
    EXPECT_EQ(heap.allocations[1], uint64_t(8 * GiB / 5 / 100));
    // The big block once on its own and again after each small block.
    size_t bigTouches = 0;
    for (const SimHeap::Use& u : heap.touches)
        bigTouches += u.bytes == 2147483647u;
    EXPECT_EQ(bigTouches, 101u);
    EXPECT_EQ(heap.touches.size(), 201u);
    EXPECT_EQ(heap.released.size(), 101u);
    EXPECT_TRUE(heap.live.empty());
    // 500 ms before locking, 10 ms per small block, 500 ms before releasing and after.
    EXPECT_EQ(sim.simClock().GetTickCount() - start, 2500u);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].text, "RAM Recovered: 0 MB");
}

TEST_F(RamRecoveryRun, DeepRunHasThreePassesEachStartingAFreshStatus) {
    recoverRam(report, true, counters);
    EXPECT_EQ(entries("status"),
              (std::vector<std::string>{"status (Pass 1/3)", "status (Pass 2/3)", "status (Pass 3/3)"}));
    EXPECT_EQ(heap.allocations.size(), 303u);
    EXPECT_EQ(heap.allocations[1], uint64_t(8 * GiB / 2 / 100)); // half of the used memory
    EXPECT_TRUE(heap.live.empty());
}

TEST_F(RamRecoveryRun, CancelStopsTouchingAtOnceSkipsTheRestAndStillReleasesAndReports) {
    // Cancel while the fourth small block is being touched, in the first of three passes.
    heap.onTouch = [this](size_t n) { report.cancel = report.cancel || n == 1 + 2 * 3 + 1; };
    ResultLines r = recoverRam(report, true, counters);
    EXPECT_EQ(heap.touches.size(), 8u); // nothing touched after the cancel
    EXPECT_EQ(entries("status").size(), 1u);
    EXPECT_EQ(entries("progress:").size(), 0u);
    EXPECT_EQ(entries("begin:").back(), "begin:Releasing All Pages ");
    EXPECT_EQ(heap.released.size(), 101u);
    EXPECT_TRUE(heap.live.empty());
    EXPECT_EQ(r.size(), 1u);
}

TEST_F(RamRecoveryRun, RefusedBlocksAreSkippedWithoutWaitingAndNeverReleased) {
    // The big block and every tenth small block are refused.
    heap.refuse = [](size_t i, uint64_t) { return i == 0 || (i >= 1 && (i - 1) % 10 == 0); };
    uint32_t start = sim.simClock().GetTickCount();
    recoverRam(report, false, counters);
    EXPECT_EQ(heap.touches.size(), 90u); // small blocks only
    EXPECT_EQ(heap.released.size(), 90u);
    EXPECT_EQ(sim.simClock().GetTickCount() - start, 2400u);
    // The refused slots (0, 10, 20, ...) never fall on a progress slot (4, 9, 14, ...).
    EXPECT_EQ(entries("progress:").size(), 20u);
}

// The gain is the memory the run moved out to swap, in whole megabytes: free memory that other
// programs take or give back meanwhile does not show, and a run that moved nothing out (no swap)
// says 0, never a loss.
TEST_F(RamRecoveryRun, GainIsWhatTheRunMovedOutToSwapNeverALoss) {
    struct Case {
        const char* what;
        int64_t swapTotal, swapUsedBefore, swapUsedAfter, freeChange;
        const char* text;
    };
    const Case cases[] = {
        {"pages moved out", 4 * GiB, 1 * GiB, 1 * GiB + 5 * MiB + 7, 0, "RAM Recovered: 5 MB"},
        {"moved out while others took more", 4 * GiB, 0, 300 * MiB, -2532 * MiB, "RAM Recovered: 300 MB"},
        {"no swap, others gave back memory", 0, 0, 0, 777 * MiB, "RAM Recovered: 0 MB"},
        {"no swap, others took memory", 0, 0, 0, -126 * MiB, "RAM Recovered: 0 MB"},
        {"others read pages back in", 4 * GiB, 2 * GiB, 1 * GiB, 0, "RAM Recovered: 0 MB"},
        {"less than a megabyte", 4 * GiB, 0, MiB - 1, 0, "RAM Recovered: 0 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryStatus& m = sim.simMemory().status;
        auto set = [&](int64_t avail, int64_t swapUsed) {
            m.availPhys = uint64_t(avail);
            m.totalPageFile = m.totalPhys + uint64_t(c.swapTotal);
            m.availPageFile = uint64_t(avail + c.swapTotal - swapUsed);
        };
        set(8 * GiB, c.swapUsedBefore);
        heap.touches.clear();
        heap.onTouch = [&](size_t n) {
            if (n == 1)
                set(8 * GiB + c.freeChange, c.swapUsedAfter);
        };
        const uint64_t counted = counters.ramRecoveredBytes;
        EXPECT_EQ(recoverRam(report, false, counters).at(0).text, c.text);
        EXPECT_EQ(counters.ramRecoveredBytes - counted,
                  uint64_t(std::max<int64_t>(c.swapUsedAfter - c.swapUsedBefore, 0)));
    }
}

} // namespace
