#include "optimizers/ram_recovery.h"

#include <algorithm>
#include <array>
#include <string>

#include "metrics/remedy_counters.h"
#include "platform/platform.h"
#include "text/translated_text.h"

namespace {

constexpr int64_t BlockLimit = 2147483647; // 2^31 - 1
constexpr int64_t MinReserve = 256ll << 20;

// The blocks of one pass, given back whatever happens to the pass.
class PassBlocks {
public:
    // Each size must be set before its block is released, because the heap is given the size along
    // with the pointer.
    explicit PassBlocks(Heap& heap) : heap_(heap) {}
    ~PassBlocks() { releaseAll(); }
    PassBlocks(const PassBlocks&) = delete;
    PassBlocks& operator=(const PassBlocks&) = delete;

    void* big = nullptr;
    int64_t bigSize = 0;
    std::array<void*, RamRecoverySmallBlocks> small{};
    int64_t smallSize = 0;

    void releaseAll() {
        for (void*& b : small) {
            if (b)
                heap_.release(b, uint64_t(smallSize));
            // Clearing the pointers makes a second call harmless: the destructor runs after the
            // explicit release at the end of a pass.
            b = nullptr;
        }
        if (big)
            heap_.release(big, uint64_t(bigSize));
        big = nullptr;
    }

private:
    Heap& heap_;
};

// Swap in use: the page file is RAM plus swap, so its used part beyond the used RAM.
int64_t swapInUse(const MemoryStatus& m) {
    const int64_t swapTotal = int64_t(m.totalPageFile) - int64_t(m.totalPhys);
    const int64_t swapFree = int64_t(m.availPageFile) - int64_t(m.availPhys);
    return std::max<int64_t>(swapTotal - swapFree, 0);
}

} // namespace

RamRecoveryPlan planRamRecovery(const MemoryStatus& memory, double share) {
    RamRecoveryPlan plan;
    int64_t total = int64_t(memory.totalPhys), avail = int64_t(memory.availPhys);
    plan.freeBefore = avail;
    plan.usedShare = int64_t(double(std::max<int64_t>(total - avail, 0)) * share);
    // With 8 GiB in total and 4 GiB available, the reserve is 5 %, about 410 MiB, leaving about
    // 3686 MiB. Available memory below the reserve gives 0, and both block sizes then end up at 1
    // byte.
    int64_t budget = std::max<int64_t>(avail - std::max(MinReserve, total / 20), 0);

    plan.wantedBig = std::max<int64_t>(avail, 1);
    plan.wantedSmall = std::max<int64_t>(plan.usedShare / RamRecoverySmallBlocks, 1);

    int64_t small = std::min({plan.wantedSmall, BlockLimit, budget / RamRecoverySmallBlocks});
    plan.smallBlock = std::max<int64_t>(small, 1);
    // The small blocks are served first and the big one gets the rest. In that example a share of
    // 0.2 takes about 819 MiB for them, leaving about 2867 MiB, so BlockLimit decides. The
    // unraised small is used here, which keeps the difference from going negative.
    int64_t big = std::min({plan.wantedBig, BlockLimit, budget - small * RamRecoverySmallBlocks});
    plan.bigBlock = std::max<int64_t>(big, 1);
    return plan;
}

ResultLines recoverRam(ProgressReport& report, bool deep, RemedyCounters& counted) {
    Platform& sys = platform();
    Clock& clock = *sys.clock;
    Heap& heap = *sys.heap;
    const int passes = deep ? 3 : 1;
    const MemoryStatus before = sys.memory->GlobalMemoryStatus();
    const RamRecoveryPlan plan = planRamRecovery(before, deep ? 0.5 : 0.2);
    // Touching a big block takes seconds: the dialog is repainted and its button heard every
    // 16 asks (about 16 MiB), so Cancel stops the touching at once.
    unsigned asks = 0;
    auto stop = [&report, &asks] {
        if (++asks % 16 == 0)
            report.letMessagesRun();
        return report.cancelled();
    };

    for (int pass = 1; pass <= passes && !report.cancelled(); ++pass) {
        report.status(deep ? withArguments(translatedText("Operations", " (Pass %1/%2)"),
                                           {std::to_string(pass), std::to_string(passes)})
                           : "");
        report.beginStep(translatedText("Operations", "Locking Free Pages"));
        report.letMessagesRun();
        clock.Sleep(500);

        PassBlocks blocks(heap);
        blocks.bigSize = plan.bigBlock;
        blocks.big = heap.allocate(uint64_t(plan.bigBlock));
        if (blocks.big)
            heap.touch(blocks.big, uint64_t(plan.bigBlock), RamRecoveryTouchStride, stop);
        report.stepDone();

        report.beginStep(translatedText("Operations", "Reallocating Used Pages "));
        blocks.smallSize = plan.smallBlock;
        for (void*& b : blocks.small)
            b = heap.allocate(uint64_t(plan.smallBlock));
        for (int k = 0; k < RamRecoverySmallBlocks && !report.cancelled(); ++k) {
            if (!blocks.small[size_t(k)])
                continue;
            clock.Sleep(10);
            heap.touch(blocks.small[size_t(k)], uint64_t(plan.smallBlock), RamRecoveryTouchStride, stop);
            if (blocks.big && !report.cancelled())
                heap.touch(blocks.big, uint64_t(plan.bigBlock), RamRecoveryTouchStride, stop);
            if (k % 5 == 4)
                report.progress(withArguments(translatedText("Operations", "Reallocating Used Pages %1%"),
                                              {std::to_string(k + 1)}));
            report.letMessagesRun();
        }
        report.stepDone();

        report.beginStep(translatedText("Operations", "Releasing All Pages "));
        report.letMessagesRun();
        clock.Sleep(500);
        blocks.releaseAll();
        report.stepDone();
        clock.Sleep(500);
    }

    // What the run achieved is the idle memory of other programs it made the system move out to
    // swap: the rise of swap in use from its start to its end. The change of free memory would
    // also count whatever other programs took or gave back meanwhile (hundreds of MB either way
    // on a busy machine), and without swap there is nothing the run can move out at all.
    const int64_t gainBytes =
        std::max<int64_t>(swapInUse(sys.memory->GlobalMemoryStatus()) - swapInUse(before), 0);
    ++counted.ramRecoveries;
    counted.ramRecoveredBytes += uint64_t(std::max<int64_t>(gainBytes, 0));
    int64_t gain = gainBytes / 1048576;
    return {{withArguments(translatedText("Operations", "RAM Recovered: %1 MB"), {std::to_string(gain)}), 3}};
}
