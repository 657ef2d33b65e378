#include "platform/files.h"

#include "platform/linux/file_text.h"
#include "platform/linux/owner_identity.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

// Each operation in a user's folder runs with that user's file-system identity (root reads and
// changes there only what the user could).

bool fileExists(const std::string& path) try {
    OwnerIdentity as(path);
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
} catch (const std::exception&) {
    return false;
}

std::string readWholeFile(const std::string& path) {
    errno = 0;
    OwnerIdentity as(path);
    if (auto text = readTextFile(path))
        return *text;
    throw std::runtime_error("Cannot open file \"" + path + "\". " + std::strerror(errno ? errno : EIO));
}

bool renameFile(const std::string& from, const std::string& to) try {
    OwnerIdentity as(to);
    return std::rename(from.c_str(), to.c_str()) == 0;
} catch (const std::exception&) {
    return false;
}

bool removeFile(const std::string& path) try {
    OwnerIdentity as(path);
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
} catch (const std::exception&) {
    return false;
}

long long fileModifiedNs(const std::string& path) try {
    OwnerIdentity as(path);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return -1;
    return (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
} catch (const std::exception&) {
    return -1;
}

bool settledAt(const FileStamp& s, int64_t nowNs) {
    // The change time is set by the kernel at every write, whatever a program makes of the
    // modification time.
    const int64_t margin = int64_t(3) * 1000000000;
    return nowNs - s.changedNs > margin && nowNs - s.modifiedNs > margin;
}

FileStamp fileStamp(const std::string& path) {
    // Only the file's attributes, to tell whether to read it again (which is done as its
    // folder's owner): no user's identity is taken for a look at them.
    FileStamp s;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        s.settled = errno == ENOENT || errno == ENOTDIR;
        return s;
    }
    auto ns = [](const timespec& t) { return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; };
    s.exists = true;
    s.device = uint64_t(st.st_dev);
    s.inode = uint64_t(st.st_ino);
    s.size = int64_t(st.st_size);
    s.modifiedNs = ns(st.st_mtim);
    s.changedNs = ns(st.st_ctim);
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    s.settled = settledAt(s, ns(now));
    return s;
}
