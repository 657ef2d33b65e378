#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/heap.h"

// Memory blocks that are only bookkeeping: sizes, touches and releases are recorded, nothing is
// really claimed, so a test can recover gigabytes in no time.
class SimHeap : public Heap {
public:
    void* allocate(uint64_t bytes) override {
        allocations.push_back(bytes);
        if (refuse && refuse(allocations.size() - 1, bytes))
            return nullptr;
        void* p = reinterpret_cast<void*>(next_);
        next_ += 16;
        live[p] = bytes;
        return p;
    }
    bool touch(void* block, uint64_t bytes, uint64_t, const std::function<bool()>& stop) override {
        touches.push_back({block, bytes});
        if (onTouch)
            onTouch(touches.size());
        return !(stop && stop());
    }
    void release(void* block, uint64_t bytes) override {
        released.push_back({block, bytes});
        live.erase(block);
    }

    struct Use {
        void* block;
        uint64_t bytes;
    };
    std::vector<uint64_t> allocations; // every size asked for, in order
    std::vector<Use> touches;          // every touch, in order
    std::vector<Use> released;         // every release, in order
    std::map<void*, uint64_t> live;    // blocks allocated and not yet released
    // Says which requests (by their index in allocations) the system refuses.
    std::function<bool(size_t index, uint64_t bytes)> refuse;
    // Called after each touch with the number of touches so far (a test presses Cancel there).
    std::function<void(size_t count)> onTouch;

private:
    uintptr_t next_ = 0x10000;
};
