/*
 * Each candidate home passes the same check, so an unusable HOME falls through to the account's
 * entry instead of being returned.
 */
#include "platform/linux/home_folder.h"

#include <cstdlib>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>

#include "platform/app_dir.h"

namespace {

std::string accountHome() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buf(size > 0 ? size_t(size) : 16384, '\0');
    struct passwd pw {};
    struct passwd* found = nullptr;
    // A user without an entry gives a zero result with found left null, so both are tested. pw_dir
    // points into buf, and the returned string copies it before buf goes.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found || !found->pw_dir)
        return "";
    return found->pw_dir;
}

} // namespace

bool usableHomeBase(const std::string& base) {
    return !base.empty() && base[0] == '/' && base.find_first_not_of('/') != std::string::npos &&
           !isSystemFolder(base + "/");
}

std::string userHome() {
    if (const char* h = std::getenv("HOME"); h && usableHomeBase(h))
        return h;
    if (std::string home = accountHome(); usableHomeBase(home))
        return home;
    throw std::runtime_error("No folder for the program's files: set HOME to a home folder outside the "
                             "system's folders");
}
