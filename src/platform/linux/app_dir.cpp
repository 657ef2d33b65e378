#include "platform/app_dir.h"

#include <cstdlib>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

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
    return top == "usr" || top == "bin" || top == "sbin" || top == "opt" || top == "snap" ||
           top.rfind("lib", 0) == 0;
}

std::string chooseAppDir(const std::string& exePath) {
    std::string dir = exePath.substr(0, exePath.find_last_of('/') + 1);
    // access() says yes to root everywhere, so the system folders are ruled out by name.
    if (!dir.empty() && !isSystemFolder(dir) && access(dir.c_str(), W_OK) == 0)
        return dir;
    std::string base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/')
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = std::string(h) + "/.local/share";
    else
        return dir;
    std::string mine = base + "/velocitrone/";
    // Create each missing level; failures show later as files that cannot be written.
    for (size_t i = 1; i < mine.size(); ++i)
        if (mine[i] == '/')
            mkdir(mine.substr(0, i).c_str(), 0700);
    return mine;
}
