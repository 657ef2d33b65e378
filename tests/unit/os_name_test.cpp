#include "support/monitor_test.h"

namespace {

const char* const NtKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
const char* const WinKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

class OsName : public MonitorTest {
protected:
    void SetUp() override {
        MonitorTest::SetUp();
        // The simulated machine starts with contents that read as Linux; the tests for missing
        // keys need them gone.
        sim.simRegistry().tree = RegTree{};
    }
    void set(const char* key, const char* value, const char* text) {
        sim.simRegistry()
            .tree.openKey(HKEY_LOCAL_MACHINE, key, RegAccess::Full, true)
            ->WriteString(value, text);
    }
};

// "Microsoft Windows NT 2000" fits both NT and 2000, and the later test, 2000, decides.
TEST(OsNameOfProduct, LaterTestsOverrideEarlierOnes) {
    struct Case {
        const char* product;
        const char* name;
    } cases[] = {
        {"Microsoft Windows 95", "95"},
        {"Microsoft Windows 98", "98"},
        {"Microsoft Windows ME", "ME"},
        {"Microsoft Windows NT Workstation", "NT"},
        {"4.0", "NT"},
        {"Microsoft Windows 2000", "2000"},
        {"Microsoft Windows NT 2000", "2000"},
        {"Microsoft Windows XP", "XP"},
        {"Windows Server 2003", ""},
        {"Windows 10 Pro", ""},
        {"microsoft windows xp", ""}, // case-sensitive
        {"Debian GNU/Linux 12 (bookworm)", "Linux"},
        {"Fedora Linux 40 (Workstation Edition)", "Linux"},
        {"Alpine 3.19 (Linux)", "Linux"},
        {"Linux Mint 21 XP edition", "Linux"}, // the Linux test is the last
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(osNameOfProduct(c.product), c.name) << c.product;
}

TEST_F(OsName, ProductNameFirst) {
    set(NtKey, "ProductName", "Microsoft Windows XP");
    set(NtKey, "CurrentVersion", "4.0");
    // "4.0" alone would give NT, so XP proves that ProductName wins.
    EXPECT_EQ(GetOsName(), "XP");
}

TEST_F(OsName, CurrentVersionWhenThereIsNoProductName) {
    set(NtKey, "CurrentVersion", "4.0");
    EXPECT_EQ(GetOsName(), "NT");
}

TEST_F(OsName, Windows9xKeyWhenTheNtKeyIsMissing) {
    set(WinKey, "ProductName", "Microsoft Windows 98");
    EXPECT_EQ(GetOsName(), "98");
}

TEST_F(OsName, KeptOnceRecognisedAndReadAgainWhileNot) {
    set(NtKey, "ProductName", "Windows 10 Pro");
    EXPECT_EQ(GetOsName(), "");
    set(NtKey, "ProductName", "Microsoft Windows 2000");
    EXPECT_EQ(GetOsName(), "2000") << "an unrecognised name is looked up again";
    set(NtKey, "ProductName", "Microsoft Windows XP");
    EXPECT_EQ(GetOsName(), "2000") << "a recognised name is kept for the run";
}

TEST_F(OsName, NoKeysGiveNothing) {
    EXPECT_EQ(GetOsName(), "");
}

TEST_F(OsName, SimulatedMachineIsLinuxByDefault) {
    // Has its own default registry, so the tree emptied in SetUp is not the one read here.
    ScopedSimPlatform fresh;
    EXPECT_EQ(GetOsName(), "Linux");
}

} // namespace
