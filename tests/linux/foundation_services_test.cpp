#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/linux/linux_services.h"
#include "platform/linux/meminfo.h"
#include "platform/linux/priority_map.h"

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
