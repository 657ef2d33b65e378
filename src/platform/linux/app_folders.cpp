#include "platform/app_folders.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/app_dir.h"
#include "platform/linux/home_folder.h"

namespace {

// The marks of a copy not yet finished; the next move deletes such leftovers.
const std::string MovingSuffix = ".velocitrone-moving";

std::string xdgFolder(const char* variable, const std::string& underHome) {
    if (const char* x = std::getenv(variable); x && usableHomeBase(x))
        return std::string(x) + "/velocitrone/";
    return userHome() + "/" + underHome + "/velocitrone/";
}

void makeFolder(const std::string& dir) {
    for (size_t i = 1; i < dir.size(); ++i)
        if (dir[i] == '/')
            mkdir(dir.substr(0, i).c_str(), 0700);
}

std::vector<std::string> regularFiles(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (!d)
        return names;
    while (dirent* e = readdir(d)) {
        struct stat st {};
        const std::string name = e->d_name;
        if (lstat((dir + name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            names.push_back(name);
    }
    closedir(d);
    return names;
}

bool syncFolder(const std::string& dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

bool sameContent(const std::string& a, const std::string& b) {
    std::FILE* fa = std::fopen(a.c_str(), "rb");
    std::FILE* fb = fa ? std::fopen(b.c_str(), "rb") : nullptr;
    bool same = fa && fb;
    char ba[65536], bb[65536];
    while (same) {
        const size_t na = std::fread(ba, 1, sizeof ba, fa), nb = std::fread(bb, 1, sizeof bb, fb);
        same = na == nb && std::equal(ba, ba + na, bb);
        if (na == 0 || na < sizeof ba)
            break;
    }
    same = same && std::feof(fa) && std::feof(fb);
    if (fa)
        std::fclose(fa);
    if (fb)
        std::fclose(fb);
    return same;
}

// Copies from to to, flushed to the disk; false (and no file to) when it could not.
bool copyWhole(const std::string& from, const std::string& to) {
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = out >= 0;
    char buf[65536];
    while (ok) {
        ssize_t n = read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        for (ssize_t done = 0; ok && done < n;) {
            ssize_t w = write(out, buf + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            ok = w > 0;
            done += w > 0 ? w : 0;
        }
    }
    ok = ok && fsync(out) == 0;
    if (out >= 0)
        ok = close(out) == 0 && ok;
    close(in);
    if (!ok)
        unlink(to.c_str());
    return ok;
}

void moveOne(const std::string& from, const std::string& dir, const std::string& name) {
    const std::string to = dir + name;
    struct stat st {
    }, old{};
    if (lstat(to.c_str(), &st) == 0) {
        // The old folder may be one of the new ones (XDG_DATA_HOME set to XDG_CONFIG_HOME).
        if (lstat(from.c_str(), &old) == 0 && old.st_dev == st.st_dev && old.st_ino == st.st_ino)
            return;
        // An earlier move copied it and was stopped before it removed the old one; a file that
        // differs is the user's and stays where it is.
        if (S_ISREG(st.st_mode) && sameContent(from, to))
            unlink(from.c_str());
        return;
    }
    if (rename(from.c_str(), to.c_str()) == 0) {
        syncFolder(dir);
        return;
    }
    if (errno != EXDEV)
        return;
    const std::string part = to + MovingSuffix;
    if (!copyWhole(from, part))
        return;
    // The whole copy takes the name in one step; only then does the old file go.
    if (rename(part.c_str(), to.c_str()) != 0) {
        unlink(part.c_str());
        return;
    }
    if (syncFolder(dir))
        unlink(from.c_str());
}

} // namespace

AppFolders chooseAppFolders(const std::string& exePath) {
    AppFolders f;
    const std::string dir = exePath.substr(0, exePath.find_last_of('/') + 1);
    if (!dir.empty() && !isSystemFolder(dir) && access(dir.c_str(), W_OK) == 0) {
        f.config = f.cache = f.state = dir;
        return f;
    }
    f.config = xdgFolder("XDG_CONFIG_HOME", ".config");
    f.cache = xdgFolder("XDG_CACHE_HOME", ".cache");
    f.state = xdgFolder("XDG_STATE_HOME", ".local/state");
    f.oldDir = xdgFolder("XDG_DATA_HOME", ".local/share");
    for (const std::string* d : {&f.config, &f.cache, &f.state})
        makeFolder(*d);
    return f;
}

const std::string& folderOf(const AppFolders& folders, const std::string& fileName) {
    static const std::vector<std::string> config = {"settings.dat", "settings.dat.bad", "spwl.dat",
                                                    "apops.dat", "links.ini"};
    static const std::vector<std::string> cache = {"pldt.dat", "pld.dat", "speed_test.dat"};
    for (const std::string& n : config)
        if (fileName == n)
            return folders.config;
    for (const std::string& n : cache)
        if (fileName == n)
            return folders.cache;
    // The logs, the records of what the program switched off or removed, the optimizers' markers
    // and backups, and anything else an earlier version left.
    return folders.state;
}

void moveOldFiles(const AppFolders& folders) {
    if (folders.oldDir.empty())
        return;
    for (const std::string* d : {&folders.config, &folders.cache, &folders.state})
        for (const std::string& name : regularFiles(*d))
            if (name.size() > MovingSuffix.size() &&
                name.compare(name.size() - MovingSuffix.size(), MovingSuffix.size(), MovingSuffix) == 0)
                unlink((*d + name).c_str());
    for (const std::string& name : regularFiles(folders.oldDir))
        moveOne(folders.oldDir + name, folderOf(folders, name), name);
    rmdir(folders.oldDir.c_str()); // only when empty
}
