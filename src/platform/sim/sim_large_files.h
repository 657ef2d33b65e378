#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/large_files.h"

// Files that are only bookkeeping: what was written is counted, reads give zeros, and every
// operation is recorded in order. A test sets the free space, refuses the creation, fills the
// disk after some bytes, or moves the clock at each megabyte to give the transfers a speed.
class SimLargeFiles : public LargeFiles {
public:
    int64_t FreeSpace(const std::string& dir) override {
        log.push_back("free " + dir);
        return freeSpace;
    }
    std::unique_ptr<ScratchFile> CreateScratch(const std::string& dir) override;

    int64_t freeSpace = int64_t(1) << 40;
    bool refuseCreate = false;
    int64_t capacity = -1; // bytes the disk takes before a write fails; -1 no limit
    bool readFails = false;
    // Called with the bytes of each transfer, before it (a test advances the clock there).
    std::function<void(const std::string& op, size_t bytes)> onTransfer;

    std::vector<std::string> log; // "free DIR", "create DIR", "sync", "drop", "rewind", "close"
    int64_t written = 0;
    int64_t readBack = 0;
    int open = 0;
    int unalignedReads = 0; // reads into a buffer that could not bypass the cache on a real disk
};

class SimScratchFile : public ScratchFile {
public:
    explicit SimScratchFile(SimLargeFiles& owner) : owner_(owner) { ++owner_.open; }
    ~SimScratchFile() override {
        --owner_.open;
        owner_.log.push_back("close");
    }
    bool write(const void*, size_t bytes) override {
        if (owner_.onTransfer)
            owner_.onTransfer("write", bytes);
        if (owner_.capacity >= 0 && size_ + int64_t(bytes) > owner_.capacity)
            return false;
        size_ += int64_t(bytes);
        owner_.written += int64_t(bytes);
        return true;
    }
    bool sync() override {
        owner_.log.push_back("sync");
        return true;
    }
    void dropCache() override { owner_.log.push_back("drop"); }
    bool rewind() override {
        owner_.log.push_back("rewind");
        at_ = 0;
        return true;
    }
    int64_t read(void* data, size_t bytes) override {
        if (owner_.onTransfer)
            owner_.onTransfer("read", bytes);
        if (reinterpret_cast<uintptr_t>(data) % ScratchAlignment != 0 || bytes % ScratchAlignment != 0)
            ++owner_.unalignedReads;
        if (owner_.readFails)
            return -1;
        int64_t n = std::min<int64_t>(int64_t(bytes), size_ - at_);
        std::memset(data, 0, size_t(n));
        at_ += n;
        owner_.readBack += n;
        return n;
    }

private:
    SimLargeFiles& owner_;
    int64_t size_ = 0;
    int64_t at_ = 0;
};

inline std::unique_ptr<ScratchFile> SimLargeFiles::CreateScratch(const std::string& dir) {
    log.push_back("create " + dir);
    if (refuseCreate)
        return nullptr;
    return std::make_unique<SimScratchFile>(*this);
}
