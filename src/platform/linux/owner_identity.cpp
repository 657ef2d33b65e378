#include "platform/linux/owner_identity.h"

#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The thread's own group list: the C library's setgroups changes every thread's, the system
// call only the caller's.
bool setThreadGroups(const std::vector<gid_t>& groups) {
    return ::syscall(SYS_setgroups, groups.size(), groups.empty() ? nullptr : groups.data()) == 0;
}

struct Account {
    gid_t gid;
    std::vector<gid_t> groups;
};

// The user's group and groups from the password and group databases.
Account accountOf(uid_t uid, gid_t folderGid) {
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &pw, buf.data(), buf.size(), &found) != 0 || !found || !pw.pw_name)
        return {folderGid, {folderGid}};
    Account a{pw.pw_gid, {}};
    int n = 32;
    for (int tries = 0; tries < 4; ++tries) {
        a.groups.assign(size_t(n), 0);
        int want = n;
        if (::getgrouplist(pw.pw_name, pw.pw_gid, a.groups.data(), &want) >= 0) {
            a.groups.resize(size_t(want));
            return a;
        }
        n = want > n ? want : n * 2;
    }
    return {pw.pw_gid, {pw.pw_gid}};
}

// The nearest existing folder (or link) of path's way up that belongs to a user other than root.
bool userFolder(const std::string& path, struct stat& st) {
    std::string p = path;
    while (!p.empty()) {
        size_t slash = p.find_last_of('/');
        if (slash == std::string::npos)
            p = ".";
        else
            p = slash == 0 ? "/" : p.substr(0, slash);
        if (::lstat(p.c_str(), &st) == 0 && st.st_uid != 0)
            return true;
        if (p == "/" || p == ".")
            break;
    }
    return false;
}

} // namespace

long folderOwnerOf(const std::string& path) {
    struct stat st {};
    return userFolder(path, st) ? long(st.st_uid) : -1;
}

OwnerIdentity::OwnerIdentity(const std::string& path) {
    if (::geteuid() != 0)
        return;
    struct stat st {};
    if (!userFolder(path, st))
        return;
    const uid_t uid = st.st_uid;
    // A user without an account entry has the group of the folder alone.
    const gid_t folderGid = st.st_gid;
    Account account = accountOf(uid, folderGid);
    int n = ::getgroups(0, nullptr);
    groups_.assign(size_t(n > 0 ? n : 0), 0);
    if (n > 0 && ::getgroups(n, groups_.data()) != n)
        throw std::runtime_error("Cannot read the program's groups.");
    gid_ = ::getegid();
    taken_ = true;
    // Groups first: while the file-system user is root's, the group changes need no other right.
    bool ok = setThreadGroups(account.groups);
    ::setfsgid(account.gid);
    ok = ok && ::setfsgid(gid_t(-1)) == int(account.gid);
    ::setfsuid(uid);
    ok = ok && ::setfsuid(uid_t(-1)) == int(uid);
    if (!ok) {
        restore();
        throw std::runtime_error("Cannot act as the user " + std::to_string(uid) + " in " + path + ".");
    }
}

OwnerIdentity::~OwnerIdentity() {
    restore();
}

void OwnerIdentity::restore() {
    if (!taken_)
        return;
    int err = errno; // the caller's reason for a failure outlives the way back
    ::setfsuid(0);
    ::setfsgid(gid_);
    (void)setThreadGroups(groups_);
    taken_ = false;
    errno = err;
}
