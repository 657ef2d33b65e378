#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/linux/linux_services.h"
#include "support/wait_for.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The fields after the command name in /proc/PID/stat: state first, then the parent's pid.
struct Stat {
    char state = 0;
    int ppid = 0;
};
std::optional<Stat> statOf(int pid) {
    const std::string s = readAll("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = s.rfind(')');
    if (close == std::string::npos || close + 4 > s.size())
        return std::nullopt;
    Stat st;
    st.state = s[close + 2];
    st.ppid = std::atoi(s.c_str() + close + 4);
    return st;
}

// The pid of the process whose command line is exactly cmdline (NUL-separated), 0 when none.
int findByCmdline(const std::string& cmdline) {
    for (const auto& e : fs::directory_iterator("/proc")) {
        const std::string name = e.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (readAll(e.path() / "cmdline") == cmdline)
            return std::stoi(name);
    }
    return 0;
}

// Whether any child of this process is an unreaped zombie.
bool hasZombieChild() {
    for (const auto& e : fs::directory_iterator("/proc")) {
        const std::string name = e.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        auto st = statOf(std::stoi(name));
        if (st && st->ppid == getpid() && st->state == 'Z')
            return true;
    }
    return false;
}

// Makes this process adopt the orphans of its descendants, so a detached program's end can be
// watched here whatever the machine's first process does with orphans.
class ScopedSubreaper {
public:
    ScopedSubreaper() { prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~ScopedSubreaper() { prctl(PR_SET_CHILD_SUBREAPER, 0); }
};

TEST(StartCommandLine, StartsADetachedProgramWithoutAShell) {
    ScopedSubreaper adopt;
    auto procs = makeLinuxProcesses();
    // A length no other sleep on the machine has, to find this one by.
    const std::string length = "30." + std::to_string(getpid());
    ASSERT_TRUE(procs->StartCommandLine("sleep " + length));

    int pid = 0;
    ASSERT_TRUE(
        waitFor([&] { return (pid = findByCmdline(std::string("sleep\0", 6) + length + '\0')) != 0; }));
    const std::string proc = "/proc/" + std::to_string(pid);
    EXPECT_EQ(statOf(pid)->ppid, getpid()) << "the middle process is gone, the program orphaned";
    EXPECT_FALSE(hasZombieChild()) << "the middle process was reaped";
    EXPECT_NE(getsid(pid), getsid(0)) << "a session of its own, away from this one's terminal";
    EXPECT_EQ(fs::read_symlink(proc + "/fd/0"), "/dev/null");

    ASSERT_TRUE(procs->TerminateProcess(pid));
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_FALSE(hasZombieChild());
    EXPECT_FALSE(procs->TerminateProcess(pid)) << "gone";
}

TEST(StartCommandLine, ShellCharactersAreLiteralArguments) {
    const fs::path dir = fs::temp_directory_path() / ("vt-start-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string d = dir.string();
    auto procs = makeLinuxProcesses();
    ASSERT_TRUE(
        procs->StartCommandLine("touch " + d + "/a;b " + d + "/$(id) " + d + "/x|y \"" + d + "/q \\$u\""));
    EXPECT_TRUE(waitFor([&] {
        return fs::exists(dir / "a;b") && fs::exists(dir / "$(id)") && fs::exists(dir / "x|y") &&
               fs::exists(dir / "q $u");
    }));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 4);
    fs::remove_all(dir);
}

TEST(StartCommandLine, FailsWhenNothingCanStart) {
    auto procs = makeLinuxProcesses();
    const fs::path dir = fs::temp_directory_path() / ("vt-noexec-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "script") << "#!/bin/sh\n";
    fs::permissions(dir / "script", fs::perms::owner_read);
    for (const std::string& line :
         {std::string("velocitrone-no-such-program --flag"), std::string(""), std::string("  %f  "),
          std::string("\"sleep 1"), (dir / "script").string(), dir.string()})
        EXPECT_FALSE(procs->StartCommandLine(line)) << line;
    EXPECT_FALSE(hasZombieChild());
    fs::remove_all(dir);
}

TEST(TerminateProcess, KillsAChildAndRefusesTheRest) {
    auto procs = makeLinuxProcesses();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGTERM alone would not end it.
        signal(SIGTERM, SIG_IGN);
        for (;;)
            pause();
    }
    EXPECT_TRUE(procs->TerminateProcess(child));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_FALSE(procs->TerminateProcess(child)) << "gone";
    // 0 and negative pids name process groups, -1 everyone: never a process to end.
    EXPECT_FALSE(procs->TerminateProcess(0));
    EXPECT_FALSE(procs->TerminateProcess(INT32_MIN));
}

TEST(TerminateProcess, FalseWhenNotAllowed) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make a process of another user";
    // The child becomes an ordinary user and tries to end this process, which stays root's.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setuid(65534) != 0)
            _exit(2);
        auto procs = makeLinuxProcesses();
        _exit(procs->TerminateProcess(int32_t(getppid())) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "cannot become another user";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
