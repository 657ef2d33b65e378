/*
 * Turns the platform's memory figures into load percentages and megabyte text. Both loads share
 * one integer formula, and each getter without arguments queries the platform again, so two of
 * them may describe different moments.
 */
#include "monitors/mem_info.h"

#include <cmath>

#include "platform/platform.h"
#include "text/numbers.h"

namespace {
MemoryStatus status() {
    return platform().memory->GlobalMemoryStatus();
}
} // namespace

uint32_t memoryLoadPercent(uint64_t total, uint64_t avail) {
    uint64_t perCent = total / 100;
    if (perCent == 0)
        return 0;
    uint64_t share = avail / perCent;
    // Rounding total / 100 down can push share past 100: 199 of 199 bytes free gives 199, and the
    // unsigned 100 - 199 would wrap to a huge load.
    return share >= 100 ? 0 : uint32_t(100 - share);
}

uint32_t memoryLoad(const MemoryStatus& m) {
    return memoryLoadPercent(m.totalPhys, m.availPhys);
}

uint32_t pageFileLoad(const MemoryStatus& m) {
    return memoryLoadPercent(m.totalPageFile, m.availPageFile);
}

double GetTotalPhys() {
    return double(status().totalPhys);
}
double GetAvailPhys() {
    return double(status().availPhys);
}
double GetTotalPageFile() {
    return double(status().totalPageFile);
}
double GetAvailPageFile() {
    return double(status().availPageFile);
}

double GetMemoryLoad() {
    return memoryLoad(status());
}

double GetPageFileLoad() {
    return pageFileLoad(status());
}

// 0 bytes gives 1, and exactly 1048576 bytes gives 2.
int64_t megabytesShown(double bytes) {
    // Truncated toward zero to a 64-bit count, so amounts of 2 GB and more print right.
    return truncInt64(bytes) / 1048576 + 1;
}

std::string FormatMegabytes(double bytes) {
    return std::to_string(megabytesShown(bytes)) + " MB";
}
