#include "platform/linux/file_text.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

std::optional<std::string> readTextFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string out;
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            errno = err;
            return std::nullopt;
        }
        if (n == 0)
            break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

ProcFile::~ProcFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::optional<std::string> ProcFile::read() {
    if (!tried_) {
        tried_ = true;
        fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        struct statfs fs {};
        if (fd_ >= 0 && (::fstatfs(fd_, &fs) != 0 || fs.f_type != PROC_SUPER_MAGIC)) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    if (fd_ < 0)
        return readTextFile(path_);
    std::string out;
    char buf[16384];
    for (;;) {
        // A read may stop before the end where the next line would not fit: read on to the end.
        const ssize_t n = ::pread(fd_, buf, sizeof buf, off_t(out.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Not to be read this way after all: opened at each read from now on.
            ::close(fd_);
            fd_ = -1;
            return readTextFile(path_);
        }
        if (n == 0)
            return out;
        out.append(buf, size_t(n));
    }
}
