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

std::string chooseAppDir(const std::string& exePath) {
    std::string dir = exePath.substr(0, exePath.find_last_of('/') + 1);
    if (!dir.empty() && access(dir.c_str(), W_OK) == 0)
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
