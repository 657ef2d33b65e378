#include <filesystem>
#include <gtest/gtest.h>

#include "optimizers/registry_tweaks.h"
#include "optimizers/tweak_lists.h"
#include "platform/linux/file_text.h"
#include "platform/linux/firefox_binding.h"
#include "platform/linux/linux_services.h"
#include "support/fixture_tree.h"

namespace fs = std::filesystem;

namespace {

const std::string Pref = "user_pref(\"network.http.max-persistent-connections-per-server\", ";

class EnvHome {
public:
    explicit EnvHome(const std::string& value) {
        if (const char* old = std::getenv("HOME"))
            old_ = old;
        ::setenv("HOME", value.c_str(), 1);
    }
    ~EnvHome() { ::setenv("HOME", old_.c_str(), 1); }

private:
    std::string old_;
};

TEST(FirefoxProfiles, FoundInTheThreeLocationsInsideHomeOnly) {
    FixtureTree t;
    std::string home = t.path("home");
    t.mkdir("home/.mozilla/firefox/abc.default-release");
    t.mkdir("home/elsewhere/absolute.profile");
    t.mkdir("outside.profile");
    t.write("home/.mozilla/firefox/profiles.ini",
            "[Install4F96D1932A9F858E]\r\nDefault=abc.default-release\r\n\r\n"
            "[Profile0]\r\nName=default-release\r\nIsRelative=1\r\nPath=abc.default-release\r\n\r\n"
            "[Profile1]\nIsRelative=0\nPath=" + home + "/elsewhere/absolute.profile\n"
            "[Profile2]\nIsRelative=1\nPath=../../../outside.profile\n"
            "[Profile3]\nIsRelative=0\nPath=" + t.path("outside.profile") + "\n"
            "[Profile4]\nPath=missing.profile\n"
            "[Profile5]\nPath=abc.default-release\n"
            "[General]\nPath=abc.default-release\nStartWithLastProfile=1\n");
    t.mkdir("home/snap/firefox/common/.mozilla/firefox/snap.profile");
    t.write("home/snap/firefox/common/.mozilla/firefox/profiles.ini", "[Profile0]\nPath=snap.profile\nIsRelative=1\n");
    t.mkdir("home/.var/app/org.mozilla.firefox/.mozilla/firefox/flat.profile");
    t.write("home/.var/app/org.mozilla.firefox/.mozilla/firefox/profiles.ini", "[Profile0]\nPath=flat.profile\n");
    fs::create_symlink(t.path("outside.profile"), t.path("home/.mozilla/firefox/link.profile"));
    t.write("home/.mozilla/firefox/profiles.ini",
            *readTextFile(t.path("home/.mozilla/firefox/profiles.ini")) + "[Profile6]\nPath=link.profile\n");

    std::string real = fs::canonical(home).string();
    EXPECT_EQ(firefoxProfileFolders(home),
              (std::vector<std::string>{real + "/.mozilla/firefox/abc.default-release",
                                        real + "/elsewhere/absolute.profile",
                                        real + "/snap/firefox/common/.mozilla/firefox/snap.profile",
                                        real + "/.var/app/org.mozilla.firefox/.mozilla/firefox/flat.profile"}));
    EXPECT_TRUE(firefoxProfileFolders("").empty());
    EXPECT_TRUE(firefoxProfileFolders(t.path("nobody")).empty());
}

// Setting the preference and removing it again gives back the file byte for byte; the value read
// is the last well-formed setting.
TEST(UserJs, SetAndRemoveKeepEveryOtherLine) {
    struct Case {
        const char* what;
        std::string text;
        std::optional<int32_t> value;
    } cases[] = {
        {"empty", "", std::nullopt},
        {"other lines", "user_pref(\"browser.startup.page\", 3);\n// note\n", std::nullopt},
        {"no last line end", "user_pref(\"a\", 1);", std::nullopt},
        {"CR LF", "user_pref(\"a\", 1);\r\nuser_pref(\"b\", 2);\r\n", std::nullopt},
        {"syntax error", "user_pref(\"a\", 1\n" + Pref + "\"six\");\n" + Pref + "6)\n", std::nullopt},
        {"blank line only", "\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(userJsConnections(c.text), c.value);
        std::string set = setUserJsConnections(c.text, 20);
        EXPECT_EQ(userJsConnections(set), 20);
        EXPECT_EQ(set.rfind(c.text, 0), 0u) << "added at the end";
        EXPECT_EQ(removeUserJsConnections(set), c.text);
        EXPECT_EQ(userJsConnections(setUserJsConnections(set, 4)), 4);
    }
    EXPECT_EQ(setUserJsConnections("a;\r\n", 20), "a;\r\n" + Pref + "20);\r\n");
    EXPECT_EQ(setUserJsConnections("a;", 20), "a;\n" + Pref + "20);");

    // Set twice: Firefox takes the last; a write sets both lines in place, a delete removes both.
    std::string twice = "x;\n" + Pref + "8);\r\ny;\n  " + Pref + " 12 ) ;  \n";
    EXPECT_EQ(userJsConnections(twice), 12);
    EXPECT_EQ(setUserJsConnections(twice, 20), "x;\n" + Pref + "20);\r\ny;\n" + Pref + "20);\n");
    EXPECT_EQ(removeUserJsConnections(twice), "x;\ny;\n");
}

class FirefoxKey : public ::testing::Test {
protected:
    void SetUp() override {
        t.write("home/.mozilla/firefox/profiles.ini", "[Profile0]\nPath=one\n[Profile1]\nPath=two\n");
        t.write("home/.mozilla/firefox/one/user.js", userJs);
        t.mkdir("home/.mozilla/firefox/two");
        plat = makeLinuxPlatform();
        plat->registry = makeLinuxRegistry(t.path("registry.hive"), t.path("etc"), t.path("proc"));
        old = setPlatform(plat.get());
    }
    void TearDown() override { setPlatform(old); }
    std::unique_ptr<RegistryKey> key(RegAccess access = RegAccess::Full) {
        return platform().registry->OpenKey(HKEY_CURRENT_USER, InternetSettingsKeyPath, access);
    }
    std::optional<std::string> userJs1() { return readTextFile(t.path("home/.mozilla/firefox/one/user.js")); }
    std::optional<std::string> userJs2() { return readTextFile(t.path("home/.mozilla/firefox/two/user.js")); }

    FixtureTree t;
    EnvHome home{t.path("home")};
    const std::string userJs = "// Mine\r\nuser_pref(\"browser.cache.disk.enable\", false);\r\n";
    std::unique_ptr<Platform> plat;
    Platform* old = nullptr;
};

TEST_F(FirefoxKey, ThePreferenceIsTheValueAndOtherValuesLiveInTheHive) {
    auto k = key();
    ASSERT_NE(k, nullptr);
    EXPECT_FALSE(k->ValueExists("MaxConnectionsPerServer"));
    EXPECT_TRUE(k->WriteInteger("maxconnectionsperserver", 20));
    EXPECT_EQ(userJs1(), userJs + Pref + "20);\r\n");
    EXPECT_EQ(userJs2(), Pref + "20);\n") << "every profile";
    EXPECT_EQ(k->GetDataType("MaxConnectionsPerServer"), REG_DWORD);
    EXPECT_EQ(k->ReadInteger("MaxConnectionsPerServer"), 20u);
    EXPECT_FALSE(k->WriteString("MaxConnectionsPerServer", "20"));

    EXPECT_TRUE(k->WriteInteger("MaxConnectionsPer1_0Server", 20));
    EXPECT_EQ(k->GetValueNames(), (std::vector<std::string>{"MaxConnectionsPerServer", "MaxConnectionsPer1_0Server"}));
    EXPECT_NE(readTextFile(t.path("registry.hive")).value_or("").find("MaxConnectionsPer1_0Server"), std::string::npos);
    EXPECT_EQ(userJs1()->find("1_0"), std::string::npos);

    EXPECT_TRUE(k->DeleteValue("MaxConnectionsPerServer"));
    EXPECT_EQ(userJs1(), userJs);
    EXPECT_EQ(userJs2(), std::nullopt) << "a file the program made goes again";
    EXPECT_FALSE(k->DeleteValue("MaxConnectionsPerServer"));
    EXPECT_TRUE(k->DeleteValue("MaxConnectionsPer1_0Server"));
    EXPECT_TRUE(k->GetValueNames().empty());

    EXPECT_FALSE(key(RegAccess::Read)->WriteInteger("MaxConnectionsPerServer", 4));
    EXPECT_EQ(platform().registry->OpenKey(HKEY_USERS, std::string(".DEFAULT\\") + InternetSettingsKeyPath,
                                           RegAccess::Read),
              nullptr);
}

TEST_F(FirefoxKey, NoProfileNoKey) {
    fs::remove(t.path("home/.mozilla/firefox/profiles.ini"));
    EXPECT_EQ(key(RegAccess::Read), nullptr);
    EXPECT_EQ(key(), nullptr);
}

TEST_F(FirefoxKey, AUserJsThatIsNoFileIsNotRewritten) {
    fs::create_directory(t.path("home/.mozilla/firefox/two/user.js"));
    EXPECT_FALSE(key()->WriteInteger("MaxConnectionsPerServer", 20));
    EXPECT_TRUE(fs::is_directory(t.path("home/.mozilla/firefox/two/user.js")));
    EXPECT_EQ(userJs1(), userJs + Pref + "20);\r\n") << "the other profile still gets it";
}

TEST_F(FirefoxKey, OptimizeThenRestoreGivesBackUserJsByteForByte) {
    t.write("home/.mozilla/firefox/two/user.js", Pref + "4);\nuser_pref(\"x\", 1);");
    const std::string two = *userJs2();
    std::string backup = t.path("reg_old.dat");
    ApplyRegistryTweaks(browserTweakLines("Linux", ConLanFiber, false), false, backup);
    EXPECT_EQ(userJsConnections(*userJs1()), 20);
    EXPECT_EQ(userJsConnections(*userJs2()), 20);
    EXPECT_EQ(readTextFile(backup),
              "HKEY_CURRENT_USER\\" + std::string(InternetSettingsKeyPath) + "\\MaxConnectionsPerServer=4\r\n" +
                  "HKEY_CURRENT_USER\\" + InternetSettingsKeyPath + "\\MaxConnectionsPer1_0Server=VALUE_DID_NOT_EXIST\r\n");
    ApplyRegistryTweaks(browserTweakLines("Linux", ConModem, true), true, backup);
    EXPECT_EQ(userJsConnections(*userJs1()), 4) << "the value read before is the one put back";
    EXPECT_EQ(userJs2(), two);
    EXPECT_EQ(readTextFile(backup), "");
}

} // namespace
