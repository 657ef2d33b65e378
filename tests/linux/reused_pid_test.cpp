// Acting on a process the snapshot saw, after its id was given to another program. The id is
// reused on purpose in a private PID namespace: its last given id is set so the next process
// takes the id of the one that just ended.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/linux/linux_services.h"

namespace {

// A child that waits to be ended.
pid_t sleeper() {
    const pid_t pid = fork();
    if (pid == 0) {
        for (;;)
            pause();
    }
    return pid;
}

std::optional<ProcessIdentity> identityOf(Processes& procs, pid_t pid) {
    std::vector<ProcessEntry> list;
    if (!procs.Snapshot(list))
        return std::nullopt;
    for (const ProcessEntry& e : list)
        if (e.pid == pid)
            return ProcessIdentity{e.pid, e.startSecsSinceBoot};
    return std::nullopt;
}

bool alive(pid_t pid) {
    return waitpid(pid, nullptr, WNOHANG) == 0;
}

// What runs as the first process of the namespace. Each failed check is its own exit status.
int inNamespace() {
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0)
        return 77;
    auto procs = makeLinuxProcesses();
    const pid_t judged = sleeper();
    // The snapshot that judges it: it starts within the same clock tick as the newcomer may, so
    // the newcomer is made a tick later at least.
    const std::optional<ProcessIdentity> seen = identityOf(*procs, judged);
    if (!seen)
        return 10;
    kill(judged, SIGKILL);
    waitpid(judged, nullptr, 0);
    usleep(20000);
    {
        std::ofstream last("/proc/sys/kernel/ns_last_pid");
        last << (judged - 1);
    }
    const pid_t innocent = sleeper();
    if (innocent != judged) {
        kill(innocent, SIGKILL);
        return 77; // the id could not be handed out again here
    }
    const int niceBefore = getpriority(PRIO_PROCESS, id_t(innocent));
    if (procs->TerminateIdentified(*seen))
        return 11;
    if (procs->SetPriorityClassIdentified(*seen, IDLE_PRIORITY_CLASS))
        return 12;
    if (!alive(innocent))
        return 13;
    if (getpriority(PRIO_PROCESS, id_t(innocent)) != niceBefore)
        return 14;
    // The newcomer itself, named by its own identity, is reached.
    const std::optional<ProcessIdentity> now = identityOf(*procs, innocent);
    if (!now || now->startSecsSinceBoot == seen->startSecsSinceBoot)
        return 15;
    if (!procs->SetPriorityClassIdentified(*now, IDLE_PRIORITY_CLASS) ||
        getpriority(PRIO_PROCESS, id_t(innocent)) != 19)
        return 16;
    if (!procs->TerminateIdentified(*now))
        return 17;
    int status = 0;
    waitpid(innocent, &status, 0);
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
        return 18;
    if (procs->TerminateIdentified(*now) || procs->TerminateIdentified({0, 0}) ||
        procs->TerminateIdentified({-1, 0}))
        return 19; // gone, or no single process
    return 0;
}

TEST(ReusedPid, AnInnocentProgramThatInheritsTheIdIsNeitherStoppedNorReprioritised) {
    const pid_t outer = fork();
    ASSERT_GE(outer, 0);
    if (outer == 0) {
        if (unshare(CLONE_NEWPID | CLONE_NEWNS) != 0)
            _exit(77);
        const pid_t first = fork();
        if (first == 0)
            _exit(inNamespace());
        int status = 0;
        waitpid(first, &status, 0);
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 99);
    }
    int status = 0;
    ASSERT_EQ(waitpid(outer, &status, 0), outer);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no private PID namespace here (needs root)";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed check's number";
}

} // namespace
