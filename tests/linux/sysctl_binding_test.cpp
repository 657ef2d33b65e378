/*
 * Checks the registry key that stands for eight TCP/IP settings: values are read from files laid
 * out like /proc/sys, and a write changes the live file and keeps a line in a sysctl.d file.
 * SysctlFixture lays out both places in a private tree. The tests follow a setting through change
 * and put-back: writing the former value again restores the former setting and drops its line, and
 * a file left without lines is deleted. The last test runs the whole optimisation and its restore
 * through the platform's registry.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

#include "optimizers/registry_tweaks.h"
#include "optimizers/tweak_lists.h"
#include "platform/linux/file_text.h"
#include "platform/linux/linux_services.h"
#include "platform/linux/sysctl_binding.h"
#include "support/fixture_tree.h"

namespace fs = std::filesystem;

namespace {

// The eight settings as a kernel of today has them, under proc/sys, and an empty sysctl.d.
struct SysctlFixture {
    // rmemMax can be chosen so that a test starts with a receive limit already above the one the
    // optimisation asks for.
    SysctlFixture(const char* rmemMax = "212992\n") {
        t.write("proc/sys/net/ipv4/tcp_window_scaling", "1\n");
        t.write("proc/sys/net/ipv4/tcp_sack", "1\n");
        t.write("proc/sys/net/ipv4/ip_default_ttl", "64\n");
        t.write("proc/sys/net/ipv4/ip_no_pmtu_disc", "0\n");
        t.write("proc/sys/net/ipv4/tcp_mtu_probing", "0\n");
        t.write("proc/sys/net/ipv4/tcp_reordering", "3\n");
        t.write("proc/sys/net/ipv4/tcp_rmem", "4096\t131072\t6291456\n");
        t.write("proc/sys/net/core/rmem_max", rmemMax);
        t.mkdir("etc/sysctl.d");
    }
    std::unique_ptr<RegistryBinding> binding() const {
        return makeTcpipBinding(t.path("proc/sys"), t.path("etc/sysctl.d"));
    }
    // The binding is a temporary that ends with the return statement, so the key has to work
    // without it.
    std::unique_ptr<RegistryKey> key(RegAccess access = RegAccess::Full) const {
        return binding()->open("HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters",
                               access);
    }
    std::string live(const std::string& rel) const {
        return readTextFile(t.path("proc/sys/" + rel)).value_or("?");
    }
    // An absent file and an empty one both read as "" here; confExists tells them apart.
    std::string conf() const { return readTextFile(t.path("etc/sysctl.d/90-velocitrone.conf")).value_or(""); }
    bool confExists() const { return fs::exists(t.path("etc/sysctl.d/90-velocitrone.conf")); }
    FixtureTree t;
};

// EnablePMTUDiscovery is the reverse of ip_no_pmtu_disc: the file's 0 reads as 1, and 2 reads as
// 0. TcpWindowSize is the middle figure of tcp_rmem, 131072, and its lower-case spelling in the
// table shows that names compare without case.
TEST(TcpipKey, ReadsTheLiveSettingsAsDwords) {
    SysctlFixture f;
    auto key = f.key(RegAccess::Read);
    ASSERT_NE(key, nullptr);
    struct Case {
        const char* name;
        uint32_t value;
    } cases[] = {{"Tcp1323Opts", 1},
                 {"SackOpts", 1},
                 {"DefaultTTL", 64},
                 {"EnablePMTUDiscovery", 1},
                 {"EnablePMTUBHDetect", 0},
                 {"TcpMaxDupAcks", 3},
                 {"GlobalMaxTcpWindowSize", 212992},
                 {"tcpwindowsize", 131072}};
    for (const Case& c : cases) {
        EXPECT_EQ(key->GetDataType(c.name), REG_DWORD) << c.name;
        EXPECT_EQ(key->ReadInteger(c.name), c.value) << c.name;
        EXPECT_EQ(key->ReadString(c.name), std::nullopt) << c.name;
    }
    EXPECT_EQ(key->GetValueNames().size(), 8u);
    EXPECT_EQ(key->GetDataType("MaxUserPort"), REG_NONE);
    EXPECT_FALSE(key->WriteInteger("TcpMaxDupAcks", 2)) << "opened for reading";

    // The open key reads the files anew, so these edits show at once. Text that does not fit its
    // setting makes the value absent rather than zero: a tcp_rmem of two figures and a tcp_sack of
    // "yes" leave 8 - 2 = 6 names.
    f.t.write("proc/sys/net/ipv4/ip_no_pmtu_disc", "2\n");
    f.t.write("proc/sys/net/ipv4/tcp_rmem", "4096 131072\n"); // not three figures
    f.t.write("proc/sys/net/ipv4/tcp_sack", "yes\n");
    EXPECT_EQ(key->ReadInteger("EnablePMTUDiscovery"), 0u);
    EXPECT_FALSE(key->ValueExists("TcpWindowSize"));
    EXPECT_FALSE(key->ValueExists("SackOpts"));
    fs::remove(f.t.path("proc/sys/net/ipv4/tcp_sack"));
    EXPECT_EQ(key->GetValueNames().size(), 6u);

    FixtureTree empty;
    EXPECT_EQ(makeTcpipBinding(empty.path("proc/sys"), empty.path("etc"))->open("x", RegAccess::Read),
              nullptr)
        << "no TCP/IP settings, no key";
}

TEST(TcpipKey, AWriteIsKeptInSysctlDAndGoesWhenPutBack) {
    SysctlFixture f;
    f.t.write("etc/sysctl.d/99-other.conf", "net.ipv4.tcp_reordering = 5\n");
    // Starts at 1, so writing EnablePMTUDiscovery 1 below is a real change, to 0, and gets a line.
    f.t.write("proc/sys/net/ipv4/ip_no_pmtu_disc", "1\n");
    auto key = f.key();
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(key->WriteInteger("TcpMaxDupAcks", 2));
    // Only the middle figure is replaced, and the three are written back with spaces between them
    // instead of tabs.
    EXPECT_TRUE(key->WriteInteger("TcpWindowSize", 256960));
    EXPECT_TRUE(key->WriteInteger("EnablePMTUDiscovery", 1));
    EXPECT_EQ(f.live("net/ipv4/tcp_reordering"), "2\n");
    EXPECT_EQ(f.live("net/ipv4/tcp_rmem"), "4096 256960 6291456\n");
    EXPECT_EQ(f.live("net/ipv4/ip_no_pmtu_disc"), "0\n");
    std::string conf = f.conf();
    EXPECT_NE(conf.find("\nnet.ipv4.tcp_reordering = 2\n"), std::string::npos) << conf;
    EXPECT_NE(conf.find("\nnet.ipv4.tcp_rmem = 4096 256960 6291456\n"), std::string::npos) << conf;
    EXPECT_NE(conf.find("\nnet.ipv4.ip_no_pmtu_disc = 0\n"), std::string::npos) << conf;
    EXPECT_EQ(readTextFile(f.t.path("etc/sysctl.d/99-other.conf")), "net.ipv4.tcp_reordering = 5\n");

    // The value from before the first write, 3, stays the one to compare with: 4 replaces the line
    // for 2, then 3 removes it.
    EXPECT_TRUE(key->WriteInteger("TcpMaxDupAcks", 4));
    EXPECT_EQ(f.conf().find("tcp_reordering = 2"), std::string::npos) << "one line per setting";
    EXPECT_TRUE(key->WriteInteger("TcpMaxDupAcks", 3));
    EXPECT_EQ(f.conf().find("tcp_reordering"), std::string::npos) << "the former setting needs no line";
    // This puts tcp_rmem back, but the line for ip_no_pmtu_disc still keeps the file in place.
    EXPECT_TRUE(key->WriteInteger("TcpWindowSize", 131072));
    EXPECT_TRUE(f.confExists());
    EXPECT_TRUE(key->WriteInteger("EnablePMTUDiscovery", 0));
    EXPECT_FALSE(f.confExists()) << "no line left, no file";
    EXPECT_EQ(f.live("net/ipv4/ip_no_pmtu_disc"), "1\n");
    EXPECT_TRUE(key->WriteInteger("SackOpts", 1));
    EXPECT_FALSE(f.confExists()) << "a setting that does not change is not kept";
    EXPECT_EQ(f.live("net/ipv4/tcp_rmem"), "4096 131072 6291456\n");
    EXPECT_FALSE(key->DeleteValue("TcpMaxDupAcks"));
    EXPECT_FALSE(key->WriteString("DefaultTTL", "64"));
}

// In ip_no_pmtu_disc both 1 and 2 mean EnablePMTUDiscovery 0, so mapping 0 back would give 1.
// Remembering the former text is what brings the 2 back.
TEST(TcpipKey, PutBackGivesTheFormerTextEvenWhereTheMappingLosesIt) {
    SysctlFixture f;
    f.t.write("proc/sys/net/ipv4/ip_no_pmtu_disc", "2\n");
    auto key = f.key();
    EXPECT_TRUE(key->WriteInteger("EnablePMTUDiscovery", 1));
    EXPECT_EQ(f.live("net/ipv4/ip_no_pmtu_disc"), "0\n");
    EXPECT_TRUE(key->WriteInteger("EnablePMTUDiscovery", 0));
    EXPECT_EQ(f.live("net/ipv4/ip_no_pmtu_disc"), "2\n");
    EXPECT_FALSE(f.confExists());
}

TEST(TcpipKey, ForeignLinesOfTheFileStayAndRefusedWritesChangeNothing) {
    SysctlFixture f;
    const std::string foreign = "# kept by the administrator\r\nvm.swappiness = 10\n";
    f.t.write("etc/sysctl.d/90-velocitrone.conf", foreign);
    auto key = f.key();
    EXPECT_TRUE(key->WriteInteger("DefaultTTL", 128));
    // rfind from position 0 tests the beginning: the foreign text comes first, carriage return
    // included, and the new line goes after it.
    EXPECT_EQ(f.conf().rfind(foreign, 0), 0u) << f.conf();
    EXPECT_TRUE(key->WriteInteger("DefaultTTL", 64));
    EXPECT_EQ(f.conf(), foreign) << "byte for byte";

    // A setting the kernel refuses (here: a link, which is never written through).
    fs::remove(f.t.path("proc/sys/net/ipv4/tcp_sack"));
    f.t.write("elsewhere/sack", "1\n");
    fs::create_symlink(f.t.path("elsewhere/sack"), f.t.path("proc/sys/net/ipv4/tcp_sack"));
    // Reading follows the link, writing does not.
    EXPECT_EQ(key->ReadInteger("SackOpts"), 1u);
    EXPECT_FALSE(key->WriteInteger("SackOpts", 0));
    EXPECT_EQ(f.conf(), foreign);
    EXPECT_EQ(readTextFile(f.t.path("elsewhere/sack")), "1\n");

    // sysctl.d cannot be written: the live setting is put back, so it never changes unkept.
    FixtureTree blocked;
    // A single setting is enough for the key to open. With a plain file at etc, the folder
    // etc/sysctl.d cannot be made even by root, so the line cannot be kept.
    blocked.write("proc/sys/net/ipv4/tcp_reordering", "3\n");
    blocked.write("etc", "a file where the folder should be");
    auto b =
        makeTcpipBinding(blocked.path("proc/sys"), blocked.path("etc/sysctl.d"))->open("x", RegAccess::Full);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->WriteInteger("TcpMaxDupAcks", 2));
    EXPECT_EQ(readTextFile(blocked.path("proc/sys/net/ipv4/tcp_reordering")), "3\n");
}

// Runs f as the ordinary user nobody in a child process; its result is the child's exit status.
template <class F> int asOrdinaryUser(F f) {
    pid_t pid = ::fork();
    if (pid == 0) {
        // The group goes first, because a process that has given up root may no longer change it.
        // The status 100 marks a failed switch and 101 a child that did not exit by itself, apart
        // from the test's own 1 and 2. _exit skips the exit handlers copied from the parent.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(100);
        ::_exit(f());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

TEST(TcpipKey, OpensForChangingOnlyWhereTheSettingsMayBeWritten) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make settings an ordinary user may not write";
    SysctlFixture f;
    // Lets the ordinary user into the tree, while the setting files below keep the permissions
    // they were created with.
    fs::permissions(f.t.root(), fs::perms::all);
    EXPECT_NE(f.key(RegAccess::Full), nullptr);
    int status = asOrdinaryUser([&] {
        if (f.key(RegAccess::Full) != nullptr)
            return 1;
        auto read = f.key(RegAccess::Read);
        return read && read->ReadInteger("TcpMaxDupAcks") == 3u ? 0 : 2;
    });
    EXPECT_EQ(status, 0);
}

// The whole Internet optimisation on this machine's registry with folder roots.
TEST(TcpipKey, OptimizeThenRestoreGivesBackEverySetting) {
    for (const char* rmemMax : {"212992\n", "4194304\n"}) {
        SCOPED_TRACE(rmemMax);
        SysctlFixture f(rmemMax);
        std::map<std::string, std::string> before;
        for (auto& e : fs::recursive_directory_iterator(f.t.path("proc/sys")))
            if (e.is_regular_file())
                before[e.path()] = *readTextFile(e.path());
        auto plat = makeLinuxPlatform();
        plat->registry = makeLinuxRegistry(f.t.path("registry.hive"), f.t.path("etc"), f.t.path("proc"));
        // plat ends with each round of the loop, so the former platform has to be put back before
        // that, or the global one would point to a destroyed object.
        Platform* old = setPlatform(plat.get());
        std::string backup = f.t.path("reg_old.dat");
        ApplyRegistryTweaks(internetTweakLines("Linux", ConCableDsl, false), false, backup);
        EXPECT_EQ(f.live("net/ipv4/tcp_reordering"), "3\n") << "the kernel's default is never lowered";
        EXPECT_EQ(f.live("net/ipv4/tcp_rmem"), "4096 256960 6291456\n");
        EXPECT_EQ(f.live("net/core/rmem_max"), std::string(rmemMax) == "212992\n" ? "256960\n" : "4194304\n")
            << "a larger window stays";
        EXPECT_TRUE(f.confExists());
        ApplyRegistryTweaks(internetTweakLines("Linux", ConCableDsl, true), true, backup);
        for (auto& [path, text] : before) {
            auto now = readTextFile(path);
            // tcp_rmem is let through here because its tabs come back as spaces, so the text
            // differs though the figures agree; it is compared on its own below.
            EXPECT_EQ(now.value_or("?") == text || path.ends_with("tcp_rmem"), true) << path;
        }
        EXPECT_EQ(f.live("net/ipv4/tcp_rmem"), "4096 131072 6291456\n");
        EXPECT_FALSE(f.confExists());
        EXPECT_EQ(readTextFile(backup), "");
        setPlatform(old);
    }
}

} // namespace
