// The system probe on this machine: real processes, and real windows when a display is there.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/linux/linux_services.h"
#include "platform/platform.h"
#include "probe/priority_name.h"
#include "probe/psys_probe.h"

namespace {

class RealProbe : public ::testing::Test {
protected:
    void SetUp() override { old = setPlatform(real.get()); }
    void TearDown() override {
        for (pid_t c : children) {
            kill(c, SIGKILL);
            waitpid(c, nullptr, 0);
        }
        setPlatform(old);
    }
    pid_t spawn(std::vector<const char*> argv) {
        argv.push_back(nullptr);
        pid_t c = fork();
        if (c == 0) {
            execvp(argv[0], const_cast<char* const*>(argv.data()));
            _exit(127);
        }
        children.push_back(c);
        return c;
    }
    PProcess* find(PSysProbe& probe, pid_t pid) {
        PInfo* last = nullptr; // a reused pid leaves its old node first
        for (auto& n : probe.getRoot()->children)
            if (n->id == pid && n->type == P_PROCESS)
                last = n.get();
        return static_cast<PProcess*>(last);
    }
    void pause(int ms) { platform().clock->Sleep(uint32_t(ms)); }

    std::unique_ptr<Platform> real = makeLinuxPlatform();
    Platform* old = nullptr;
    std::vector<pid_t> children;
};

TEST_F(RealProbe, ASleepComesIsSampledAndGoes) {
    PSysProbe probe;
    EXPECT_EQ(probe.osKind, 6);
    pid_t sleeper = spawn({"sleep", "60"});
    pause(100);
    probe.update();
    PProcess* p = find(probe, sleeper);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->state, P_NEW);
    EXPECT_EQ(p->name, "sleep");
    EXPECT_EQ(p->cpuUsage, -1.0f);
    EXPECT_EQ(find(probe, getpid()), nullptr) << "the program itself is never listed";
    EXPECT_FALSE(probe.isSessionProtected(sleeper));
    EXPECT_TRUE(probe.isSessionProtected(getppid())) << "the program's own parent";
    EXPECT_TRUE(probe.isSessionProtected(1));
    pause(200);
    probe.update();
    p = find(probe, sleeper);
    EXPECT_EQ(p->state, P_CHANGED);
    EXPECT_EQ(p->cpuUsage, 0.0f);
    EXPECT_GT(p->memUsage, 0);
    kill(sleeper, SIGKILL);
    waitpid(sleeper, nullptr, 0);
    children.clear();
    probe.update();
    ASSERT_NE(find(probe, sleeper), nullptr);
    EXPECT_EQ(find(probe, sleeper)->state, P_GONE);
    probe.update();
    EXPECT_EQ(find(probe, sleeper), nullptr);
}

// Each update sees the machine as it is then, though the files of the processes it reads stay
// open from one update to the next: a process started between two updates is in the second, a
// priority changed by someone else shows, one that ended is gone. Within one update the
// protection of the session goes by that update's parents.
TEST_F(RealProbe, EachUpdateSeesTheMachineAsItIsThen) {
    PSysProbe probe;
    // A process of two threads: its stat is read at every update.
    pid_t twoThreads = fork();
    if (twoThreads == 0) {
        std::thread([] { ::pause(); }).detach();
        for (;;)
            ::pause();
    }
    children.push_back(twoThreads);
    pause(100);
    probe.update();
    probe.update();
    PProcess* t = find(probe, twoThreads);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(PriorityName(t->basePriority), "Normal (8)");

    // Lowered by someone else, thread by thread, between two updates.
    const std::string tasks = "/proc/" + std::to_string(twoThreads) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks))
        ASSERT_EQ(setpriority(PRIO_PROCESS, id_t(std::stoi(task.path().filename().string())), 19), 0);
    const pid_t newcomer = spawn({"sleep", "60"});
    pause(100);
    probe.update();
    t = find(probe, twoThreads);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(PriorityName(t->basePriority), "Low (4)");
    EXPECT_EQ(t->state, P_CHANGED);
    ASSERT_NE(find(probe, newcomer), nullptr) << "started between two updates";
    EXPECT_EQ(find(probe, newcomer)->state, P_NEW);

    kill(twoThreads, SIGKILL);
    waitpid(twoThreads, nullptr, 0);
    children.erase(children.begin());
    probe.update();
    EXPECT_EQ(find(probe, twoThreads)->state, P_GONE);
    probe.update();
    EXPECT_EQ(find(probe, twoThreads), nullptr);
    EXPECT_NE(find(probe, newcomer), nullptr);
    EXPECT_TRUE(probe.isSessionProtected(getppid()));
    EXPECT_FALSE(probe.isSessionProtected(newcomer));
}

// The CPU time a process has used, in seconds, from the kernel's own clock for it.
double cpuSeconds(pid_t pid) {
    clockid_t id{};
    timespec ts{};
    if (clock_getcpuclockid(pid, &id) != 0 || clock_gettime(id, &ts) != 0)
        return -1;
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

double wallSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// The figure is the share of all processors the process used between two updates. What a busy
// process gets depends on what else the machine runs, so the test brackets the figure by the
// process's own CPU time read just before and after each of the two updates.
TEST_F(RealProbe, CpuUseAndPriorityOfChildren) {
    PSysProbe probe;
    pid_t busy = fork();
    if (busy == 0) {
        for (;;) {
        }
    }
    children.push_back(busy);
    pid_t quiet = spawn({"sleep", "60"});
    setpriority(PRIO_PROCESS, id_t(quiet), 10);
    probe.update();
    const double w0 = wallSeconds(), c0 = cpuSeconds(busy);
    probe.update();
    const double c1 = cpuSeconds(busy), w1 = wallSeconds();
    pause(1000);
    const double w2 = wallSeconds(), c2 = cpuSeconds(busy);
    probe.update();
    const double c3 = cpuSeconds(busy), w3 = wallSeconds();
    ASSERT_GE(c0, 0) << "the busy child's CPU clock";
    PProcess* b = find(probe, busy);
    ASSERT_NE(b, nullptr);
    // The kernel reports a process's times in clock ticks: a tick at each end.
    const double tick = 1.0 / double(sysconf(_SC_CLK_TCK)), n = probe.cpuCount;
    const double low = std::max(0.0, c2 - c1 - 2 * tick) * 100 / (n * (w3 - w0));
    const double high = (c3 - c0 + 2 * tick) * 100 / (n * (w2 - w1));
    EXPECT_GE(b->cpuUsage, low) << "used " << c2 - c1 << " s to " << c3 - c0 << " s of " << n
                                << " processors";
    EXPECT_LE(b->cpuUsage, high) << "used " << c2 - c1 << " s to " << c3 - c0 << " s of " << n
                                 << " processors";
    EXPECT_GT(b->cpuUsage, 0) << "a spinning process got no processor time in a second";
    auto& series = static_cast<PStats&>(*b->getChild(P_ID_CPU_USAGE));
    EXPECT_EQ(series.values.size(), 2u) << "the first sample's 0, then the figure";
    ASSERT_NE(find(probe, quiet), nullptr);
    EXPECT_EQ(PriorityName(find(probe, quiet)->basePriority), "Low (6)");
}

TEST_F(RealProbe, AWindowNamesItsProcess) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    // xmessage sets no _NET_WM_PID: its process is found through the X server.
    pid_t msg = spawn({"xmessage", "-name", "Probe test message", "Hello from the probe test"});
    PSysProbe probe;
    PProcess* p = nullptr;
    for (int i = 0; i < 50; ++i) {
        pause(100);
        probe.update();
        p = find(probe, msg);
        if (p && p->mainWindow >= 0)
            break;
    }
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->path, "xmessage");
    EXPECT_EQ(p->name, "Probe test message");
    ASSERT_GE(p->mainWindow, 0);
    EXPECT_EQ(p->children[size_t(p->mainWindow)]->type, P_WINDOW);
    kill(msg, SIGKILL);
    waitpid(msg, nullptr, 0);
    children.clear();
    probe.update();
    EXPECT_EQ(find(probe, msg)->state, P_GONE);
}

} // namespace
