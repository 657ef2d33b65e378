#include "platform/atomic_file.h"

#include "platform/linux/owner_identity.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path, int err) {
    throw std::runtime_error(what + " " + path + ": " + std::strerror(err));
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A temporary file of a name nobody can guess, made by this call alone: O_EXCL fails on any
// existing name, a planted link included, so a write never goes where someone else pointed it.
int createUnique(const std::string& path, std::string& tmp) {
    static std::mt19937_64 rng{std::random_device{}() ^ (uint64_t(::getpid()) << 32)};
    size_t slash = path.rfind('/');
    std::string prefix = path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[17];
        std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(rng()));
        tmp = prefix + suffix;
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

void writeFileAtomically(const std::string& path, const std::string& data) {
    // In a user's folder root writes as that user: no file the user could not write is replaced.
    OwnerIdentity as(path);
    std::string tmp;
    int fd = createUnique(path, tmp);
    if (fd < 0)
        fail("Cannot create", tmp, errno);
    // The file keeps its permissions and, when root rewrites a user's file, its owner; a new
    // file written by root belongs to the owner of its folder, so a user's preferences and
    // autostart entries never become root's.
    struct stat st {};
    bool existing = ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (::geteuid() == 0) {
        struct stat owner {};
        if (existing)
            owner = st;
        else if (::stat(folderOf(path).c_str(), &owner) != 0)
            owner.st_uid = 0, owner.st_gid = 0;
        // A change of owner that is not allowed leaves the file the writer's own.
        if ((owner.st_uid != 0 || owner.st_gid != 0) && ::fchown(fd, owner.st_uid, owner.st_gid) != 0)
            errno = 0;
    }
    if (existing)
        ::fchmod(fd, st.st_mode & 07777); // after the owner, whose change drops set-id bits
    if (!writeAll(fd, data) || ::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        fail("Cannot write", tmp, err);
    }
    ::close(fd);
    // The rename replaces a link at path by the file itself, so a link's target is never written.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        fail("Cannot replace", path, err);
    }
}
