#pragma once
#include <cstdint>

#include "platform/memory.h"
#include "progress/progress_report.h"

// The amounts of one RAM recovery, measured once at its start, in bytes.
struct RamRecoveryPlan {
    int64_t freeBefore = 0; // available physical memory at the start
    int64_t usedShare = 0;  // the share of the used memory the small blocks add up to
    // The blocks as measured: the free memory, and a hundredth of the used share (each at least 1).
    int64_t wantedBig = 0;
    int64_t wantedSmall = 0;
    // The blocks as claimed, within the safety limits below.
    int64_t bigBlock = 0;   // claimed first and touched over and over
    int64_t smallBlock = 0; // each of the 100 small blocks
};

// How much one pass claims: the big block is the free memory and the small blocks a share of the
// used memory, each at least 1 byte. To keep the system clear of its out-of-memory killer, every
// block stays below 2 GiB and all of them together below the available memory less a reserve of
// max(256 MiB, 5 % of the total).
RamRecoveryPlan planRamRecovery(const MemoryStatus& memory, double share);

constexpr int RamRecoverySmallBlocks = 100;
constexpr uint64_t RamRecoveryTouchStride = 4095; // below a page, so every page is written

// Makes the system hand physical memory back: claims the blocks, writes into every page of them
// while the system pages other programs' idle memory out, and releases everything at once. One
// pass, or three with deep. Stops touching at once when the report is cancelled; the blocks are
// always released. Returns the result line with the memory gained: the other programs' memory
// the run moved out to swap (the rise of swap in use over the run), never negative, so other
// programs' activity meanwhile does not show; without swap, 0 MB.
ResultLines recoverRam(ProgressReport& report, bool deep);
