#include <sys/mman.h>

#include "platform/linux/linux_services.h"

namespace {

// Anonymous mappings: the kernel hands back a released block at once instead of keeping it in a
// process heap, which is the point of letting go of everything at the end.
class LinuxHeap : public Heap {
public:
    void* allocate(uint64_t bytes) override {
        if (bytes == 0)
            return nullptr;
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return p == MAP_FAILED ? nullptr : p;
    }

    bool touch(void* block, uint64_t bytes, uint64_t stride, const std::function<bool()>& stop) override {
        if (!block || stride == 0)
            return true;
        // volatile: the writes are the work and must not be optimised away.
        volatile char* base = static_cast<volatile char*>(block);
        // A press of Cancel can only arrive between steps, but a termination signal can come
        // at any moment: ask about every 256 writes (about 1 MiB).
        unsigned sinceAsked = 0;
        for (uint64_t at = 0; at < bytes; at += stride) {
            base[at] = 0;
            if (++sinceAsked == 256) {
                sinceAsked = 0;
                if (stop && stop())
                    return false;
            }
        }
        return true;
    }

    void release(void* block, uint64_t bytes) override {
        if (block)
            munmap(block, bytes);
    }
};

} // namespace

std::unique_ptr<Heap> makeLinuxHeap() {
    return std::make_unique<LinuxHeap>();
}
