#pragma once
#include <cstdint>

// Physical memory and page file in bytes. The page file is RAM plus swap on Linux.
struct MemoryStatus {
    uint64_t totalPhys = 0;
    uint64_t availPhys = 0;
    uint64_t totalPageFile = 0;
    uint64_t availPageFile = 0;
};

class Memory {
public:
    virtual ~Memory() = default;
    // Never fails: what cannot be read is 0.
    virtual MemoryStatus GlobalMemoryStatus() = 0;
};
