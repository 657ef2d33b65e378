#include <cerrno>
#include <dirent.h>
#include <sched.h>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/linux/file_text.h"
#include "platform/linux/linux_services.h"
#include "platform/linux/priority_map.h"

namespace {

bool hasRealtimePolicy(int pid) {
    int pol = sched_getscheduler(pid);
    return pol == SCHED_FIFO || pol == SCHED_RR;
}

class LinuxProcesses : public Processes {
public:
    explicit LinuxProcesses(std::string procRoot) : procRoot_(std::move(procRoot)) {}

    int32_t GetCurrentProcessId() override { return int32_t(getpid()); }

    uint32_t GetPriorityClass(int32_t pid) override {
        errno = 0;
        int nice = getpriority(PRIO_PROCESS, id_t(pid));
        if (nice == -1 && errno != 0)
            return 0;
        return priorityClassForNice(nice, hasRealtimePolicy(pid));
    }

    // On Linux a nice value belongs to a thread, so every thread of the process gets it.
    bool SetPriorityClass(int32_t pid, uint32_t cls) override {
        return setNice(pid, niceForPriorityClass(cls));
    }

    bool MayRaiseOwnPriority() override {
        errno = 0;
        int nice = getpriority(PRIO_PROCESS, 0);
        return lowestNiceAllowed() <= nice;
    }

    bool SetOwnPriorityClass(uint32_t cls) override {
        errno = 0;
        int current = getpriority(PRIO_PROCESS, 0);
        return setNice(getpid(), reachableNice(niceForPriorityClass(cls), current, lowestNiceAllowed()));
    }

private:
    bool setNice(int32_t pid, int nice) {
        bool any = false, all = true;
        std::string dir = procRoot_ + "/" + std::to_string(pid) + "/task";
        if (DIR* d = opendir(dir.c_str())) {
            while (dirent* e = readdir(d)) {
                char* end = nullptr;
                long tid = std::strtol(e->d_name, &end, 10);
                if (end == e->d_name || *end)
                    continue;
                bool ok = setpriority(PRIO_PROCESS, id_t(tid), nice) == 0;
                any = any || ok;
                all = all && ok;
            }
            closedir(d);
        } else {
            any = setpriority(PRIO_PROCESS, id_t(pid), nice) == 0;
        }
        return any && all;
    }

    // The lowest nice value this process may set: -20 with CAP_SYS_NICE, else what RLIMIT_NICE
    // allows (20 - limit).
    int lowestNiceAllowed() {
        if (auto status = readTextFile(procRoot_ + "/self/status")) {
            std::istringstream in(*status);
            std::string line;
            while (std::getline(in, line))
                if (line.rfind("CapEff:", 0) == 0) {
                    unsigned long long caps = std::strtoull(line.c_str() + 7, nullptr, 16);
                    if (caps & (1ull << 23)) // CAP_SYS_NICE
                        return -20;
                }
        }
        rlimit rl{};
        if (getrlimit(RLIMIT_NICE, &rl) != 0)
            return 20;
        if (rl.rlim_cur == RLIM_INFINITY || rl.rlim_cur >= 40)
            return -20;
        return 20 - int(rl.rlim_cur);
    }

    std::string procRoot_;
};

} // namespace

std::unique_ptr<Processes> makeLinuxProcesses(const std::string& procRoot) {
    return std::make_unique<LinuxProcesses>(procRoot);
}
