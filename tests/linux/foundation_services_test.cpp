#include <filesystem>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/app_dir.h"
#include "platform/linux/file_text.h"
#include "platform/linux/linux_services.h"
#include "platform/linux/meminfo.h"
#include "platform/linux/priority_map.h"
#include "support/fixture_tree.h"

TEST(Meminfo, ParsesRamAndSwapIntoPageFile) {
    const char* text = "MemTotal:       16000000 kB\n"
                       "MemFree:         1000000 kB\n"
                       "MemAvailable:    4000000 kB\n"
                       "SwapTotal:       2000000 kB\n"
                       "SwapFree:        1500000 kB\n";
    MemoryStatus st = parseMeminfo(text);
    EXPECT_EQ(st.totalPhys, 16000000ull * 1024);
    EXPECT_EQ(st.availPhys, 4000000ull * 1024);
    EXPECT_EQ(st.totalPageFile, 18000000ull * 1024);
    EXPECT_EQ(st.availPageFile, 5500000ull * 1024);
}

TEST(Meminfo, MalformedOrTruncatedTextGivesZeros) {
    for (const char* text : {"", "MemTotal:", "MemTotal: abc kB\nMemAvailable: 12",
                             "garbage\n\n:::", "MemTotal: 99999999999999999999999 kB\n"}) {
        MemoryStatus st = parseMeminfo(text);
        EXPECT_EQ(st.totalPhys, 0u) << text;
        EXPECT_LE(st.availPhys, st.totalPhys) << text;
    }
    // Available beyond total (a racing reader) never exceeds the total.
    MemoryStatus st = parseMeminfo("MemTotal: 10 kB\nMemAvailable: 20 kB\n");
    EXPECT_EQ(st.availPhys, st.totalPhys);
}

TEST(Meminfo, ThisMachineReportsMemory) {
    auto mem = makeLinuxMemory();
    MemoryStatus st = mem->GlobalMemoryStatus();
    EXPECT_GT(st.totalPhys, 64ull << 20);
    EXPECT_GT(st.availPhys, 0u);
    EXPECT_GE(st.totalPageFile, st.totalPhys);
    EXPECT_EQ(makeLinuxMemory("/nonexistent")->GlobalMemoryStatus().totalPhys, 0u);
}

// Every reading of /proc/meminfo is fresh, so a change never goes unseen by the next update.
TEST(Meminfo, EveryReadingShowsTheLatestFigures) {
    FixtureTree t;
    auto write = [&](int availKb) {
        t.write("proc/meminfo", "MemTotal: 1000 kB\nMemAvailable: " + std::to_string(availKb) + " kB\n");
    };
    write(100);
    auto mem = makeLinuxMemory(t.path("proc"));
    EXPECT_EQ(mem->GlobalMemoryStatus().availPhys, 100u * 1024);
    for (int avail : {200, 300, 0}) {
        write(avail);
        EXPECT_EQ(mem->GlobalMemoryStatus().availPhys, uint64_t(avail) * 1024);
    }
    std::filesystem::remove(t.path("proc/meminfo"));
    EXPECT_EQ(mem->GlobalMemoryStatus().totalPhys, 0u) << "a file that went is not remembered";
}

// A /proc file kept open gives what the kernel says at each read, whole however long it is; a
// file elsewhere is read anew each time, also once replaced or gone.
TEST(ProcFile, EachReadIsFreshAndWhole) {
    ProcFile loadavg("/proc/loadavg");
    auto lastPid = [&] {
        const std::string text = loadavg.read().value_or("");
        return text.substr(text.rfind(' ') + 1);
    };
    const std::string before = lastPid();
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    EXPECT_NE(lastPid(), before) << "a pid was given out in between";

    const std::optional<std::string> once = readTextFile("/proc/kallsyms");
    ASSERT_TRUE(once);
    if (once->size() < 40000)
        GTEST_SKIP() << "no /proc file here is long enough to need several reads";
    ProcFile symbols("/proc/kallsyms");
    EXPECT_EQ(symbols.read(), once);
    EXPECT_EQ(symbols.read(), once) << "read again from its start";

    FixtureTree t;
    t.write("file", "one");
    ProcFile elsewhere(t.path("file"));
    EXPECT_EQ(elsewhere.read(), "one");
    std::filesystem::remove(t.path("file"));
    t.write("file", "two");
    EXPECT_EQ(elsewhere.read(), "two") << "a replaced file";
    std::filesystem::remove(t.path("file"));
    EXPECT_EQ(elsewhere.read(), std::nullopt) << "a file that went";
}

TEST(PriorityMap, NiceValuesAndClasses) {
    struct Case {
        int nice;
        int base;
        uint32_t cls;
    } cases[] = {{19, 4, IDLE_PRIORITY_CLASS},          {15, 4, IDLE_PRIORITY_CLASS},
                 {14, 6, BELOW_NORMAL_PRIORITY_CLASS},  {5, 6, BELOW_NORMAL_PRIORITY_CLASS},
                 {4, 8, NORMAL_PRIORITY_CLASS},         {-2, 8, NORMAL_PRIORITY_CLASS},
                 {-3, 10, ABOVE_NORMAL_PRIORITY_CLASS}, {-7, 10, ABOVE_NORMAL_PRIORITY_CLASS},
                 {-8, 13, HIGH_PRIORITY_CLASS},         {-14, 13, HIGH_PRIORITY_CLASS},
                 {-15, 24, REALTIME_PRIORITY_CLASS},    {-20, 24, REALTIME_PRIORITY_CLASS}};
    for (const Case& c : cases) {
        EXPECT_EQ(basePriorityForNice(c.nice), c.base) << c.nice;
        EXPECT_EQ(priorityClassForNice(c.nice), c.cls) << c.nice;
    }
    EXPECT_EQ(basePriorityForNice(0, true), 24);
    // Every class survives the round trip through its nice value.
    for (uint32_t cls : {IDLE_PRIORITY_CLASS, BELOW_NORMAL_PRIORITY_CLASS, NORMAL_PRIORITY_CLASS,
                         ABOVE_NORMAL_PRIORITY_CLASS, HIGH_PRIORITY_CLASS, REALTIME_PRIORITY_CLASS})
        EXPECT_EQ(priorityClassForNice(niceForPriorityClass(cls)), cls);
}

TEST(Processes, ChangesThePriorityOfARealProcessAndIgnoresVanishedOnes) {
    pid_t child = fork();
    if (child == 0) {
        pause();
        _exit(0);
    }
    auto procs = makeLinuxProcesses();
    EXPECT_EQ(procs->GetCurrentProcessId(), getpid());
    EXPECT_TRUE(procs->SetPriorityClass(child, BELOW_NORMAL_PRIORITY_CLASS));
    EXPECT_EQ(procs->GetPriorityClass(child), BELOW_NORMAL_PRIORITY_CLASS);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_FALSE(procs->SetPriorityClass(child, IDLE_PRIORITY_CLASS));
    EXPECT_EQ(procs->GetPriorityClass(child), 0u);
}

// The program's own start-up steps (idle if it may come back, then high) in a child that has
// the given RLIMIT_NICE and no CAP_SYS_NICE; the child reports the nice value it ends with.
// 98 when the limit cannot be set here (raising it needs CAP_SYS_RESOURCE).
int niceAfterOwnStartupSteps(rlim_t nicelimit) {
    int out[2];
    if (pipe(out) != 0)
        return 99;
    pid_t child = fork();
    if (child == 0) {
        rlimit rl{nicelimit, nicelimit};
        int result = 98;
        __user_cap_header_struct hdr{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct caps[2]{};
        if (setrlimit(RLIMIT_NICE, &rl) == 0 && setpriority(PRIO_PROCESS, 0, 0) == 0 &&
            syscall(SYS_capget, &hdr, caps) == 0) {
            caps[0].effective &= ~(1u << CAP_SYS_NICE);
            caps[0].permitted &= ~(1u << CAP_SYS_NICE);
            if (syscall(SYS_capset, &hdr, caps) == 0) {
                auto procs = makeLinuxProcesses();
                if (procs->MayRaiseOwnPriority())
                    procs->SetOwnPriorityClass(IDLE_PRIORITY_CLASS);
                procs->SetOwnPriorityClass(HIGH_PRIORITY_CLASS);
                result = getpriority(PRIO_PROCESS, 0);
            }
        }
        [[maybe_unused]] ssize_t n = write(out[1], &result, sizeof result);
        _exit(0);
    }
    close(out[1]);
    int nice = 97;
    if (read(out[0], &nice, sizeof nice) != sizeof nice)
        nice = 96;
    close(out[0]);
    waitpid(child, nullptr, 0);
    return nice;
}

TEST(Processes, OwnPriorityNeverStrandsAtIdle) {
    // wanted, current, lowest allowed -> taken
    struct Case {
        int wanted, current, lowest, taken;
    } cases[] = {{-10, 19, -5, -5}, // RLIMIT_NICE 25 after the idle step: as high as allowed
                 {-10, 0, 20, 0},   // RLIMIT_NICE 0: stays where it is
                 {-10, 19, -20, -10}, {19, 0, 20, 19}, {0, -10, 20, 0}, {-10, -15, -20, -10}};
    for (const Case& c : cases)
        EXPECT_EQ(reachableNice(c.wanted, c.current, c.lowest), c.taken)
            << c.wanted << " " << c.current << " " << c.lowest;
}

TEST(Processes, OwnStartUpStepsForReal) {
    // The start-up steps in a child without CAP_SYS_NICE. Limit 0: nothing below the
    // current 0 is allowed, so the idle step is skipped and 0 stays.
    EXPECT_EQ(niceAfterOwnStartupSteps(0), 0);
    // Limit 25: nice may go down to -5. The idle step is taken (the program can come back), and
    // the high class (-10) is clamped to -5 instead of failing and leaving the program at 19.
    int n = niceAfterOwnStartupSteps(25);
    if (n == 98)
        GTEST_SKIP() << "RLIMIT_NICE cannot be raised here";
    EXPECT_EQ(n, -5);
    EXPECT_EQ(niceAfterOwnStartupSteps(35), -10);
}

TEST(Mutexes, ANameIsHeldUntilClosedOrItsProcessDies) {
    auto mx = makeLinuxMutexes();
    const std::string name = "test_" + std::to_string(getpid());
    bool exists = true;
    Mutexes::Handle h = mx->CreateMutexA(name, exists);
    EXPECT_FALSE(exists);
    EXPECT_NE(h, Mutexes::None);
    mx->CreateMutexA(name, exists);
    EXPECT_TRUE(exists);
    mx->CloseHandle(h);
    Mutexes::Handle again = mx->CreateMutexA(name, exists);
    EXPECT_FALSE(exists);
    mx->CloseHandle(again);

    // A holder killed with SIGKILL leaves nothing behind.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    if (child == 0) {
        bool e = false;
        makeLinuxMutexes()->CreateMutexA(name, e);
        [[maybe_unused]] ssize_t n = write(ready[1], "x", 1);
        pause();
        _exit(0);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    mx->CreateMutexA(name, exists);
    EXPECT_TRUE(exists);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    Mutexes::Handle last = mx->CreateMutexA(name, exists);
    EXPECT_FALSE(exists);
    mx->CloseHandle(last);
}

TEST(Mutexes, IsHeldTellsAnotherHolderWithoutTakingTheName) {
    auto mx = makeLinuxMutexes();
    auto other = makeLinuxMutexes();
    const std::string name = "held_" + std::to_string(getpid());

    // Nobody holds it: checked many times, and the name stays free for a holder-to-be.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(mx->IsHeld(name)) << "check " << i;
    bool exists = true;
    Mutexes::Handle h = other->CreateMutexA(name, exists);
    EXPECT_FALSE(exists) << "a check took the name";
    // Held: every check says so, also after the holder's backlog has filled with the checks.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(mx->IsHeld(name)) << "check " << i;
    // The holder's own service sees it as well; other names are not held.
    EXPECT_TRUE(other->IsHeld(name));
    EXPECT_FALSE(mx->IsHeld(name + "_other"));
    other->CloseHandle(h);
    EXPECT_FALSE(mx->IsHeld(name));

    // A holder in another process, until it is killed.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    if (child == 0) {
        bool e = false;
        makeLinuxMutexes()->CreateMutexA(name, e);
        [[maybe_unused]] ssize_t n = write(ready[1], "x", 1);
        pause();
        _exit(0);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_TRUE(mx->IsHeld(name));
    Mutexes::Handle refused = mx->CreateMutexA(name, exists);
    EXPECT_TRUE(exists);
    EXPECT_EQ(refused, Mutexes::None);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_FALSE(mx->IsHeld(name));
    Mutexes::Handle last = mx->CreateMutexA(name, exists);
    EXPECT_FALSE(exists);
    mx->CloseHandle(last);
    close(ready[0]);
    close(ready[1]);
}

TEST(Clock, TicksAndSleepsForReal) {
    auto clock = makeLinuxClock();
    uint32_t t0 = clock->GetTickCount();
    int64_t c0 = clock->QueryPerformanceCounter();
    clock->Sleep(50);
    uint32_t dt = clock->GetTickCount() - t0;
    EXPECT_GE(dt, 50u);
    EXPECT_LT(dt, 5000u);
    EXPECT_GE(clock->QueryPerformanceCounter() - c0, 50 * clock->QueryPerformanceFrequency() / 1000);
    double now = clock->Now();
    EXPECT_GT(now, 45000.0); // after 2023
    EXPECT_LT(now, 80000.0);
}

TEST(AppDir, ExecutableFolderOnlyWhenWritableAndNotTheSystems) {
    struct Case {
        const char* dir;
        bool system;
    } cases[] = {{"/usr/bin/", true},       {"/usr/local/bin/", true},
                 {"/bin/", true},           {"/sbin/", true},
                 {"/lib/x86_64/", true},    {"/lib64/", true},
                 {"/libexec/", true},       {"/opt/velocitrone/", true},
                 {"/snap/bin/", true},      {"/usr", true},
                 {"/etc/", true},           {"/etc/velocitrone/", true},
                 {"/proc/self/", true},     {"/sys/", true},
                 {"/var/lib/svc/", false},  {"/etcetera/", false},
                 {"/home/u/build/", false}, {"/optical/", false},
                 {"/usrlocal/", false},     {"/tmp/", false},
                 {"relative/usr/", false}};
    for (const Case& c : cases)
        EXPECT_EQ(isSystemFolder(c.dir), c.system) << c.dir;

    FixtureTree t;
    t.mkdir("portable");
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", t.path("data").c_str(), 1);
    EXPECT_EQ(chooseAppDir(t.path("portable/velocitrone")), t.path("portable/"));
    // Root may write to /usr/bin, but the data files go to the user's data folder.
    EXPECT_EQ(chooseAppDir("/usr/bin/velocitrone"), t.path("data/velocitrone/"));
    EXPECT_TRUE(std::filesystem::is_directory(t.path("data/velocitrone")));
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST(DeliveredFiles, BesideTheExecutableFirstThenTheSharedFolderNextToItsParent) {
    FixtureTree t;
    // An installed layout: usr/bin/velocitrone with usr/share/velocitrone/ beside bin/.
    t.write("usr/share/velocitrone/velocitronemanual.pdf", "installed");
    t.write("usr/share/velocitrone/links.ini", "installed");
    t.write("usr/bin/links.ini", "portable");
    t.mkdir("usr/share/velocitrone/pld.dat"); // a folder of that name is no file
    t.write("bin/links.ini", "a copy outside usr");
    t.mkdir("share/velocitrone/empty");
    // A build tree: the executable with data/ beside it; a copy beside it wins.
    t.write("build/data/pld.dat", "built");
    t.write("build/data/links.ini", "built");
    t.write("build/links.ini", "the user's");
    const std::string exe = t.path("usr/bin/velocitrone");
    struct Case {
        std::string exe, name, want;
    } cases[] = {
        {exe, "velocitronemanual.pdf", t.path("usr/share/velocitrone/velocitronemanual.pdf")},
        {exe, "links.ini", t.path("usr/bin/links.ini")}, // the executable's own folder wins
        {exe, "pld.dat", ""},
        {exe, "missing.txt", ""},
        {exe, "", ""},
        {t.path("bin/velocitrone"), "links.ini", t.path("bin/links.ini")},
        {t.path("bin/velocitrone"), "velocitronemanual.pdf", ""},
        // The parent is taken by name only where that is sound.
        {t.path("usr/bin/./velocitrone"), "velocitronemanual.pdf",
         t.path("usr/bin/./../share/velocitrone/velocitronemanual.pdf")},
        {"velocitrone", "links.ini", ""}, // no folder at all
        {t.path("build/velocitrone"), "pld.dat", t.path("build/data/pld.dat")},
        {t.path("build/velocitrone"), "links.ini", t.path("build/links.ini")},
        {t.path("build/velocitrone"), "velocitronemanual.pdf", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findDeliveredFile(c.exe, c.name), c.want) << c.exe << " " << c.name;

    // The running executable (this test program) uses the same rule: it finds itself.
    std::string self = executablePath();
    EXPECT_EQ(findDeliveredFile(self.substr(self.find_last_of('/') + 1)), self);
    EXPECT_EQ(findDeliveredFile("no-such-delivered-file"), "");
}
