#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/linux/linux_services.h"
#include "platform/linux/proc_stat.h"
#include "support/fixture_tree.h"

namespace {

// The values a fake /proc/PID/stat line carries; the other fields hold plausible numbers.
struct FakeStat {
    int pid = 100;
    std::string comm = "foo";
    char state = 'S';
    uint32_t flags = 0x400000;
    uint64_t utime = 0, stime = 0;
    int nice = 0;
    int threads = 1;
    uint64_t start = 1000;
    int64_t rss = 0;
    int policy = 0;
    int ppid = 1;
};

std::string statLine(const FakeStat& f) {
    return std::to_string(f.pid) + " (" + f.comm + ") " + f.state + " " + std::to_string(f.ppid) + " " +
           std::to_string(f.pid) + " " + std::to_string(f.pid) + " 0 -1 " + std::to_string(f.flags) +
           " 100 0 0 0 " + std::to_string(f.utime) + " " + std::to_string(f.stime) + " 0 0 20 " +
           std::to_string(f.nice) + " " + std::to_string(f.threads) + " 0 " + std::to_string(f.start) +
           " 1000000 " + std::to_string(f.rss) + " 18446744073709551615 1 1 0 0 0 0 0 0 0 0 0 0 17 0 0 " +
           std::to_string(f.policy) + " 0 0 0 0 0 0 0 0 0 0 0\n";
}

std::string cut(const std::string& s, size_t fields) {
    size_t pos = 0;
    for (size_t i = 0; i < fields && pos != std::string::npos; ++i)
        pos = s.find(' ', pos + 1);
    return s.substr(0, pos);
}

std::string findName(const std::vector<std::pair<int, std::string>>& names, int pid) {
    for (const auto& [p, name] : names)
        if (p == pid)
            return name;
    return {};
}

} // namespace

TEST(ProcessStat, ParsesLinesAndRejectsBrokenOnes) {
    const std::string real =
        "14063 (cat) R 14059 14059 12922 0 -1 4194304 99 0 0 0 7 3 0 0 20 0 1 0 199599 "
        "3133440 411 18446744073709551615 93919898550272 93919898570153 140731852422448 0 "
        "0 0 0 0 0 0 0 0 17 0 0 0 0 0 0 93919898586160 93919898587776 93920867586048 "
        "140731852425662 140731852425682 140731852425682 140731852427243 0\n";
    FakeStat odd;
    odd.comm = "(a) b)";
    odd.nice = -5;
    odd.threads = 12;
    odd.policy = 1;
    odd.state = 'D';
    FakeStat spaced;
    spaced.comm = "Web Content";
    FakeStat newline;
    newline.comm = "a\nb";
    const std::string full = statLine(FakeStat{});
    struct Case {
        std::string text;
        bool ok;
        std::string comm = {};
        char state = 0;
        int nice = 0, threads = 0, policy = 0;
    } cases[] = {
        {real, true, "cat", 'R', 0, 1, 0},
        {statLine(odd), true, "(a) b)", 'D', -5, 12, 1},
        {statLine(spaced), true, "Web Content", 'S', 0, 1, 0},
        {statLine(newline), true, "a\nb", 'S', 0, 1, 0},
        {"100 () S" + full.substr(full.find(')') + 3), true, "", 'S', 0, 1, 0},
        {cut(full, 41), true, "foo", 'S', 0, 1, 0}, // ends right after the policy, no line end
        {cut(full, 40), false},                     // policy missing
        {cut(full, 22), false},
        {cut(full, 3), false},
        {"", false},
        {"123", false},
        {"123 (bash", false},
        {"123 (bash)", false},
        {"123 (bash) S", false},
        {"(bash) S" + full.substr(full.find(')') + 3), false},     // no pid
        {"abc (bash) S" + full.substr(full.find(')') + 3), false}, // pid not a number
        {"-5 (bash) S" + full.substr(full.find(')') + 3), false},
        {"100 (bash) SS" + full.substr(full.find(')') + 3), false}, // state longer than a letter
        {"100 )bash( S" + full.substr(full.find(')') + 3), false},
        {"100 (bash) S 1 x" + full.substr(full.find(')') + 5), false},
        {"\x01\x02 garbage ))((", false},
    };
    for (const Case& c : cases) {
        std::optional<ProcessStat> st = parseProcessStat(c.text);
        ASSERT_EQ(st.has_value(), c.ok) << c.text;
        if (!st)
            continue;
        EXPECT_EQ(st->comm, c.comm) << c.text;
        EXPECT_EQ(st->state, c.state) << c.text;
        EXPECT_EQ(st->nice, c.nice) << c.text;
        EXPECT_EQ(st->numThreads, c.threads) << c.text;
        EXPECT_EQ(st->policy, uint32_t(c.policy)) << c.text;
    }
    std::optional<ProcessStat> st = parseProcessStat(real);
    ASSERT_TRUE(st);
    EXPECT_EQ(st->pid, 14063);
    EXPECT_EQ(st->flags, 4194304u);
    EXPECT_EQ(st->utime, 7u);
    EXPECT_EQ(st->stime, 3u);
    EXPECT_EQ(st->starttime, 199599u);
    EXPECT_EQ(st->rss, 411);
    // Values outside what the kernel writes are not a stat line either.
    FakeStat badNice;
    badNice.nice = 40;
    FakeStat badThreads;
    badThreads.threads = -1;
    EXPECT_FALSE(parseProcessStat(statLine(badNice)));
    EXPECT_FALSE(parseProcessStat(statLine(badThreads)));
}

TEST(ProcessStat, BootTimeAndExecutableNames) {
    EXPECT_EQ(parseBootTime("cpu  1 2 3\nintr 5\nbtime 1765790000\nprocesses 9\n"), 1765790000);
    EXPECT_EQ(parseBootTime("btime 42"), 42);
    for (const char* bad : {"", "cpu 1 2\n", "btime\n", "btime x\n", "btime -5\n", "xbtime 5\n"})
        EXPECT_FALSE(parseBootTime(bad)) << bad;

    struct Case {
        std::string cmdline, comm, name;
    } cases[] = {
        {std::string("/usr/bin/foo\0--x\0", 17), "foo", "foo"},
        {std::string("bash\0", 5), "bash", "bash"},
        {std::string("/usr/lib/firefox/firefox\0-contentproc\0", 38), "Web Content", "firefox"},
        {std::string("\0--x\0", 5), "foo", "foo"}, // empty argv[0]
        {"/usr/bin/", "foo", "foo"},
        {std::string("/home/u/My Programs/tool\0", 25), "tool", "tool"},
        // A title rewritten into one string whose arguments hold slashes.
        {"/opt/app/app --type=renderer --dir=/a/b", "app", "app"},
        {"sshd: user@pts/0", "sshd", "sshd:"},
        {"/opt/a-very-long-program-name/a-very-long-program-name --x", "a-very-long-pro",
         "a-very-long-program-name"},
        {"/opt/foo tools/foobar", "foobar", "foobar"},
        {"no match here/x", "other", "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exeNameFromCmdline(c.cmdline, c.comm), c.name) << c.cmdline;
}

TEST(ProcessSnapshot, FixtureTreeListsOnlyReadableUserProcesses) {
    FixtureTree tree;
    auto put = [&](const FakeStat& f, const char* cmdline, size_t len) {
        std::string dir = "proc/" + std::to_string(f.pid) + "/";
        tree.write(dir + "stat", statLine(f));
        if (cmdline)
            tree.write(dir + "cmdline", std::string(cmdline, len));
    };
    FakeStat foo{.pid = 100, .utime = 150, .stime = 50, .nice = 10, .threads = 3, .start = 2500, .rss = 256};
    put(foo, "/usr/bin/foo\0--x\0", 17);
    put({.pid = 101, .comm = "kthreadd", .flags = 0x208040}, "", 0);
    put({.pid = 102, .comm = "late"}, nullptr, 0); // cmdline gone: the process ended mid-scan
    tree.write("proc/103/cmdline", std::string("/bin/nostat\0", 12));
    tree.write("proc/104/stat", "104 (broken) S 1 2");
    tree.write("proc/104/cmdline", std::string("/bin/broken\0", 12));
    put({.pid = 105, .comm = "defunct", .state = 'Z'}, "", 0);
    put({.pid = 106, .comm = "pipewire", .policy = 1}, "pipewire\0", 9);
    put({.pid = 107, .comm = "nocmd"}, "", 0);
    put({.pid = int(getpid()), .comm = "me"}, "/usr/bin/me\0", 12);
    tree.write("proc/self/stat", statLine({.pid = 999, .comm = "selfie"}));
    tree.write("proc/self/cmdline", std::string("selfie\0", 7));
    tree.write("proc/stat", "cpu 1 2 3\nbtime 1765790000\n");

    auto procs = makeLinuxProcesses(tree.path("proc"));
    std::vector<ProcessEntry> list;
    auto names = [&] {
        EXPECT_TRUE(procs->Snapshot(list));
        std::vector<std::pair<int, std::string>> out;
        for (const ProcessEntry& e : list)
            out.push_back({e.pid, e.exeFile});
        return out;
    };
    using Names = std::vector<std::pair<int, std::string>>;
    ASSERT_EQ(names(), (Names{{100, "foo"}, {106, "pipewire"}}));
    const double tck = double(sysconf(_SC_CLK_TCK));
    const ProcessEntry& e = list[0];
    EXPECT_EQ(e.basePriority, 6);
    EXPECT_EQ(e.threadCount, 3);
    EXPECT_DOUBLE_EQ(e.cpuTimeSec, 200 / tck);
    EXPECT_DOUBLE_EQ(e.startSecsSinceBoot, 2500 / tck);
    EXPECT_EQ(e.residentBytes, 256u * uint64_t(sysconf(_SC_PAGESIZE)));
    EXPECT_EQ(list[1].basePriority, 24); // real-time policy at nice 0
    EXPECT_EQ(procs->BootTimeSecsSinceEpoch(), 1765790000.0);

    // A known process's command line is not read again; one that could not be read is.
    tree.write("proc/100/cmdline", std::string("/usr/bin/other\0", 15));
    tree.write("proc/102/cmdline", std::string("/bin/late\0", 10));
    EXPECT_EQ(names(), (Names{{100, "foo"}, {102, "late"}, {106, "pipewire"}}));
    // The pid reused by a new process (new start time) is named afresh.
    foo.start = 2600;
    put(foo, "/usr/bin/foo-new\0", 17);
    EXPECT_EQ(names()[0].second, "foo-new");
    // The same process running another program (new comm) is named afresh.
    foo.comm = "baz";
    put(foo, "/usr/bin/baz\0", 13);
    EXPECT_EQ(names()[0].second, "baz");
    // A pid that went away is forgotten, even if one with the same start time and comm comes back.
    std::filesystem::remove_all(tree.path("proc/100"));
    EXPECT_EQ(names(), (Names{{102, "late"}, {106, "pipewire"}}));
    put(foo, "/usr/bin/baz-2\0", 15);
    EXPECT_EQ(names()[0], (std::pair<int, std::string>{100, "baz-2"}));

    // A kernel thread's pid taken over by a program: kernel threads are not read every time, but
    // the program is listed within a few snapshots.
    put({.pid = 101, .comm = "newcomer", .start = 5000}, "/usr/bin/newcomer\0", 18);
    int snapshots = 1;
    while (findName(names(), 101) != "newcomer" && snapshots < 16)
        ++snapshots;
    EXPECT_EQ(findName(names(), 101), "newcomer");

    // No process list at all: false, and the caller's old list is not kept.
    EXPECT_FALSE(makeLinuxProcesses(tree.path("nothing"))->Snapshot(list));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(makeLinuxProcesses(tree.path("nothing"))->BootTimeSecsSinceEpoch(), 0.0);
}

namespace {

const ProcessEntry* findPid(const std::vector<ProcessEntry>& list, int pid) {
    auto it = std::find_if(list.begin(), list.end(), [&](const ProcessEntry& e) { return e.pid == pid; });
    return it == list.end() ? nullptr : &*it;
}

double secsSinceBoot() {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

} // namespace

TEST(ProcessSnapshot, ARealChildBeforeAndAfterExecAndOnceGone) {
    // go: the child execs when it reads a byte. execd: closed by the exec itself (close-on-exec).
    int go[2], execd[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe2(execd, O_CLOEXEC), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char c;
        close(go[1]);
        close(execd[0]);
        if (read(go[0], &c, 1) == 1)
            execl("/bin/sleep", "/bin/sleep", "30", nullptr);
        _exit(127);
    }
    close(go[0]);
    close(execd[1]);
    auto procs = makeLinuxProcesses();
    std::vector<ProcessEntry> list;

    // Before the exec the child is a copy of this program.
    ASSERT_TRUE(procs->Snapshot(list));
    ASSERT_TRUE(findPid(list, child));
    EXPECT_EQ(findPid(list, child)->exeFile, program_invocation_short_name);
    EXPECT_FALSE(findPid(list, getpid()));
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(),
                               [](const ProcessEntry& a, const ProcessEntry& b) { return a.pid < b.pid; }));

    ASSERT_EQ(setpriority(PRIO_PROCESS, id_t(child), 10), 0);
    ASSERT_EQ(write(go[1], "x", 1), 1);
    char c;
    ASSERT_EQ(read(execd[0], &c, 1), 0); // returns once the exec has happened
    close(go[1]);
    close(execd[0]);

    ASSERT_TRUE(procs->Snapshot(list));
    const ProcessEntry* e = findPid(list, child);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->exeFile, "sleep");
    EXPECT_GE(e->threadCount, 1);
    EXPECT_EQ(e->basePriority, 6);
    // A program just started may not show its resident memory yet (the kernel counts it lazily).
    EXPECT_TRUE(
        std::any_of(list.begin(), list.end(), [](const ProcessEntry& p) { return p.residentBytes > 0; }));
    EXPECT_GE(e->cpuTimeSec, 0.0);
    // Started within the last minute; boot time plus start time is the wall-clock start.
    EXPECT_LE(e->startSecsSinceBoot, secsSinceBoot() + 1);
    EXPECT_GT(e->startSecsSinceBoot, secsSinceBoot() - 60);
    double wallStart = procs->BootTimeSecsSinceEpoch() + e->startSecsSinceBoot;
    EXPECT_NEAR(wallStart, double(time(nullptr)), 60);
    EXPECT_FALSE(findPid(list, getpid()));

    // Killed but not yet reaped (a zombie): no longer a running program.
    kill(child, SIGKILL);
    siginfo_t info{};
    ASSERT_EQ(waitid(P_PID, id_t(child), &info, WEXITED | WNOWAIT), 0);
    ASSERT_TRUE(procs->Snapshot(list));
    EXPECT_FALSE(findPid(list, child));
    waitpid(child, nullptr, 0);
    ASSERT_TRUE(procs->Snapshot(list));
    EXPECT_FALSE(findPid(list, child));
    EXPECT_FALSE(findPid(list, getpid()));
}

TEST(ProcessSnapshot, MachineIdentity) {
    auto procs = makeLinuxProcesses();
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(procs->GetComputerName(), host);
    EXPECT_GE(procs->GetProcessorCount(), 1);
}

// A single-threaded process whose main thread has not run since its stat was read keeps its
// figures without a stat read; a run, a priority change or time brings a fresh read.
TEST(ProcessSnapshot, QuietProcessesAreReadCheaply) {
    FixtureTree tree;
    FakeStat quiet{.pid = 200, .comm = "quiet", .utime = 10};
    auto put = [&] { tree.write("proc/200/stat", statLine(quiet)); };
    put();
    tree.write("proc/200/cmdline", std::string("quiet\0", 6));
    tree.write("proc/200/schedstat", "5000 0 1\n");
    auto procs = makeLinuxProcesses(tree.path("proc"));
    std::vector<ProcessEntry> list;
    const double tck = double(sysconf(_SC_CLK_TCK));
    auto cpu = [&] {
        EXPECT_TRUE(procs->Snapshot(list));
        return list.empty() ? -1.0 : list[0].cpuTimeSec * tck;
    };
    EXPECT_EQ(cpu(), 10.0);
    EXPECT_EQ(cpu(), 10.0); // the run time is noted
    quiet.utime = 11;       // stat moves without a run: only seen at the next full read
    put();
    EXPECT_EQ(cpu(), 10.0) << "the quiet process's figures were kept";
    tree.write("proc/200/schedstat", "9000 0 2\n");
    EXPECT_EQ(cpu(), 11.0) << "it ran: stat is read";

    quiet.utime = 12;
    put();
    EXPECT_EQ(cpu(), 11.0);
    procs->SetPriorityClass(200, NORMAL_PRIORITY_CLASS); // refused (no such process), but asked
    EXPECT_EQ(cpu(), 12.0) << "a priority change asked for is seen at the next snapshot";

    quiet.utime = 13;
    put();
    int snapshots = 0;
    while (cpu() != 13.0 && snapshots < 40)
        ++snapshots;
    EXPECT_GT(snapshots, 8) << "a quiet process's stat is not read every few snapshots";
    EXPECT_LT(snapshots, 40) << "a quiet process is still read now and then";

    // Its parent ends: the quiet child has a new parent without running, read at the next
    // snapshot.
    FakeStat parent{.pid = 150, .comm = "parent", .utime = 1};
    tree.write("proc/150/stat", statLine(parent));
    tree.write("proc/150/cmdline", std::string("parent\0", 7));
    tree.write("proc/150/schedstat", "7000 0 1\n");
    quiet.ppid = 150;
    put();
    tree.write("proc/200/schedstat", "9500 0 3\n"); // it ran: its parent is read
    auto parentOf200 = [&] {
        EXPECT_TRUE(procs->Snapshot(list));
        for (const ProcessEntry& e : list)
            if (e.pid == 200)
                return e.parentPid;
        return -1;
    };
    EXPECT_EQ(parentOf200(), 150);
    EXPECT_EQ(parentOf200(), 150);
    std::filesystem::remove_all(tree.path("proc/150"));
    quiet.ppid = 1;
    put();
    parentOf200(); // the snapshot that finds the parent ended
    EXPECT_EQ(parentOf200(), 1) << "the orphan's new parent, although it has not run";

    // Gone: its kept file lets go and the process leaves the list.
    std::filesystem::remove_all(tree.path("proc/200"));
    EXPECT_TRUE(procs->Snapshot(list));
    EXPECT_TRUE(list.empty());
}

// Between two listings of /proc only a new pid given out (the last field of /proc/loadavg) can
// bring a new process, so the known ones are read through their own files and /proc is listed
// again when that pid moves. Whatever changes, each snapshot shows the processes as they are.
TEST(ProcessSnapshot, KnownProcessesAreFollowedUntilANewPidIsGivenOut) {
    FixtureTree tree;
    auto put = [&](const FakeStat& f, const std::string& cmdline) {
        const std::string dir = "proc/" + std::to_string(f.pid) + "/";
        tree.write(dir + "stat", statLine(f));
        tree.write(dir + "cmdline", cmdline);
        tree.write(dir + "schedstat", "1000 0 1\n");
    };
    // The files of a process that ended read nothing, even where they are still open.
    auto end = [&](int pid) {
        const std::string dir = "proc/" + std::to_string(pid) + "/";
        for (const char* file : {"stat", "schedstat", "cmdline"})
            tree.write(dir + file, "");
        std::filesystem::remove_all(tree.path(dir));
    };
    auto lastPid = [&](int pid) {
        tree.write("proc/loadavg", "0.10 0.20 0.30 1/90 " + std::to_string(pid) + "\n");
    };
    put({.pid = 300, .comm = "quiet"}, std::string("quiet\0", 6));
    put({.pid = 301, .comm = "busy", .threads = 4}, std::string("busy\0", 5));
    lastPid(301);
    auto procs = makeLinuxProcesses(tree.path("proc"));
    std::vector<ProcessEntry> list;
    using Names = std::vector<std::pair<int, std::string>>;
    auto names = [&] {
        EXPECT_TRUE(procs->Snapshot(list));
        Names out;
        for (const ProcessEntry& e : list)
            out.push_back({e.pid, e.exeFile});
        return out;
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        Names seen;
    };
    const Step steps[] = {
        {"as set up", [] {}, {{300, "quiet"}, {301, "busy"}}},
        {"nothing new", [] {}, {{300, "quiet"}, {301, "busy"}}},
        {"one ended", [&] { end(301); }, {{300, "quiet"}}},
        {"a new one",
         [&] {
             put({.pid = 302, .comm = "new"}, std::string("new\0", 4));
             lastPid(302);
         },
         {{300, "quiet"}, {302, "new"}}},
        {"a new one still in exec, without a command line",
         [&] {
             put({.pid = 303, .comm = "early"}, "");
             lastPid(303);
         },
         {{300, "quiet"}, {302, "new"}}},
        {"its command line now there, no newer pid",
         [&] { tree.write("proc/303/cmdline", std::string("/usr/bin/late\0", 14)); },
         {{300, "quiet"}, {302, "new"}, {303, "late"}}},
        {"a known one runs another program",
         [&] {
             put({.pid = 300, .comm = "other"}, std::string("other\0", 6));
             tree.write("proc/300/schedstat", "2000 0 2\n");
         },
         {{300, "other"}, {302, "new"}, {303, "late"}}},
        {"the last pid cannot be read",
         [&] {
             tree.write("proc/loadavg", "0.10 0.20 0.30 1/90 many\n");
             put({.pid = 304, .comm = "unseen"}, std::string("unseen\0", 7));
         },
         {{300, "other"}, {302, "new"}, {303, "late"}, {304, "unseen"}}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        EXPECT_EQ(names(), s.seen);
        EXPECT_EQ(names(), s.seen) << "and again";
    }
}

// A kernel thread's pid can be taken over only by a new task, which moves the last pid given
// out: while it stays, no listing of /proc is made for the kernel threads' check (a folder that
// appears without a new pid stays unseen); once it moves, a program on a kernel thread's pid is
// listed within a few snapshots.
TEST(ProcessSnapshot, KernelThreadsAreCheckedOnlyAfterANewPid) {
    FixtureTree tree;
    auto put = [&](const FakeStat& f, const std::string& cmdline) {
        const std::string dir = "proc/" + std::to_string(f.pid) + "/";
        tree.write(dir + "stat", statLine(f));
        tree.write(dir + "cmdline", cmdline);
        tree.write(dir + "schedstat", "1000 0 1\n");
    };
    auto lastPid = [&](int pid) {
        tree.write("proc/loadavg", "0.10 0.20 0.30 1/90 " + std::to_string(pid) + "\n");
    };
    put({.pid = 400, .comm = "kworker", .flags = 0x208040}, "");
    put({.pid = 410, .comm = "quiet"}, std::string("quiet\0", 6));
    lastPid(410);
    auto procs = makeLinuxProcesses(tree.path("proc"));
    std::vector<ProcessEntry> list;
    auto names = [&] {
        EXPECT_TRUE(procs->Snapshot(list));
        std::vector<std::pair<int, std::string>> out;
        for (const ProcessEntry& e : list)
            out.push_back({e.pid, e.exeFile});
        return out;
    };
    using Names = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(names(), (Names{{410, "quiet"}}));
    put({.pid = 420, .comm = "hidden"}, std::string("hidden\0", 7));
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(names(), (Names{{410, "quiet"}})) << "snapshot " << i << " listed /proc without a new pid";

    put({.pid = 400, .comm = "newcomer", .start = 5000}, std::string("/usr/bin/newcomer\0", 18));
    lastPid(421);
    int snapshots = 1;
    while (findName(names(), 400) != "newcomer" && snapshots < 17)
        ++snapshots;
    EXPECT_EQ(findName(names(), 400), "newcomer");
    EXPECT_EQ(findName(names(), 420), "hidden");
}
