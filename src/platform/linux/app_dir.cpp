#include "platform/app_dir.h"

#include <cstdlib>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/home_folder.h"

std::string executablePath() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

bool isSystemFolder(const std::string& dir) {
    if (dir.empty() || dir[0] != '/')
        return false;
    size_t end = dir.find('/', 1);
    std::string top = dir.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    return top == "usr" || top == "bin" || top == "sbin" || top == "opt" || top == "snap" || top == "etc" ||
           top == "boot" || top == "dev" || top == "proc" || top == "sys" || top.rfind("lib", 0) == 0;
}

std::string chooseAppDir(const std::string& exePath) {
    std::string dir = exePath.substr(0, exePath.find_last_of('/') + 1);
    // access() says yes to root everywhere, so the system folders are ruled out by name.
    if (!dir.empty() && !isSystemFolder(dir) && access(dir.c_str(), W_OK) == 0)
        return dir;
    std::string base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && usableHomeBase(x))
        base = x;
    else
        base = userHome() + "/.local/share";
    std::string mine = base + "/velocitrone/";
    // Create each missing level; failures show later as files that cannot be written.
    for (size_t i = 1; i < mine.size(); ++i)
        if (mine[i] == '/')
            mkdir(mine.substr(0, i).c_str(), 0700);
    return mine;
}

std::string findDeliveredFile(const std::string& exePath, const std::string& name) {
    size_t slash = exePath.find_last_of('/');
    if (name.empty() || slash == std::string::npos)
        return "";
    std::string dir = exePath.substr(0, slash + 1);
    // The parent folder by name, so the path printed for an installed copy reads
    // /usr/share/velocitrone/...; "." and ".." cannot be shortened that way.
    std::string parent = dir + "../";
    if (dir == "/") {
        parent = "/";
    } else {
        size_t cut = dir.find_last_of('/', dir.size() - 2);
        std::string last = dir.substr(cut == std::string::npos ? 0 : cut + 1);
        if (last != "./" && last != "../")
            parent = dir.substr(0, cut == std::string::npos ? 0 : cut + 1);
    }
    // A build tree delivers its files in data/ beside the executable, an installation in
    // share/velocitrone/ beside the executable's folder.
    for (const std::string& candidate :
         {dir + name, dir + "data/" + name, parent + "share/velocitrone/" + name}) {
        struct stat st {};
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            return candidate;
    }
    return "";
}

std::string findDeliveredFile(const std::string& name) {
    return findDeliveredFile(executablePath(), name);
}
