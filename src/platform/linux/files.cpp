/*
 * Thin POSIX wrappers for testing, reading, renaming, removing and dating files by path; only the
 * reader throws, the others report failure in their result.
 */
#include "platform/files.h"

#include "platform/linux/file_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string readWholeFile(const std::string& path) {
    // Cleared so that no older error is reported; if errno is still 0 after a failure, the message
    // falls back to EIO.
    errno = 0;
    if (auto text = readTextFile(path))
        return *text;
    throw std::runtime_error("Cannot open file \"" + path + "\". " + std::strerror(errno ? errno : EIO));
}

bool renameFile(const std::string& from, const std::string& to) {
    // An existing target file is replaced; a move to another file system fails.
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool removeFile(const std::string& path) {
    // A file already gone counts as removed.
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

long long fileModifiedNs(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return -1;
    return (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
}
