#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sched.h>
#include <set>
#include <sstream>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <unordered_map>

#include "platform/linux/file_text.h"
#include "platform/linux/linux_services.h"
#include "platform/linux/priority_map.h"
#include "platform/linux/proc_cgroup.h"
#include "platform/linux/proc_stat.h"
#include "text/exec_line.h"

namespace {

// The open-file limit the program was started with, given back to the programs it starts.
rlimit startedNoFile{};
bool startedNoFileKnown = false;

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
        // /proc hands out a small file whole: a read that left room was the last one, and
        // asking again would cost a system call per file.
        if (used < buf.size())
            break;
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
    if (startedNoFileKnown)
        setrlimit(RLIMIT_NOFILE, &startedNoFile);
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
    explicit LinuxProcesses(std::string procRoot) : procRoot_(std::move(procRoot)) {
        // Room to keep a file open per process (see readRuntime); programs this one starts get
        // the limit it was started with.
        rlimit rl{};
        if (getrlimit(RLIMIT_NOFILE, &rl) == 0) {
            startedNoFile = rl;
            startedNoFileKnown = true;
            rlim_t want = rl.rlim_max == RLIM_INFINITY ? 65536 : std::min<rlim_t>(rl.rlim_max, 65536);
            if (want > rl.rlim_cur) {
                rlimit raised{want, rl.rlim_max};
                if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
                    rl.rlim_cur = want;
            }
            maxHeldFiles_ = rl.rlim_cur > 1024 ? size_t(rl.rlim_cur - 1024) : 0;
        }
    }
    ~LinuxProcesses() override {
        for (auto& kv : names_)
            dropFile(kv.second);
        for (int fd : {procFd_, loadFd_})
            if (fd >= 0)
                ::close(fd);
    }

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
        refresh_.insert(pid); // the next snapshot shows the change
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

    // The process is opened first (a pidfd holds on to the process itself, whatever becomes of
    // its id), then its start time is read: a match means the pidfd is the process the snapshot
    // saw, since an id belongs to one living process at a time. The signal then goes through
    // the pidfd, so a process that ends meanwhile takes it with it and no newcomer is hit.
    bool TerminateIdentified(const ProcessIdentity& who) override {
        if (who.pid <= 0)
            return false;
        HeldProcess held(who.pid);
        if (!held.opened() || !startsAt(who))
            return false;
        if (held.fd >= 0)
            return sys_pidfd_send_signal(held.fd, SIGKILL) == 0;
        // A kernel without pidfds (before Linux 5.3): checked as closely as it allows.
        return kill(pid_t(who.pid), SIGKILL) == 0;
    }

    // A nice value is set by id (the system has no pidfd form of it), so the process is held and
    // checked before, and found still living after: only then were the ids it was given its own.
    bool SetPriorityClassIdentified(const ProcessIdentity& who, uint32_t cls) override {
        if (who.pid <= 0)
            return false;
        HeldProcess held(who.pid);
        if (!held.opened() || !startsAt(who))
            return false;
        refresh_.insert(who.pid);
        const bool set = setNice(who.pid, niceForPriorityClass(cls));
        return set && held.living() && startsAt(who);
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

    // One read of /proc/PID/stat per process, through a file kept open for it; cmdline only for a
    // process not seen before. /proc itself is listed only when a task may have started since
    // the last listing: the processes already known are read through their own files, which
    // also tells which of them have ended.
    bool Snapshot(std::vector<ProcessEntry>& out) override {
        ++generation_;
        // Kernel threads often outnumber programs and never become one, so a pid known to be a
        // kernel thread is not read again, except now and then: a pid could be reused between
        // two snapshots far apart, and seldom even between close ones (pid wrap-around). A pid
        // is reused only by a new task, so while the last pid given out stays where it was at
        // the last check there is nothing to check, and no listing is made for it.
        timespec now{};
        clock_gettime(CLOCK_BOOTTIME, &now);
        const std::optional<int64_t> lastPid = lastPidGivenOut();
        const bool farApart = now.tv_sec - lastScanSec_ > 2;
        const bool recheckKernelThreads =
            farApart || (generation_ % 16 == 0 && (!lastPid || lastPid != recheckedAtPid_));
        if (recheckKernelThreads)
            recheckedAtPid_ = lastPid;
        lastScanSec_ = now.tv_sec;
        const int32_t self = int32_t(getpid());
        size_t count = 0;
        const bool listing =
            recheckKernelThreads || unsettled_ || !lastPid || lastPid != listedAtPid_ || procFd_ < 0;
        unsettled_ = false;
        touched_ = 0;
        if (listing) {
            DIR* dir = opendir(procRoot_.c_str());
            if (!dir) {
                out.clear();
                return false;
            }
            if (procFd_ < 0)
                procFd_ = ::open(procRoot_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            listedAtPid_ = lastPid;
            const int dirFd = dirfd(dir);
            while (dirent* e = readdir(dir)) {
                int32_t pid = 0;
                if ((e->d_type != DT_DIR && e->d_type != DT_UNKNOWN) || !pidFromName(e->d_name, pid) ||
                    pid == self)
                    continue;
                visit(dirFd, pid, recheckKernelThreads, out, count);
            }
            closedir(dir);
        } else {
            // No task was made since the listing: the pids known then are all there can be. Their
            // list in order is made again only after a listing or once some have ended.
            if (knownStale_) {
                known_.clear();
                for (const auto& [pid, n] : names_)
                    if (!n.kernelThread)
                        known_.push_back(pid);
                std::sort(known_.begin(), known_.end());
                knownStale_ = false;
            }
            for (int32_t pid : known_)
                visit(procFd_, pid, false, out, count);
        }
        if (pendingStatFd_ >= 0) {
            ::close(pendingStatFd_);
            pendingStatFd_ = -1;
        }
        refresh_.clear();
        out.resize(count);
        // /proc lists pids in ascending order; other trees (and pid wrap-around) may not.
        auto byPid = [](const ProcessEntry& a, const ProcessEntry& b) { return a.pid < b.pid; };
        if (!std::is_sorted(out.begin(), out.end(), byPid))
            std::sort(out.begin(), out.end(), byPid);
        // Forget processes that have gone, so a reused pid is named afresh. Without a listing the
        // kernel threads were not looked at and stay; when every known process was seen again
        // there is nothing to forget.
        gone_.clear();
        if (listing)
            knownStale_ = true;
        const bool allSeen = !listing && touched_ == known_.size();
        for (auto it = names_.begin(); !allSeen && it != names_.end();) {
            if (it->second.generation == generation_ || (!listing && it->second.kernelThread)) {
                ++it;
                continue;
            }
            knownStale_ = true;
            if (!it->second.kernelThread)
                gone_.push_back(it->first);
            dropFile(it->second);
            it = names_.erase(it);
        }
        // The children of an ended process have a new parent, though they may not have run.
        if (!gone_.empty()) {
            std::sort(gone_.begin(), gone_.end());
            for (const auto& [pid, n] : names_)
                if (n.figures && std::binary_search(gone_.begin(), gone_.end(), n.parentPid))
                    refresh_.insert(pid);
        }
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

    int32_t GetOwnParentProcessId() override { return int32_t(getppid()); }
    bool RunsAsAdministrator() override { return geteuid() == 0; }

    ServicePlace GetServicePlace(int32_t pid) override {
        if (pid <= 0)
            return ServicePlace::Unknown;
        std::optional<std::string> text = readTextFile(procRoot_ + "/" + std::to_string(pid) + "/cgroup");
        return text ? servicePlaceOfCgroup(*text) : ServicePlace::Unknown;
    }

    int GetProcessorCount() override {
        long n = sysconf(_SC_NPROCESSORS_ONLN);
        return n > 0 ? int(n) : 1;
    }

private:
    static int sys_pidfd_open(int32_t pid) {
#ifdef SYS_pidfd_open
        return int(syscall(SYS_pidfd_open, pid_t(pid), 0u));
#else
        errno = ENOSYS;
        return -1;
#endif
    }
    static int sys_pidfd_send_signal(int fd, int sig) {
#ifdef SYS_pidfd_send_signal
        return int(syscall(SYS_pidfd_send_signal, fd, sig, nullptr, 0u));
#else
        errno = ENOSYS;
        return -1;
#endif
    }

    // A process opened as a pidfd for the length of one action. Where the kernel has no pidfds
    // fd stays -1 and the action falls back to the id alone.
    struct HeldProcess {
        explicit HeldProcess(int32_t pid) : fd(sys_pidfd_open(pid)), noPidfds(fd < 0 && errno == ENOSYS) {}
        ~HeldProcess() {
            if (fd >= 0)
                ::close(fd);
        }
        HeldProcess(const HeldProcess&) = delete;
        HeldProcess& operator=(const HeldProcess&) = delete;
        bool opened() const { return fd >= 0 || noPidfds; }
        // A pidfd turns readable when its process ends.
        bool living() const {
            if (fd < 0)
                return true;
            pollfd p{fd, POLLIN, 0};
            return ::poll(&p, 1, 0) == 0;
        }
        int fd;
        bool noPidfds;
    };

    // Whether the process now holding who.pid started when the snapshot said, to the clock tick.
    bool startsAt(const ProcessIdentity& who) {
        std::string text;
        char path[32];
        std::snprintf(path, sizeof path, "/%d/stat", int(who.pid));
        const int fd = ::open((procRoot_ + path).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool read = preadWhole(fd, text);
        ::close(fd);
        if (!read)
            return false;
        const std::optional<ProcessStat> st = parseProcessStat(text);
        // Computed as the snapshot computes it, so the same tick gives the same number.
        return st && st->state != 'Z' && st->state != 'X' &&
               double(st->starttime) / ticksPerSec_ == who.startSecsSinceBoot;
    }

    // Reads the process pid (a folder under dirFd) into out, or passes it over.
    void visit(int dirFd, int32_t pid, bool recheckKernelThreads, std::vector<ProcessEntry>& out,
               size_t& count) {
        auto known = names_.find(pid);
        if (!recheckKernelThreads && known != names_.end() && known->second.kernelThread) {
            touch(known->second);
            return;
        }
        // A single-threaded process whose main thread has not run since stat was last read
        // has the same figures: one read of the much cheaper schedstat tells. Only what others
        // can change without it running is read again: its parent when the parent has ended
        // (at the next snapshot), and now and then its nice and memory, spread over the
        // snapshots.
        uint64_t runtime = 0;
        bool haveRuntime = false;
        if (known != names_.end() && known->second.figures && known->second.threadCount == 1) {
            NameEntry& n = known->second;
            haveRuntime = readRuntime(dirFd, pid, n, runtime);
            bool due = (generation_ + uint64_t(pid)) % kStatRefresh == 0 || refresh_.count(pid);
            if (haveRuntime && runtime == n.runtimeNs && !due && !n.exeFile.empty()) {
                touch(n);
                emit(out, count, pid, n);
                return;
            }
        }
        if (!readStat(dirFd, pid, known != names_.end() ? &known->second : nullptr))
            return; // ended
        std::optional<ProcessStat> st = parseProcessStat(buf_);
        if (st && (st->flags & kKernelThreadFlag)) {
            if (known != names_.end())
                dropFile(known->second);
            NameEntry& kernel = names_[pid];
            kernel = NameEntry{st->starttime, {}, {}, 0, true};
            touch(kernel);
            return;
        }
        // Exited processes not yet reaped (zombies) have no program left to name.
        if (!st || st->state == 'Z' || st->state == 'X') {
            unsettled_ = unsettled_ || !st;
            return;
        }
        NameEntry* name = nameOf(dirFd, pid, *st);
        if (!name || name->exeFile.empty()) {
            // Perhaps in the middle of exec: looked at again at the next listing, which is then due.
            unsettled_ = true;
            return;
        }
        // The stat file opened for this reading stays open for the next ones.
        if (pendingStatFd_ >= 0) {
            if (name->statFd < 0) {
                name->statFd = pendingStatFd_;
                ++heldFiles_;
            } else {
                ::close(pendingStatFd_);
            }
            pendingStatFd_ = -1;
        }
        name->figures = true;
        name->basePriority = basePriorityForNice(st->nice, isRealtimePolicy(int(st->policy)));
        name->threadCount = st->numThreads;
        name->cpuTicks = st->utime + st->stime;
        name->residentBytes = st->rss > 0 ? uint64_t(st->rss) * pageSize_ : 0;
        name->parentPid = st->ppid;
        // The run time read before stat: had the process run in between, the next snapshot
        // sees a change and reads stat again.
        name->runtimeNs = haveRuntime ? runtime : ~uint64_t(0);
        name->statGeneration = generation_;
        emit(out, count, pid, *name);
    }

    // The last pid the kernel gave out (the last field of /proc/loadavg), read through a file
    // kept open: while it stays the same, no process or thread has started. None when unknown.
    std::optional<int64_t> lastPidGivenOut() {
        if (loadFd_ < 0)
            loadFd_ = ::open((procRoot_ + "/loadavg").c_str(), O_RDONLY | O_CLOEXEC);
        char text[128];
        const ssize_t n = loadFd_ >= 0 ? ::pread(loadFd_, text, sizeof text - 1, 0) : -1;
        if (n <= 0)
            return std::nullopt;
        std::string_view line(text, size_t(n));
        while (!line.empty() && (line.back() == '\n' || line.back() == ' '))
            line.remove_suffix(1);
        const size_t space = line.rfind(' ');
        if (space == std::string_view::npos)
            return std::nullopt;
        int64_t pid = 0;
        const char* first = line.data() + space + 1;
        auto [end, ec] = std::from_chars(first, line.data() + line.size(), pid);
        if (ec != std::errc() || end != line.data() + line.size())
            return std::nullopt;
        return pid;
    }

    // The name of a process as first seen. A new start time means the pid was reused; a new
    // comm means the process ran another program (exec) since: either way cmdline is read again.
    struct NameEntry {
        uint64_t starttime = 0;
        std::string comm;
        std::string exeFile; // empty: not listed (no command line, as a kernel thread has)
        uint64_t generation = 0;
        bool kernelThread = false;
        // The figures of the last read of stat, kept for a quiet process (see Snapshot).
        bool figures = false;
        int32_t basePriority = 8;
        int32_t threadCount = 0;
        uint64_t cpuTicks = 0;
        uint64_t residentBytes = 0;
        uint64_t runtimeNs = 0; // the main thread's run time (schedstat) when stat was read
        uint64_t statGeneration = 0;
        int32_t parentPid = 0;
        int64_t uid = -1;
        int schedFd = -1; // schedstat, kept open while the process lives
        int statFd = -1;  // stat, likewise
    };

    // The process's stat into buf_: through the file kept open for it, else a newly opened one,
    // which is kept (pendingStatFd_) should the process be listed. A kept file that fails belongs
    // to a process that ended, perhaps with its pid taken by a new one: it is let go and the pid's
    // file opened afresh. False when the process is gone.
    bool readStat(int dirFd, int32_t pid, NameEntry* known) {
        if (pendingStatFd_ >= 0) {
            ::close(pendingStatFd_);
            pendingStatFd_ = -1;
        }
        if (known && known->statFd >= 0) {
            if (preadWhole(known->statFd, buf_))
                return true;
            ::close(known->statFd);
            known->statFd = -1;
            --heldFiles_;
        }
        char path[32];
        std::snprintf(path, sizeof path, "%d/stat", int(pid));
        const int fd = ::openat(dirFd, path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        if (!preadWhole(fd, buf_)) {
            ::close(fd);
            return false;
        }
        if (heldFiles_ < maxHeldFiles_)
            pendingStatFd_ = fd;
        else
            ::close(fd);
        return true;
    }

    // A small /proc file read whole from its start, as it is now, into buf.
    static bool preadWhole(int fd, std::string& buf) {
        if (buf.size() < 1024)
            buf.resize(1024);
        size_t used = 0;
        for (;;) {
            if (used == buf.size())
                buf.resize(buf.size() * 2);
            const ssize_t n = ::pread(fd, buf.data() + used, buf.size() - used, off_t(used));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            used += size_t(n);
            // The file comes whole in one read when it fits: a read that left room was the last.
            if (n == 0 || used < buf.size())
                break;
        }
        buf.resize(used);
        return used > 0;
    }

    // The main thread's run time from schedstat, through a file kept open for the process:
    // opening a /proc file costs more than reading it. A process that ended gives false.
    bool readRuntime(int dirFd, int32_t pid, NameEntry& n, uint64_t& runtime) {
        if (n.schedFd < 0 && heldFiles_ < maxHeldFiles_) {
            char path[32];
            std::snprintf(path, sizeof path, "%d/schedstat", int(pid));
            n.schedFd = ::openat(dirFd, path, O_RDONLY | O_CLOEXEC);
            heldFiles_ += n.schedFd >= 0 ? 1 : 0;
        }
        char text[96];
        ssize_t got = -1;
        if (n.schedFd >= 0) {
            got = ::pread(n.schedFd, text, sizeof text - 1, 0);
            if (got < 0) // the process ended (or the pid's old process did): let go of the file
                dropFile(n);
        } else {
            char path[32];
            std::snprintf(path, sizeof path, "%d/schedstat", int(pid));
            int fd = ::openat(dirFd, path, O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                got = ::read(fd, text, sizeof text - 1);
                ::close(fd);
            }
        }
        return got > 0 && parseSchedRuntime(std::string_view(text, size_t(got)), runtime);
    }

    // Notes the entry as seen by this snapshot, counting each once.
    void touch(NameEntry& n) {
        if (n.generation != generation_) {
            n.generation = generation_;
            ++touched_;
        }
    }

    void dropFile(NameEntry& n) {
        for (int* fd : {&n.schedFd, &n.statFd})
            if (*fd >= 0) {
                ::close(*fd);
                *fd = -1;
                --heldFiles_;
            }
    }

    void emit(std::vector<ProcessEntry>& out, size_t& count, int32_t pid, const NameEntry& n) const {
        if (count == out.size())
            out.emplace_back();
        ProcessEntry& p = out[count++];
        p.pid = pid;
        p.exeFile = n.exeFile;
        p.basePriority = n.basePriority;
        p.threadCount = n.threadCount;
        p.cpuTimeSec = double(n.cpuTicks) / ticksPerSec_;
        p.startSecsSinceBoot = double(n.starttime) / ticksPerSec_;
        p.residentBytes = n.residentBytes;
        p.parentPid = n.parentPid;
        p.uid = n.uid;
    }

    // nullptr when cmdline cannot be read (the process ended during the scan); not remembered,
    // so it is read again if the process is still there next time.
    NameEntry* nameOf(int dirFd, int32_t pid, const ProcessStat& st) {
        auto it = names_.find(pid);
        if (it == names_.end() || it->second.kernelThread || it->second.starttime != st.starttime ||
            it->second.comm != st.comm) {
            char path[32];
            std::snprintf(path, sizeof path, "%d/cmdline", int(pid));
            // An empty command line is not remembered: a program in the middle of exec shows
            // one for a moment, and would otherwise stay unlisted for good.
            if (!readInto(dirFd, path, cmdline_) || cmdline_.empty())
                return nullptr;
            it = names_.try_emplace(pid).first;
            it->second.starttime = st.starttime;
            it->second.comm = st.comm;
            it->second.exeFile = exeNameFromCmdline(cmdline_, st.comm);
            it->second.kernelThread = false;
            // The owner, read with the name: a process keeps its account (a rare setuid aside).
            struct stat owner {};
            char dirName[16];
            std::snprintf(dirName, sizeof dirName, "%d", int(pid));
            it->second.uid = ::fstatat(dirFd, dirName, &owner, 0) == 0 ? int64_t(owner.st_uid) : -1;
        }
        touch(it->second);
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
    size_t heldFiles_ = 0;
    size_t maxHeldFiles_ = 0; // set from the open-file limit
    // Processes whose priority this program changed: their stat is read at the next snapshot.
    std::set<int32_t> refresh_;
    // A quiet process's stat is read at least every this many snapshots (16 s at the window's
    // cycle): its nice and memory change seldom while it does not run, and its stat costs more
    // to read than its schedstat.
    static constexpr uint64_t kStatRefresh = 32;
    uint64_t generation_ = 0;
    int64_t lastScanSec_ = 0;
    std::string buf_, cmdline_;          // reused by every snapshot
    int pendingStatFd_ = -1;             // the stat file just opened, until its process is listed
    int procFd_ = -1;                    // the process folder, for reading known processes without a listing
    int loadFd_ = -1;                    // /proc/loadavg
    std::optional<int64_t> listedAtPid_; // the last pid given out when /proc was last listed
    std::optional<int64_t> recheckedAtPid_; // likewise when the kernel threads were last checked
    bool unsettled_ = false;                // a process of the last reading could not be named yet
    std::vector<int32_t> known_;            // the known processes' pids in order, kernel threads left out
    bool knownStale_ = true;                // known_ is to be made again from names_
    size_t touched_ = 0;                    // the entries of names_ this snapshot has seen
    std::vector<int32_t> gone_;             // the processes the last snapshot found ended
    double bootTime_ = 0;
};

} // namespace

std::unique_ptr<Processes> makeLinuxProcesses(const std::string& procRoot) {
    return std::make_unique<LinuxProcesses>(procRoot);
}
