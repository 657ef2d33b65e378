#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/linux/linux_services.h"

namespace {

class LinuxScratchFile : public ScratchFile {
public:
    explicit LinuxScratchFile(int fd) : fd_(fd) {}
    ~LinuxScratchFile() override { close(fd_); }
    LinuxScratchFile(const LinuxScratchFile&) = delete;
    LinuxScratchFile& operator=(const LinuxScratchFile&) = delete;

    bool write(const void* data, size_t bytes) override {
        const char* p = static_cast<const char*>(data);
        while (bytes > 0) {
            ssize_t n = ::write(fd_, p, bytes);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            p += n;
            bytes -= size_t(n);
        }
        return true;
    }
    bool sync() override { return fsync(fd_) == 0; }
    // Dropping the cached pages alone is not enough: the kernel's read-ahead, and on a virtual
    // machine the host's own cache of the virtual disk, still make buffered reads several times
    // faster than the disk. Direct reads wait for the disk block by block, as fio --direct=1
    // does. A file system that has no direct transfers (ramfs, some FUSE) refuses the flag; its
    // reads stay buffered, from a cache that was just emptied. Only clean pages can be dropped:
    // the caller syncs first.
    void dropCache() override {
        posix_fadvise(fd_, 0, 0, POSIX_FADV_DONTNEED);
        const int flags = fcntl(fd_, F_GETFL);
        direct_ = flags >= 0 && fcntl(fd_, F_SETFL, flags | O_DIRECT) == 0;
    }
    bool rewind() override { return lseek(fd_, 0, SEEK_SET) == 0; }
    int64_t read(void* data, size_t bytes) override {
        char* p = static_cast<char*>(data);
        if (direct_ && !aligned(p, bytes))
            leaveDirect();
        size_t got = 0;
        while (got < bytes) {
            ssize_t n = ::read(fd_, p + got, bytes - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno == EINVAL && direct_) {
                // A disk whose blocks are larger than the buffer's alignment, a file system that
                // took the flag but not the transfer, or the unaligned rest after a short read:
                // the same bytes through the cache.
                leaveDirect();
                continue;
            }
            if (n < 0)
                return -1;
            if (n == 0)
                break;
            got += size_t(n);
        }
        return int64_t(got);
    }

private:
    static bool aligned(const char* p, size_t bytes) {
        return reinterpret_cast<uintptr_t>(p) % ScratchAlignment == 0 && bytes % ScratchAlignment == 0;
    }
    void leaveDirect() {
        const int flags = fcntl(fd_, F_GETFL);
        if (flags >= 0)
            fcntl(fd_, F_SETFL, flags & ~O_DIRECT);
        direct_ = false;
    }

    int fd_;
    bool direct_ = false;
};

class LinuxLargeFiles : public LargeFiles {
public:
    int64_t FreeSpace(const std::string& dir) override {
        struct statvfs s{};
        // A file system that keeps no size figures (ramfs) gives 0 blocks in all: its room is
        // unknown, not nil.
        if (statvfs(dir.c_str(), &s) != 0 || s.f_blocks == 0)
            return -1;
        return int64_t(s.f_bavail) * int64_t(s.f_frsize);
    }

    std::unique_ptr<ScratchFile> CreateScratch(const std::string& dir) override {
        std::random_device seed;
        std::mt19937_64 random(uint64_t(seed()) << 32 ^ seed() ^ uint64_t(getpid()));
        std::string folder = dir.empty() || dir.back() == '/' ? dir : dir + "/";
        for (int attempt = 0; attempt < 100; ++attempt) {
            char name[64];
            std::snprintf(name, sizeof name, "velocitrone-disk-test-%016llx.tmp",
                          static_cast<unsigned long long>(random()));
            std::string path = folder + name;
            int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (fd < 0) {
                if (errno == EEXIST)
                    continue;
                return nullptr;
            }
            // The open descriptor keeps the file; its name goes at once, so a crash or a kill
            // during the test leaves no 256 MB file behind.
            unlink(path.c_str());
            return std::make_unique<LinuxScratchFile>(fd);
        }
        return nullptr;
    }
};

} // namespace

std::unique_ptr<LargeFiles> makeLinuxLargeFiles() {
    return std::make_unique<LinuxLargeFiles>();
}
