#pragma once
#include <cstdint>
#include <string>

#include "monitors/disk_info.h"
#include "platform/memory.h"
#include "progress/progress_report.h"

constexpr int DiskTestBlocks = 256;           // per phase: 256 MB
constexpr uint64_t DiskTestBlockBytes = 1048576;
constexpr int DiskTestCacheBlocks = 100;      // the cache-clearing memory is claimed in 100 blocks
constexpr uint64_t DiskTestTouchStride = 4095; // below a page, so every page is written
// Free space the folder must have: the test file and a margin, so the test never fills a disk.
constexpr int64_t DiskTestSpaceNeeded = int64_t(DiskTestBlocks + 64) * int64_t(DiskTestBlockBytes);

// What one disk test found. The rates are bytes per second over each whole phase (the write
// phase up to the moment the disk has everything), 0 when that phase did not run.
struct DiskTestResult {
    double writeRate = 0;
    double readRate = 0;
    // Both phases ran to their end without an error or a cancel.
    bool complete = false;
    // What went wrong, for the results; empty when the test could run ("Unable to Create Test
    // File", "Not enough free disk space").
    ResultLines failure;
};

// The memory claimed to push the file cache out: the available memory and a tenth of the used
// memory, but never more than the available memory less max(256 MiB, 5 % of the total), so the
// system's out-of-memory killer is never woken.
int64_t diskTestCacheClearing(const MemoryStatus& memory);

// Writes a 256 MB file in dir in 1 MB blocks, flushes it to the disk, pushes the file cache out
// of memory and reads the file back, reporting each step; the disk-load samplers (disks) are read
// before and after the phases so their peaks rise to what the drive achieved. The program runs at the
// normal priority during the test and at usualClass afterwards. The file never replaces
// anything, is deleted whatever happens, and the memory is always given back. A cancel stops the
// phase that runs and skips the rest.
DiskTestResult runDiskTest(ProgressReport& report, DiskSamplers& disks, const std::string& dir,
                           uint32_t usualClass);

// A rate in bytes per second as whole MB/s ("123"), truncated as the Disk page shows its peaks.
std::string wholeMegabytes(double rate);
