#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cli/optimize_mode.h"
#include "monitors/os_name.h"
#include "platform/linux/file_text.h"
#include "platform/linux/linux_services.h"
#include "platform/sim/sim_platform.h"
#include "support/fixture_tree.h"
#include "support/scoped_env.h"

namespace fs = std::filesystem;

namespace {

// velocitrone --optimize on this machine's services with folder roots: the kernel settings under
// proc/sys, sysctl.d under etc, the program's folder app/ with the saved connection.
class OptimizeMode : public ::testing::Test {
protected:
    void SetUp() override {
        t.write("etc/os-release", "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
        // The eight settings a kernel of today has; one it lacked could not be optimized.
        t.write("proc/sys/net/ipv4/tcp_window_scaling", "1\n");
        t.write("proc/sys/net/ipv4/tcp_sack", "1\n");
        t.write("proc/sys/net/ipv4/ip_default_ttl", "64\n");
        t.write("proc/sys/net/ipv4/ip_no_pmtu_disc", "0\n");
        t.write("proc/sys/net/ipv4/tcp_mtu_probing", "0\n");
        // Below the program's 2, so the change shows (3, the kernel's default, is left alone).
        t.write("proc/sys/net/ipv4/tcp_reordering", "1\n");
        t.write("proc/sys/net/ipv4/tcp_rmem", "4096\t131072\t6291456\n");
        t.write("proc/sys/net/core/rmem_max", "212992\n");
        t.write("app/settings.dat",
                std::string("con_speed=512,con_type=1,con_speed_unit=0,") + std::string(1, 0));
        t.mkdir("etc/sysctl.d");
    }
    // Runs the mode on a fresh platform (as the program does at each start); the output lines.
    int run(const std::string& which, std::string& output) {
        auto plat = makeLinuxPlatform();
        plat->registry = makeLinuxRegistry(t.path("registry.hive"), t.path("etc"), t.path("proc"));
        plat->clock = std::make_unique<SimClock>(); // no real waiting
        Platform* old = setPlatform(plat.get());
        resetOsName();
        std::FILE* out = std::tmpfile();
        int status = runOptimizeMode(which, t.path("app/"), out, stderr);
        std::rewind(out);
        output.clear();
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, out)) > 0)
            output.append(buf, n);
        std::fclose(out);
        resetOsName();
        setPlatform(old);
        return status;
    }
    std::string live() const {
        return readTextFile(t.path("proc/sys/net/ipv4/tcp_reordering")).value_or("?");
    }

    // Must stay ahead of home, whose initial value is a path in this tree.
    FixtureTree t;
    // A home without any Firefox profile.
    ScopedEnv home{"HOME", t.path("home").c_str()};
    ScopedEnv config{"XDG_CONFIG_HOME", nullptr};
};

// What a forked child wrote on its end of the pipe fds, and its wait status once it ended.
int childOutput(pid_t pid, int fds[2], std::string& out) {
    ::close(fds[1]);
    char buf[4096];
    ssize_t n;
    // The end of the data is seen only once every write end is closed, which is why the parent
    // closes its own first. Reading comes before waiting, as a child blocked on a full pipe would
    // never exit.
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

TEST_F(OptimizeMode, OptimizesThenRestoresPrintingTheDialogsLines) {
    std::string out;
    EXPECT_EQ(run("internet", out), 0);
    EXPECT_EQ(out, "Optimizing Internet Settings\nStatus\nGathering Information\nOptimizing Settings 100%\n"
                   "Updating Network Settings\nResults\n"
                   "Your Internet Settings have been Optimized for: Cable/DSL 512 Kbps\n"
                   "The new settings are in effect now.\n");
    EXPECT_EQ(live(), "2\n");
    EXPECT_TRUE(fs::exists(t.path("app/inet_opt.dat")));
    EXPECT_TRUE(fs::exists(t.path("etc/sysctl.d/90-velocitrone.conf")));

    EXPECT_EQ(run("internet", out), 0);
    EXPECT_EQ(out.substr(0, out.find('\n')), "Restoring Internet Settings");
    EXPECT_NE(out.find("\nYour Original Internet Settings have been Restored\n"), std::string::npos);
    EXPECT_EQ(live(), "1\n");
    EXPECT_FALSE(fs::exists(t.path("app/inet_opt.dat")));
    EXPECT_FALSE(fs::exists(t.path("etc/sysctl.d/90-velocitrone.conf")));
}

TEST_F(OptimizeMode, TheSavedConnectionChoosesTheBrowserList) {
    struct Case {
        std::string settings;
        const char* resultLine;
        int status;
    } cases[] = {
        {"", "Choose your connection type on the Internet page first.", 1},
        {std::string("con_type=7,con_speed=1,con_speed_unit=1,"),
         "Choose your connection type on the Internet page first.", 1},
        {std::string("con_type=0,con_speed=56,con_speed_unit=0,"),
         "Your Browser Settings have been Optimized for: Modem 56 Kbps", 0},
        {std::string("con_type=1,con_speed=8,con_speed_unit=1,"), "No Firefox profile was found.", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        fs::remove(t.path("app/http_opt.dat"));
        if (c.settings.empty())
            fs::remove(t.path("app/settings.dat"));
        else
            t.write("app/settings.dat", c.settings + '\0');
        std::string out;
        EXPECT_EQ(run("browser", out), c.status);
        EXPECT_NE(out.find(std::string("\nResults\n") + c.resultLine + "\n"), std::string::npos) << out;
        EXPECT_EQ(fs::exists(t.path("app/http_opt.dat")), c.status == 0)
            << "the marker only for a switched state";
    }
    std::string out;
    EXPECT_EQ(run("disk", out), 2);
    t.write("app/settings.dat", "con_type={1,");
    EXPECT_EQ(run("browser", out), 1) << "a damaged settings file is an error";
}

// sysctl.d that cannot be written (read-only here, full elsewhere): no change could be kept, so
// none is made. The run says so, writes no marker and ends with status 1; every live setting is as
// it was and no backup entry claims a change. In a network namespace of its own, with sysctl.d
// mounted read-only in a mount namespace of its own.
TEST_F(OptimizeMode, ChangesThatCannotBeKeptAreNotMade) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root for namespaces and the kernel's settings";
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string dir = t.path("etc/sysctl.d");
        if (::unshare(CLONE_NEWNET | CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, dir.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            ::_exit(77);
        const char* settings[] = {"ipv4/tcp_window_scaling", "ipv4/tcp_sack",        "ipv4/ip_default_ttl",
                                  "ipv4/ip_no_pmtu_disc",    "ipv4/tcp_mtu_probing", "ipv4/tcp_reordering",
                                  "ipv4/tcp_rmem",           "core/rmem_max"};
        auto snapshot = [&] {
            std::string all;
            for (const char* s : settings)
                all += readTextFile(std::string("/proc/sys/net/") + s).value_or("-");
            return all;
        };
        std::string before = snapshot();
        auto plat = makeLinuxPlatform();
        plat->registry = makeLinuxRegistry(t.path("registry.hive"), t.path("etc"), "/proc");
        plat->clock = std::make_unique<SimClock>();
        setPlatform(plat.get());
        resetOsName();
        std::FILE* out = std::tmpfile();
        int status = runOptimizeMode("internet", t.path("app/"), out, stderr);
        std::rewind(out);
        std::string text;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, out)) > 0)
            text.append(buf, n);
        text += snapshot() == before ? "LIVE SETTINGS UNCHANGED\n" : "LIVE SETTINGS CHANGED\n";
        (void)!::write(fds[1], text.data(), text.size());
        ::_exit(status);
    }
    std::string out;
    const int status = childOutput(pid, fds, out);
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no namespaces here";
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    // Which value comes first depends on the kernel's defaults (today's: TcpWindowSize).
    EXPECT_NE(out.find("\nResults\nThe system refused to change "), std::string::npos) << out;
    EXPECT_NE(out.find(", so no setting was changed.\n"), std::string::npos) << out;
    EXPECT_NE(out.find("LIVE SETTINGS UNCHANGED"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(t.path("app/inet_opt.dat")));
    EXPECT_EQ(readTextFile(t.path("app/reg_old.dat")), "");
    EXPECT_FALSE(fs::exists(t.path("etc/sysctl.d/90-velocitrone.conf")));
}

// On the kernel itself, in a network namespace of its own (whose net.ipv4 settings start at the
// kernel's defaults) with a folder bound over /etc/sysctl.d: the tolerance of reordered packets
// stays at the kernel's 3, the results say it was already better, and nothing keeps a lower one.
TEST_F(OptimizeMode, TheKernelsReorderingToleranceIsNeverLowered) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root for namespaces and the kernel's settings";
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const std::string dir = t.path("etc/sysctl.d");
        if (::unshare(CLONE_NEWNET | CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            !fs::is_directory("/etc/sysctl.d") ||
            ::mount(dir.c_str(), "/etc/sysctl.d", nullptr, MS_BIND, nullptr) != 0)
            ::_exit(77);
        // A buffer limit below the program's would be raised, and it may be the whole machine's
        // setting on some kernels: such a machine is not the place for this test.
        if (std::stoll(readTextFile("/proc/sys/net/core/rmem_max").value_or("0")) < 256960 ||
            readTextFile("/proc/sys/net/ipv4/tcp_reordering") != "3\n")
            ::_exit(77);
        auto plat = makeLinuxPlatform();
        plat->registry = makeLinuxRegistry(t.path("registry.hive"), "/etc", "/proc");
        plat->clock = std::make_unique<SimClock>();
        setPlatform(plat.get());
        resetOsName();
        std::FILE* out = std::tmpfile();
        int status = runOptimizeMode("internet", t.path("app/"), out, stderr);
        std::rewind(out);
        std::string text;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, out)) > 0)
            text.append(buf, n);
        text += "LIVE " + readTextFile("/proc/sys/net/ipv4/tcp_reordering").value_or("-");
        text += "KEPT " + readTextFile("/etc/sysctl.d/90-velocitrone.conf").value_or("-") + "END\n";
        (void)!::write(fds[1], text.data(), text.size());
        ::_exit(status);
    }
    std::string out;
    const int status = childOutput(pid, fds, out);
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no namespaces here, or a machine whose buffer limit is below the program's";
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_NE(out.find("\nTcpMaxDupAcks was already better (3): left as it is\n"), std::string::npos) << out;
    EXPECT_NE(out.find("LIVE 3\n"), std::string::npos) << out;
    const std::string kept = out.substr(out.find("KEPT "));
    EXPECT_EQ(kept.find("tcp_reordering"), std::string::npos) << kept;
    EXPECT_NE(kept.find("tcp_rmem"), std::string::npos) << "the other settings are kept: " << kept;
}

TEST_F(OptimizeMode, AnOrdinaryUserIsToldThatRightsAreNeeded) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make settings an ordinary user may not write";
    fs::permissions(t.root(), fs::perms::all);
    fs::permissions(t.path("app"), fs::perms::all);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(100);
        std::string out;
        int status = run("internet", out);
        (void)!::write(fds[1], out.data(), out.size());
        ::_exit(status);
    }
    std::string out;
    const int status = childOutput(pid, fds, out);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(out.find("\nResults\nAdministrator rights are needed to change these settings.\n"),
              std::string::npos)
        << out;
    EXPECT_FALSE(fs::exists(t.path("app/inet_opt.dat")));
    EXPECT_EQ(live(), "1\n");
}

} // namespace
