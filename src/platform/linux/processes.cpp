#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <unordered_map>

#include "platform/linux/exec_line.h"
#include "platform/linux/file_text.h"
#include "platform/linux/linux_services.h"
#include "platform/linux/priority_map.h"
#include "platform/linux/proc_stat.h"

namespace {

bool isRealtimePolicy(int policy) {
    return policy == SCHED_FIFO || policy == SCHED_RR;
}

bool hasRealtimePolicy(int pid) {
    return isRealtimePolicy(sched_getscheduler(pid));
}

// Reads the file `name` under the folder dirFd into buf, reusing buf's storage. False when the
// file cannot be opened or read (the process ended).
bool readInto(int dirFd, const char* name, std::string& buf) {
    int fd = ::openat(dirFd, name, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (buf.size() < 512)
        buf.resize(512);
    size_t used = 0;
    for (;;) {
        if (used == buf.size())
            buf.resize(buf.size() * 2);
        ssize_t n = ::read(fd, buf.data() + used, buf.size() - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        used += size_t(n);
    }
    ::close(fd);
    buf.resize(used);
    return true;
}

// The part of starting a program that runs in the new process, so only calls that are safe
// between fork and exec. Its own session keeps it out of this program's terminal and process
// group; the middle process ends at once so the program is never this one's child and never
// left a zombie. An exec failure's errno goes back through the pipe, which exec closes.
[[noreturn]] void startDetached(char* const* argv, int errFd) {
    setsid();
    const pid_t grandchild = fork();
    if (grandchild != 0)
        _exit(grandchild < 0 ? 1 : 0);
    // Signals this program blocks or ignores (SIGPIPE, say) are not the new program's business.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig = 1; sig < NSIG; ++sig)
        signal(sig, SIG_DFL);
    const int in = open("/dev/null", O_RDONLY);
    if (in >= 0 && in != STDIN_FILENO) {
        dup2(in, STDIN_FILENO);
        close(in);
    }
#ifdef SYS_close_range
    // This program's files and sockets stay its own (the flag form needs Linux 5.11; older
    // kernels refuse it and the files merely stay open).
    syscall(SYS_close_range, 3u, ~0u, 4u /* CLOSE_RANGE_CLOEXEC */);
#endif
    execvp(argv[0], argv);
    const int err = errno;
    ssize_t ignored = write(errFd, &err, sizeof err);
    (void)ignored;
    _exit(127);
}

// A pid folder's name: digits only, no leading zero, in range.
bool pidFromName(const char* name, int32_t& pid) {
    const char* end = name + std::char_traits<char>::length(name);
    if (name == end || *name < '1' || *name > '9')
        return false;
    auto [p, ec] = std::from_chars(name, end, pid);
    return ec == std::errc() && p == end;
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

    bool TerminateProcess(int32_t pid) override {
        // kill() reads 0 and negative pids as whole process groups, or everyone.
        return pid > 0 && kill(pid_t(pid), SIGKILL) == 0;
    }

    bool StartCommandLine(const std::string& commandLine) override {
        std::vector<std::string> args = splitExecLine(commandLine);
        if (args.empty())
            return false;
        // Everything that allocates happens before the fork.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int pipeFds[2];
        if (pipe2(pipeFds, O_CLOEXEC) != 0)
            return false;
        const pid_t child = fork();
        if (child == 0)
            startDetached(argv.data(), pipeFds[1]);
        close(pipeFds[1]);
        if (child < 0) {
            close(pipeFds[0]);
            return false;
        }
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        // The pipe closes without a word when exec succeeded, or when the program's own
        // process could not be made.
        int err = 0;
        ssize_t n;
        while ((n = read(pipeFds[0], &err, sizeof err)) < 0 && errno == EINTR) {
        }
        close(pipeFds[0]);
        const bool middleOk = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        return middleOk && n == 0;
    }

    // One read of /proc/PID/stat per process; cmdline only for a process not seen before.
    bool Snapshot(std::vector<ProcessEntry>& out) override {
        DIR* dir = opendir(procRoot_.c_str());
        if (!dir) {
            out.clear();
            return false;
        }
        const int dirFd = dirfd(dir);
        const int32_t self = int32_t(getpid());
        ++generation_;
        // Kernel threads often outnumber programs and never become one, so a pid known to be a
        // kernel thread is not read again, except now and then: a pid could be reused between
        // two snapshots far apart, and seldom even between close ones (pid wrap-around).
        timespec now{};
        clock_gettime(CLOCK_BOOTTIME, &now);
        const bool recheckKernelThreads = generation_ % 16 == 0 || now.tv_sec - lastScanSec_ > 2;
        lastScanSec_ = now.tv_sec;
        size_t count = 0;
        char path[32];
        while (dirent* e = readdir(dir)) {
            int32_t pid = 0;
            if ((e->d_type != DT_DIR && e->d_type != DT_UNKNOWN) || !pidFromName(e->d_name, pid) ||
                pid == self)
                continue;
            if (!recheckKernelThreads) {
                auto known = names_.find(pid);
                if (known != names_.end() && known->second.kernelThread) {
                    known->second.generation = generation_;
                    continue;
                }
            }
            std::snprintf(path, sizeof path, "%d/stat", int(pid));
            if (!readInto(dirFd, path, buf_))
                continue;
            std::optional<ProcStat> st = parseProcStat(buf_);
            if (st && (st->flags & kKernelThreadFlag)) {
                names_[pid] = NameEntry{st->starttime, {}, {}, generation_, true};
                continue;
            }
            // Exited processes not yet reaped (zombies) have no program left to name.
            if (!st || st->state == 'Z' || st->state == 'X')
                continue;
            const NameEntry* name = nameOf(dirFd, pid, *st);
            if (!name || name->exeFile.empty())
                continue;
            if (count == out.size())
                out.emplace_back();
            ProcessEntry& p = out[count++];
            p.pid = pid;
            p.exeFile = name->exeFile;
            p.basePriority = basePriorityForNice(st->nice, isRealtimePolicy(int(st->policy)));
            p.threadCount = st->numThreads;
            p.cpuTimeSec = double(st->utime + st->stime) / ticksPerSec_;
            p.startSecsSinceBoot = double(st->starttime) / ticksPerSec_;
            p.residentBytes = st->rss > 0 ? uint64_t(st->rss) * pageSize_ : 0;
        }
        closedir(dir);
        out.resize(count);
        // /proc lists pids in ascending order; other trees (and pid wrap-around) may not.
        auto byPid = [](const ProcessEntry& a, const ProcessEntry& b) { return a.pid < b.pid; };
        if (!std::is_sorted(out.begin(), out.end(), byPid))
            std::sort(out.begin(), out.end(), byPid);
        // Forget processes that have gone, so a reused pid is named afresh.
        std::erase_if(names_, [&](const auto& kv) { return kv.second.generation != generation_; });
        return true;
    }

    double BootTimeSecsSinceEpoch() override {
        // Read once: a process keeps the start time it had, even when the clock is set later.
        if (bootTime_ == 0)
            if (auto text = readTextFile(procRoot_ + "/stat"))
                bootTime_ = double(parseBootTime(*text).value_or(0));
        return bootTime_;
    }

    std::string GetComputerName() override {
        char name[256] = {};
        if (gethostname(name, sizeof name - 1) != 0)
            return {};
        return name;
    }

    int GetProcessorCount() override {
        long n = sysconf(_SC_NPROCESSORS_ONLN);
        return n > 0 ? int(n) : 1;
    }

private:
    // The name of a process as first seen. A new start time means the pid was reused; a new
    // comm means the process ran another program (exec) since: either way cmdline is read again.
    struct NameEntry {
        uint64_t starttime = 0;
        std::string comm;
        std::string exeFile; // empty: not listed (no command line, as a kernel thread has)
        uint64_t generation = 0;
        bool kernelThread = false;
    };

    // nullptr when cmdline cannot be read (the process ended during the scan); not remembered,
    // so it is read again if the process is still there next time.
    const NameEntry* nameOf(int dirFd, int32_t pid, const ProcStat& st) {
        auto it = names_.find(pid);
        if (it == names_.end() || it->second.kernelThread || it->second.starttime != st.starttime ||
            it->second.comm != st.comm) {
            char path[32];
            std::snprintf(path, sizeof path, "%d/cmdline", int(pid));
            if (!readInto(dirFd, path, cmdline_))
                return nullptr;
            it = names_.try_emplace(pid).first;
            it->second.starttime = st.starttime;
            it->second.comm = st.comm;
            it->second.exeFile = cmdline_.empty() ? std::string() : exeNameFromCmdline(cmdline_, st.comm);
            it->second.kernelThread = false;
        }
        it->second.generation = generation_;
        return &it->second;
    }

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
    const double ticksPerSec_ = double(sysconf(_SC_CLK_TCK) > 0 ? sysconf(_SC_CLK_TCK) : 100);
    const uint64_t pageSize_ = uint64_t(sysconf(_SC_PAGESIZE) > 0 ? sysconf(_SC_PAGESIZE) : 4096);
    std::unordered_map<int32_t, NameEntry> names_;
    uint64_t generation_ = 0;
    int64_t lastScanSec_ = 0;
    std::string buf_, cmdline_; // reused by every snapshot
    double bootTime_ = 0;
};

} // namespace

std::unique_ptr<Processes> makeLinuxProcesses(const std::string& procRoot) {
    return std::make_unique<LinuxProcesses>(procRoot);
}
