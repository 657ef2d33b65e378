#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

#include "platform/linux/linux_services.h"
#include "platform/linux/proc_cgroup.h"
#include "support/fixture_tree.h"

namespace {

constexpr ServicePlace Service = ServicePlace::SystemService;
constexpr ServicePlace Elsewhere = ServicePlace::Elsewhere;
constexpr ServicePlace Unknown = ServicePlace::Unknown;

TEST(ProcessCgroup, SystemdsGroupTellsAServiceFromASession) {
    struct Case {
        const char* text;
        ServicePlace place;
    };
    const Case cases[] = {
        // cgroup v2: the unified hierarchy's one line.
        {"0::/system.slice/ssh.service\n", Service},
        {"0::/system.slice/NetworkManager.service", Service}, // no line end
        {"0::/init.scope\n", Service},
        {"0::/system.slice\n", Service},
        {"0::/user.slice/user-1000.slice/session-2.scope\n", Elsewhere},
        {"0::/user.slice/user-0.slice/user@0.service/app.slice/app-term.scope\n", Elsewhere},
        {"0::/machine.slice/machine-vm.scope\n", Elsewhere},
        // Near misses: only the first part of the path counts, and only as a whole.
        {"0::/system.slice-other/x.service\n", Unknown},
        {"0::/user.slice/user-1000.slice/system.slice-lookalike/x.scope\n", Elsewhere},
        {"0::/user.slice/user-1000.slice/user@1000.service/system.slice/x.service\n", Elsewhere},
        {"0::/init.scopes\n", Unknown},
        {"0::/xsystem.slice/a.service\n", Elsewhere},
        // cgroup v1: systemd's named hierarchy, among the controllers' lines.
        {"12:cpuset:/\n11:memory:/user.slice\n1:name=systemd:/system.slice/systemd-journald.service\n",
         Service},
        {"3:cpu,cpuacct:/system.slice/cron.service\n1:name=systemd:/user.slice/user-1000.slice/"
         "session-1.scope\n",
         Elsewhere},
        {"1:name=systemd:/init.scope\n", Service},
        // Hybrid: both lines.
        {"1:name=systemd:/system.slice/sshd.service\n0::/system.slice/sshd.service\n", Service},
        // No systemd to go by: a controller's line alone, the root group, another service
        // manager's groups, a private cgroup namespace, nothing at all.
        {"4:memory:/system.slice/ssh.service\n", Unknown},
        {"0::/\n", Unknown},
        {"0::/openrc.sshd\n", Unknown},
        {"1:name=systemd:/\n0::/\n", Unknown},
        {"", Unknown},
        {"garbage without colons\n", Unknown},
        // A path may hold colons.
        {"0::/system.slice/a:b.service\n", Service},
    };
    for (const Case& c : cases)
        EXPECT_EQ(servicePlaceOfCgroup(c.text), c.place) << c.text;
}

TEST(ProcessCgroup, TheServiceReadsEachProcessesFileUnderItsRoot) {
    FixtureTree tree;
    tree.write("proc/stat", "cpu 1 2 3\nbtime 1765790000\n");
    tree.write("proc/200/cgroup", "0::/system.slice/ssh.service\n");
    tree.write("proc/300/cgroup", "0::/user.slice/user-1000.slice/session-3.scope\n");
    tree.write("proc/400/cgroup", "");
    tree.mkdir("proc/500"); // the process ended: its file is gone
    auto procs = makeLinuxProcesses(tree.path("proc"));
    const std::pair<int32_t, ServicePlace> cases[] = {
        {200, Service}, {300, Elsewhere}, {400, Unknown}, {500, Unknown},
        {600, Unknown}, {0, Unknown},     {-1, Unknown},
    };
    for (const auto& [pid, place] : cases)
        EXPECT_EQ(procs->GetServicePlace(pid), place) << pid;
}

// This machine for real: the test's own process reads as some place without error, and the
// answer agrees with the parser on its own file.
TEST(ProcessCgroup, OwnProcessOnThisMachine) {
    auto procs = makeLinuxProcesses();
    std::ifstream in("/proc/self/cgroup");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(procs->GetServicePlace(int32_t(getpid())), servicePlaceOfCgroup(text));
}

} // namespace
