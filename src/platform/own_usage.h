#pragma once
#include <cstdint>

// What the program itself uses: its CPU time so far (user and system, all threads) and its
// resident memory. Zero what cannot be read.
struct OwnUsage {
    double cpuSeconds = 0;
    uint64_t residentBytes = 0;
};
OwnUsage ownProcessUsage();
