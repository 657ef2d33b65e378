#pragma once
#include <cstdint>
#include <functional>

// Blocks of memory the program claims for a moment, writes into and gives back: what makes the
// system page out other programs' idle memory during RAM recovery.
class Heap {
public:
    virtual ~Heap() = default;
    // A block of the given size, or nullptr when the system refuses it. Its pages are not
    // resident until touched.
    virtual void* allocate(uint64_t bytes) = 0;
    // Writes a zero byte at offsets 0, stride, 2 * stride, ... below bytes, so that with a
    // stride below the page size every page is written. Asks stop now and then and returns
    // false when it said to stop before the end.
    virtual bool touch(void* block, uint64_t bytes, uint64_t stride, const std::function<bool()>& stop) = 0;
    // Gives the block back to the system at once; bytes is the size it was allocated with.
    virtual void release(void* block, uint64_t bytes) = 0;
};
