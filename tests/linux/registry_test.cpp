/*
 * Exercises the Linux registry through files in a fixture tree. The first tests open keys in a
 * hive file, change them, and then build another registry on the same path, so that what they read
 * must have come from disk. The others cover the key that describes the operating system, whose
 * values are derived from the os-release file and the kernel release instead of being stored. The
 * last test installs a platform for the whole process and has to put the old one back.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "monitors/os_name.h"
#include "platform/linux/file_text.h"
#include "platform/linux/linux_services.h"
#include "platform/linux/registry.h"
#include "support/fixture_tree.h"

namespace {

const char* const PerfOS = "SYSTEM\\CurrentControlSet\\Services\\PerfOS\\Performance";
const char* const PerfDisk = "SYSTEM\\CurrentControlSet\\Services\\PerfDisk\\Performance";

TEST(LinuxRegistry, HiveStartsWithThePerformanceKeysAndPersistsChanges) {
    FixtureTree t;
    std::string hive = t.path("config/velocitrone/registry.hive");
    {
        // The block destroys this registry before the next one opens the hive, so nothing read
        // later can come from its memory.
        LinuxRegistry reg(hive);
        EXPECT_NE(reg.OpenKey(HKEY_LOCAL_MACHINE, PerfOS, RegAccess::Read), nullptr);
        auto disk = reg.OpenKey(HKEY_LOCAL_MACHINE, PerfDisk, RegAccess::Full);
        ASSERT_NE(disk, nullptr);
        // Opening keys, even with full access, leaves the disk alone; the first successful write
        // creates both the folder and the file.
        EXPECT_FALSE(std::filesystem::exists(hive)) << "nothing is written before a change";
        EXPECT_TRUE(disk->WriteInteger("Disable Performance Counters", 1));
        EXPECT_TRUE(std::filesystem::exists(hive)) << "folders are created";
        auto run = reg.OpenKey(HKEY_CURRENT_USER, "Software\\Velocitrone", RegAccess::Full, true);
        // The hive is text with one entry per line, so a value holding a line break shows that
        // such characters survive the trip to disk and back.
        EXPECT_TRUE(run->WriteString("Note", "two\nlines"));
    }
    for (auto& e : std::filesystem::directory_iterator(t.path("config/velocitrone")))
        EXPECT_EQ(e.path().filename(), "registry.hive") << "no temporary file is left";

    LinuxRegistry again(hive);
    auto disk = again.OpenKey(HKEY_LOCAL_MACHINE, PerfDisk, RegAccess::Read);
    ASSERT_NE(disk, nullptr);
    // Key paths and value names are matched without regard to case: both are asked for here in
    // lower case, though they were written in mixed case.
    EXPECT_EQ(disk->ReadInteger("disable performance counters"), 1u);
    EXPECT_EQ(again.OpenKey(HKEY_CURRENT_USER, "software\\velocitrone", RegAccess::Read)->ReadString("Note"),
              "two\nlines");
    EXPECT_TRUE(
        again.OpenKey(HKEY_CURRENT_USER, "Software\\Velocitrone", RegAccess::Full)->DeleteValue("Note"));
    // A third registry reads the file while the second is still alive, which proves that the
    // deletion was written at once and not on destruction.
    LinuxRegistry third(hive);
    EXPECT_FALSE(
        third.OpenKey(HKEY_CURRENT_USER, "Software\\Velocitrone", RegAccess::Read)->ValueExists("Note"));
}

TEST(LinuxRegistry, DamagedHiveKeepsWhatReads) {
    FixtureTree t;
    // The last line breaks off inside the quotes of the value "half". The complete value before it
    // must still load, so the key ends up with one value name, not two.
    t.write("r.hive", "Velocitrone registry hive 1\n[HKEY_LOCAL_MACHINE\\" + std::string(PerfOS) +
                          "]\n\"Disable Performance Counters\"=dword:00000001\n\"half\"=\"");
    LinuxRegistry reg(t.path("r.hive"));
    auto key = reg.OpenKey(HKEY_LOCAL_MACHINE, PerfOS, RegAccess::Read);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->ReadInteger("Disable Performance Counters"), 1u);
    EXPECT_EQ(key->GetValueNames().size(), 1u);
    EXPECT_NE(reg.OpenKey(HKEY_LOCAL_MACHINE, PerfDisk, RegAccess::Read), nullptr)
        << "the start keys are added";
}

TEST(LinuxRegistry, AHiveThatCannotBeWrittenReportsFailure) {
    FixtureTree t;
    // A regular file sits where the folder would have to be, so the hive can never be created.
    // Opening the key still succeeds, because the start keys need no file; only the write reports
    // the failure.
    t.write("file", "a file where the hive's folder should be");
    LinuxRegistry reg(t.path("file/registry.hive"));
    auto key = reg.OpenKey(HKEY_LOCAL_MACHINE, PerfOS, RegAccess::Full);
    ASSERT_NE(key, nullptr);
    EXPECT_FALSE(key->WriteInteger("Disable Performance Counters", 0));
}

TEST(OsRelease, PrettyNameAndProductName) {
    struct Case {
        const char* text;
        const char* pretty;
        const char* product;
    } cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
         "Debian GNU/Linux 12 (bookworm)", "Debian GNU/Linux 12 (bookworm)"},
        {"PRETTY_NAME=\"Ubuntu 22.04.4 LTS\"\n", "Ubuntu 22.04.4 LTS", "Ubuntu 22.04.4 LTS (Linux)"},
        {"PRETTY_NAME='Alpine v3.19'\n", "Alpine v3.19", "Alpine v3.19 (Linux)"},
        {"PRETTY_NAME=Gentoo\n", "Gentoo", "Gentoo (Linux)"},
        {"PRETTY_NAME=\"Say \\\"hi\\\" OS\"\n", "Say \"hi\" OS", "Say \"hi\" OS (Linux)"},
        {"NAME=Foo\n", "Linux", "Linux"},
        {"", "Linux", "Linux"},
        {"PRETTY_NAME=\"\"\n", "Linux", "Linux"},
        {"PRETTY_NAME=\"Unterminated\n", "Unterminated", "Unterminated (Linux)"},
    };
    // The product name gets " (Linux)" only where the pretty name lacks that word: "Gentoo"
    // becomes "Gentoo (Linux)", while the Debian name stays as it is. A missing or empty
    // PRETTY_NAME falls back to "Linux", which for the same reason gains no suffix.
    for (const Case& c : cases) {
        EXPECT_EQ(parseOsReleasePrettyName(c.text), c.pretty) << c.text;
        EXPECT_EQ(osProductName(parseOsReleasePrettyName(c.text)), c.product) << c.text;
    }
}

TEST(OsIdentityKey, ServedFromOsReleaseAndTheKernelReleaseReadOnly) {
    FixtureTree t;
    t.write("etc/os-release", "PRETTY_NAME=\"Ubuntu 24.04 LTS\"\n");
    t.write("proc/sys/kernel/osrelease", "6.8.0-31-generic\n");
    auto reg = makeLinuxRegistry(t.path("hive"), t.path("etc"), t.path("proc"));
    // The leading backslash is accepted, and the newline that ends the kernel release file is not
    // part of the value read below.
    auto key = reg->OpenKey(HKEY_LOCAL_MACHINE, "\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
                            RegAccess::Read);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->ReadString("ProductName"), "Ubuntu 24.04 LTS (Linux)");
    EXPECT_EQ(key->ReadString("CurrentVersion"), "6.8.0-31-generic");
    EXPECT_EQ(key->GetValueNames(), (std::vector<std::string>{"ProductName", "CurrentVersion"}));
    EXPECT_FALSE(key->WriteString("ProductName", "Windows XP"));
    // The refusal already comes at opening with full access, and a path in lower case does not get
    // round it.
    EXPECT_EQ(
        reg->OpenKey(HKEY_LOCAL_MACHINE, "software\\microsoft\\windows nt\\currentversion", RegAccess::Full),
        nullptr)
        << "the system's identity cannot be changed";
    EXPECT_EQ(
        reg->OpenKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", RegAccess::Read),
        nullptr);
}

TEST(OsIdentityKey, VendorOsReleaseWhenTheSystemHasNone) {
    FixtureTree t;
    t.write("usr/lib/os-release", "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
    t.mkdir("etc");
    // Each call builds a new registry, so the second call sees the os-release file written in
    // between.
    auto key = [&] {
        return makeLinuxRegistry(t.path("hive"), t.path("etc"), t.path("proc"), t.path("usr/lib"))
            ->OpenKey(HKEY_LOCAL_MACHINE, OsIdentityKeyPath, RegAccess::Read)
            ->ReadString("ProductName");
    };
    EXPECT_EQ(key(), "Debian GNU/Linux 12 (bookworm)");
    t.write("etc/os-release", "PRETTY_NAME=\"Fedora Linux 40\"\n");
    EXPECT_EQ(key(), "Fedora Linux 40") << "/etc/os-release comes first";
}

TEST(OsIdentityKey, ThisMachineIsLinux) {
    FixtureTree t;
    auto plat = makeLinuxPlatform();
    plat->registry = makeLinuxRegistry(t.path("registry.hive"));
    // The platform is handed over as a raw pointer and stays owned by this test, so the old one
    // must be back before the test returns.
    Platform* old = setPlatform(plat.get());
    resetOsName();
    EXPECT_EQ(GetOsName(), "Linux");
    auto key = platform().registry->OpenKey(HKEY_LOCAL_MACHINE, OsIdentityKeyPath, RegAccess::Read);
    ASSERT_NE(key, nullptr);
    auto kernel = readTextFile("/proc/sys/kernel/osrelease");
    ASSERT_TRUE(kernel.has_value());
    // The file ends in a newline that the registry value lacks, so it is added back before
    // comparing.
    EXPECT_EQ(key->ReadString("CurrentVersion").value_or("") + "\n", *kernel);
    resetOsName();
    setPlatform(old);
}

} // namespace
