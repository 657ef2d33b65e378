/*
 * Checks that a Firefox preference serves as the registry value MaxConnectionsPerServer, and that
 * undoing an optimization brings back the former files. The first tests cover finding profile
 * folders and editing user.js text. The FirefoxKey fixture then points HOME and the platform at a
 * temporary tree, where tests write through the registry key, through ApplyRegistryTweaks or
 * through the complete optimize mode. The backup file carries the former state from the optimizing
 * run to the restoring one, so those calls must come in that order.
 */
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cli/optimize_mode.h"
#include "monitors/os_name.h"
#include "optimizers/registry_tweaks.h"
#include "optimizers/tweak_lists.h"
#include "platform/linux/file_text.h"
#include "platform/linux/firefox_binding.h"
#include "platform/linux/linux_services.h"
#include "platform/sim/sim_platform.h"
#include "support/fixture_tree.h"

namespace fs = std::filesystem;

namespace {

// The line up to its value; tests add the number and the end, so Pref + "20);" is one complete
// setting.
const std::string Pref = "user_pref(\"network.http.max-persistent-connections-per-server\", ";

// Replaces HOME while the object lives. The environment belongs to the whole process, so two such
// objects must be destroyed in reverse order of creation for the right value to return.
class EnvHome {
public:
    // The old value is copied before setenv, which may make the pointer from getenv invalid.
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
    // Profile2 climbs three folders from home/.mozilla/firefox and so reaches the existing
    // outside.profile; Profile3 names the same folder directly. Both are dropped for lying outside
    // home, Profile4 because it is missing, and Profile5 because it repeats Profile0. The Path
    // under [General] adds no profile either.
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
    // Where Firefox makes new profiles today; looked at first.
    t.mkdir("home/.config/mozilla/firefox/new.profile");
    t.write("home/.config/mozilla/firefox/profiles.ini", "[Profile0]\nPath=new.profile\nIsRelative=1\n");
    // The link itself lies inside home but leads outside, so the check has to follow it. The old
    // profiles.ini is read in full before write replaces it with the longer text.
    fs::create_symlink(t.path("outside.profile"), t.path("home/.mozilla/firefox/link.profile"));
    t.write("home/.mozilla/firefox/profiles.ini",
            *readTextFile(t.path("home/.mozilla/firefox/profiles.ini")) + "[Profile6]\nPath=link.profile\n");

    // The folders come back with links resolved, so the expected paths need the resolved home as
    // well; the temporary folder may itself be reached through a link.
    std::string real = fs::canonical(home).string();
    EXPECT_EQ(firefoxProfileFolders(home),
              (std::vector<std::string>{real + "/.config/mozilla/firefox/new.profile",
                                        real + "/.mozilla/firefox/abc.default-release",
                                        real + "/elsewhere/absolute.profile",
                                        real + "/snap/firefox/common/.mozilla/firefox/snap.profile",
                                        real + "/.var/app/org.mozilla.firefox/.mozilla/firefox/flat.profile"}));
    // $XDG_CONFIG_HOME moves that folder, also out of home; a relative one counts as unset.
    t.mkdir("config/mozilla/firefox/xdg.profile");
    t.write("config/mozilla/firefox/profiles.ini", "[Profile0]\nPath=xdg.profile\n");
    auto xdg = firefoxProfileFolders(home, t.path("config"));
    ASSERT_FALSE(xdg.empty());
    EXPECT_EQ(xdg[0], fs::canonical(t.path("config")).string() + "/mozilla/firefox/xdg.profile");
    EXPECT_EQ(xdg.size(), 5u) << "~/.config is then not looked at";
    EXPECT_EQ(firefoxProfileFolders(home, "config")[0], real + "/.config/mozilla/firefox/new.profile");
    EXPECT_TRUE(firefoxProfileFolders("").empty());
    EXPECT_TRUE(firefoxProfileFolders(t.path("nobody")).empty());
}

// Setting the preference and removing it again gives back the file byte for byte; the value read
// is the last well-formed setting.
TEST(UserJs, SetAndRemoveKeepEveryOtherLine) {
    // No row holds a well-formed setting, because removal would delete that too and the text could
    // not come back. In the "syntax error" row the quoted "six" and the line without a semicolon
    // don't count as settings and must survive removal.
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
        // With position 0, rfind can match only at the very start, so this proves that the old
        // text is an unchanged prefix.
        EXPECT_EQ(set.rfind(c.text, 0), 0u) << "added at the end";
        EXPECT_EQ(removeUserJsConnections(set), c.text);
        EXPECT_EQ(userJsConnections(setUserJsConnections(set, 4)), 4);
    }
    // The added line takes over the text's CR LF. If the last line had no end, the added one has
    // none either, which lets removal take away the line break in between: "a;" comes back without
    // a newline.
    EXPECT_EQ(setUserJsConnections("a;\r\n", 20), "a;\r\n" + Pref + "20);\r\n");
    EXPECT_EQ(setUserJsConnections("a;", 20), "a;\n" + Pref + "20);");

    // Set twice: Firefox takes the last; a write sets both lines in place, a delete removes both.
    std::string twice = "x;\n" + Pref + "8);\r\ny;\n  " + Pref + " 12 ) ;  \n";
    EXPECT_EQ(userJsConnections(twice), 12);
    EXPECT_EQ(setUserJsConnections(twice, 20), "x;\n" + Pref + "20);\r\ny;\n" + Pref + "20);\n");
    EXPECT_EQ(removeUserJsConnections(twice), "x;\ny;\n");
}

// Every text made of these pieces, up to six of them, that sets no preference comes back byte
// for byte after the preference was set and removed again (a lone CR, blanks, lines without an
// end, a preference glued to other text).
TEST(UserJs, SetThenRemoveGivesBackAnyTextByteForByte) {
    const std::string pieces[] = {"a", "\r", "\n", " ", Pref + "4);"};
    std::vector<std::string> texts = {""};
    // Each round adds every piece to the texts of the round before, which lie from "from" up to
    // "to". Round one extends the empty text to 5 texts, round two extends indexes 1 to 5 to 25
    // more, and after six rounds there are 19531. The end is fixed before the loop because
    // push_back makes the vector grow.
    for (size_t from = 0, length = 0; length < 6; ++length) {
        size_t to = texts.size();
        for (size_t i = from; i < to; ++i)
            for (auto& p : pieces)
                texts.push_back(texts[i] + p);
        from = to;
    }
    for (const std::string& text : texts) {
        // A text that already has a valid setting can't come back: setting changes that line in
        // place and removal deletes it.
        if (userJsConnections(text))
            continue;
        std::string set = setUserJsConnections(text, 20);
        // An assertion stops at the first failing text instead of reporting thousands, and
        // PrintToString makes its CR and LF visible.
        ASSERT_EQ(userJsConnections(set), 20) << testing::PrintToString(text);
        ASSERT_EQ(removeUserJsConnections(set), text) << testing::PrintToString(text);
    }
    // With a bare LF the added break would join the text's own CR to form a CR LF, and removal
    // could no longer tell whose CR it was.
    EXPECT_EQ(setUserJsConnections("a\r", 20), "a\r\r\n" + Pref + "20);") << "the CR stays with its line";
}

// Profile one starts with a user.js that uses CR LF and profile two has none, so each write covers
// both adding to a file and creating one.
class FirefoxKey : public ::testing::Test {
protected:
    void SetUp() override {
        t.write("home/.mozilla/firefox/profiles.ini", "[Profile0]\nPath=one\n[Profile1]\nPath=two\n");
        t.write("home/.mozilla/firefox/one/user.js", userJs);
        t.mkdir("home/.mozilla/firefox/two");
        t.write("etc/os-release", "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
        plat = makeLinuxPlatform();
        // The hive, etc and proc folders are given as paths in the tree, while the Firefox folders
        // are found through HOME, which the home member has already changed.
        plat->registry = makeLinuxRegistry(t.path("registry.hive"), t.path("etc"), t.path("proc"));
        plat->clock = std::make_unique<SimClock>(); // no real waiting in the optimizer's steps
        old = setPlatform(plat.get());
        resetOsName();
    }
    // The former platform goes back while plat still exists; otherwise platform() would be left
    // referring to a destroyed object.
    void TearDown() override {
        resetOsName();
        setPlatform(old);
    }
    // Gives nullptr if no profile is found, so tests that use the result directly rely on the
    // profiles made in SetUp.
    std::unique_ptr<RegistryKey> key(RegAccess access = RegAccess::Full) {
        return platform().registry->OpenKey(HKEY_CURRENT_USER, InternetSettingsKeyPath, access);
    }
    // Reads the disk anew at each call. No value means that the file is absent, which the tests
    // keep apart from an empty file.
    std::optional<std::string> userJs1() { return readTextFile(t.path("home/.mozilla/firefox/one/user.js")); }
    std::optional<std::string> userJs2() { return readTextFile(t.path("home/.mozilla/firefox/two/user.js")); }
    std::optional<std::string> file(const std::string& rel) { return readTextFile(t.path("home/.mozilla/firefox/" + rel)); }
    // velocitrone --optimize browser with the program's folder app/; its status and output.
    int optimizeMode(std::string& output) {
        std::FILE* out = std::tmpfile();
        int status = runOptimizeMode("browser", t.path("app/"), out, stderr);
        // A stream that was written must be repositioned before it is read. The output is cleared
        // as well, so a second run's text doesn't follow the first's.
        std::rewind(out);
        output.clear();
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, out)) > 0)
            output.append(buf, n);
        std::fclose(out);
        return status;
    }

    // Members are initialized in this order: home and backup take their paths from t, so t must
    // stay first.
    FixtureTree t;
    EnvHome home{t.path("home")};
    const std::string userJs = "// Mine\r\nuser_pref(\"browser.cache.disk.enable\", false);\r\n";
    std::unique_ptr<Platform> plat;
    Platform* old = nullptr;
    const std::string backup = t.path("reg_old.dat");
    // A backup line is this name, an equals sign and the former state.
    const std::string entryName = "HKEY_CURRENT_USER\\" + std::string(InternetSettingsKeyPath) + "\\MaxConnectionsPerServer";
};

TEST_F(FirefoxKey, ThePreferenceIsTheValueAndOtherValuesLiveInTheHive) {
    auto k = key();
    ASSERT_NE(k, nullptr);
    EXPECT_FALSE(k->ValueExists("MaxConnectionsPerServer"));
    // Written in lower case and read back in mixed case below: value names ignore case.
    EXPECT_TRUE(k->WriteInteger("maxconnectionsperserver", 20));
    EXPECT_EQ(userJs1(), userJs + Pref + "20);\r\n");
    EXPECT_EQ(userJs2(), Pref + "20);\n") << "every profile";
    EXPECT_EQ(k->GetDataType("MaxConnectionsPerServer"), REG_DWORD);
    EXPECT_EQ(k->ReadInteger("MaxConnectionsPerServer"), 20u);
    // The preference is a number, so a string is refused even if it holds digits.
    EXPECT_FALSE(k->WriteString("MaxConnectionsPerServer", "20"));

    EXPECT_TRUE(k->WriteInteger("MaxConnectionsPer1_0Server", 20));
    // The preference is listed first, then the values from the hive.
    EXPECT_EQ(k->GetValueNames(), (std::vector<std::string>{"MaxConnectionsPerServer", "MaxConnectionsPer1_0Server"}));
    EXPECT_NE(readTextFile(t.path("registry.hive")).value_or("").find("MaxConnectionsPer1_0Server"), std::string::npos);
    EXPECT_EQ(userJs1()->find("1_0"), std::string::npos);

    EXPECT_TRUE(k->DeleteValue("MaxConnectionsPerServer"));
    EXPECT_EQ(userJs1(), userJs);
    EXPECT_EQ(userJs2(), std::nullopt) << "a file the program made goes again";
    EXPECT_FALSE(k->DeleteValue("MaxConnectionsPerServer"));
    EXPECT_TRUE(k->DeleteValue("MaxConnectionsPer1_0Server"));
    EXPECT_TRUE(k->GetValueNames().empty());

    // A key opened for reading refuses the write, and the same path under HKEY_USERS gives no key,
    // since the profiles belong to the current user.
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
    // A folder in the place of user.js makes the write fail for this profile alone, so the test
    // can see what happens to the other one.
    fs::create_directory(t.path("home/.mozilla/firefox/two/user.js"));
    EXPECT_FALSE(key()->WriteInteger("MaxConnectionsPerServer", 20));
    EXPECT_TRUE(fs::is_directory(t.path("home/.mozilla/firefox/two/user.js")));
    EXPECT_EQ(userJs1(), userJs + Pref + "20);\r\n") << "the other profile still gets it";

    // An optimisation is done whole or not at all: the profile that took the line gives it back.
    key()->DeleteValue("MaxConnectionsPerServer");
    // False in both calls means optimize; the restoring calls elsewhere pass true. The run names
    // the refused value and stops there, with the first profile and the backup left as if it had
    // not begun.
    TweakRun run = ApplyRegistryTweaks(browserTweakLines("Linux", ConLanFiber, false), false, backup);
    EXPECT_EQ(run.refused, entryName);
    EXPECT_EQ(userJs1(), userJs);
    EXPECT_EQ(readTextFile(backup), "") << "no entry claims a change";
    EXPECT_FALSE(key()->ValueExists("MaxConnectionsPer1_0Server")) << "the lines after it are not applied";
}

// Each profile keeps its own former state, in user.js and in prefs.js (which Firefox fills from
// user.js when it runs, and reads first): a profile without a line gets none back, a profile's
// own value is not replaced by another's.
TEST_F(FirefoxKey, EachProfileGetsBackItsOwnUserJsAndPrefsJs) {
    const std::string odd = "th;r,e%e"; // a folder name holding the state's own separators
    t.write("home/.mozilla/firefox/profiles.ini",
            "[Profile0]\nPath=one\n[Profile1]\nPath=two\n[Profile2]\nPath=" + odd + "\n");
    const std::string prefs1 = "// Mozilla User Preferences\n\nuser_pref(\"browser.startup.page\", 3);\n";
    const std::string prefs2 = "user_pref(\"a\", 1);\n" + Pref + "10);\nuser_pref(\"z\", 2);\n";
    const std::string user3 = "// set by hand\r\n" + Pref + "4);\r\n", prefs3 = Pref + "4);\n";
    // Three different former states: one has no setting in either file, two has 10 in prefs.js
    // only, and the third has 4 in both. A single shared state could not restore them.
    t.write("home/.mozilla/firefox/one/prefs.js", prefs1);
    t.write("home/.mozilla/firefox/two/prefs.js", prefs2); // chosen in about:config, no user.js
    t.write("home/.mozilla/firefox/" + odd + "/user.js", user3);
    t.write("home/.mozilla/firefox/" + odd + "/prefs.js", prefs3);

    ApplyRegistryTweaks(browserTweakLines("Linux", ConLanFiber, false), false, backup);
    for (const std::string& p : {std::string("one"), std::string("two"), odd})
        EXPECT_EQ(userJsConnections(file(p + "/user.js").value_or("")), 20) << p;
    std::string saved = readTextFile(backup).value_or("");
    // The states of the three profiles share this one entry, which must stand at the very start of
    // the backup.
    EXPECT_EQ(saved.find(entryName + "=FIREFOX_PROFILES;"), 0u) << saved;
    EXPECT_EQ(saved.find_first_of("\r\n"), saved.find("\r\n")) << "the state is one line";

    // Firefox ran on every profile and copied the value into prefs.js.
    t.write("home/.mozilla/firefox/one/prefs.js", prefs1 + Pref + "20);\n");
    // The copied 20 has replaced the 10 in the middle of the file. The restore must bring back the
    // number at that same place, so the lines around it are compared too.
    t.write("home/.mozilla/firefox/two/prefs.js", "user_pref(\"a\", 1);\n" + Pref + "20);\nuser_pref(\"z\", 2);\n");
    t.write("home/.mozilla/firefox/" + odd + "/prefs.js", Pref + "20);\n");
    // The connection type differs from the one used to optimize, yet the files return to the saved
    // states: the backup decides what is restored.
    TweakRun run = ApplyRegistryTweaks(browserTweakLines("Linux", ConModem, true), true, backup);
    EXPECT_EQ(run.refused, "");
    EXPECT_EQ(run.waitReason, "");
    EXPECT_EQ(userJs1(), userJs);
    EXPECT_EQ(file("one/prefs.js"), prefs1);
    EXPECT_EQ(userJs2(), std::nullopt);
    EXPECT_EQ(file("two/prefs.js"), prefs2);
    EXPECT_EQ(file(odd + "/user.js"), user3);
    EXPECT_EQ(file(odd + "/prefs.js"), prefs3);
    EXPECT_EQ(readTextFile(backup), "");
}

// A backup written before profiles had states of their own holds one plain state; it restores
// every profile to it, as it did.
TEST_F(FirefoxKey, AnOlderBackupsPlainStateStillRestores) {
    // With "4" both profiles end up holding that value, including the one that had no user.js.
    // With VALUE_DID_NOT_EXIST the line goes from both, and the file that held nothing else is
    // deleted.
    struct Case {
        const char* state;
        std::optional<std::string> one, two;
    } cases[] = {
        {"4", userJs + Pref + "4);\r\n", Pref + "4);\n"},
        {"VALUE_DID_NOT_EXIST", userJs, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Puts 20 back in both profiles, since each row starts from the files the row before left
        // behind.
        ASSERT_TRUE(key()->WriteInteger("MaxConnectionsPerServer", 20));
        t.write("reg_old.dat", entryName + "=" + c.state + "\r\n");
        ApplyRegistryTweaks(browserTweakLines("Linux", ConModem, true), true, backup);
        EXPECT_EQ(userJs1(), c.one);
        EXPECT_EQ(userJs2(), c.two);
        EXPECT_EQ(readTextFile(backup), "");
    }
}

// Holds the lock a running Firefox holds on its profile, from another process, until destroyed.
class ProfileLock {
public:
    explicit ProfileLock(const std::string& folder) {
        int ready[2];
        // If a pipe can't be made, locked() stays false and the test's assertion ends it there.
        if (::pipe(ready) != 0 || ::pipe(release_) != 0)
            return;
        pid_ = ::fork();
        // The child closes its own copy of the release pipe's write end, or its read would never
        // see the end. It leaves through _exit, so the exit handlers of the copied test program
        // don't run twice.
        if (pid_ == 0) {
            int fd = ::open((folder + "/.parentlock").c_str(), O_RDWR | O_CREAT, 0644);
            // Start and length are zero, and a zero length means up to the end of the file, so the
            // whole file is locked.
            struct flock l {};
            l.l_type = F_WRLCK;
            l.l_whence = SEEK_SET;
            char c = fd >= 0 && ::fcntl(fd, F_SETLK, &l) == 0 ? 'y' : 'n';
            (void)!::write(ready[1], &c, 1);
            ::close(release_[1]);
            (void)!::read(release_[0], &c, 1); // until the parent closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release_[0]);
        char c = 'n';
        // Blocks until the child has answered, so the lock is already held when the constructor
        // returns. The parent has closed its own write end, so a child that dies early gives a
        // short read instead of a hang.
        locked_ = ::read(ready[0], &c, 1) == 1 && c == 'y';
        ::close(ready[0]);
    }
    ~ProfileLock() {
        ::close(release_[1]);
        // The closed pipe lets the child end, so it must come before this wait or both would wait
        // forever. Once waitpid returns, the lock is gone with the process.
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
    }
    bool locked() const { return locked_; }

private:
    int release_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool locked_ = false;
};

// While Firefox runs on a profile it would write prefs.js again when it ends: that profile keeps
// its state and the marker stays, the run says the browser must be closed and ends with status
// 1; the next run restores the rest.
TEST_F(FirefoxKey, ARestoreWaitsForFirefoxToClose) {
    // The NUL is added as a single char because inside the literal it would end the string.
    t.write("app/settings.dat", std::string("con_type=2,con_speed=100,con_speed_unit=1,") + '\0');
    std::string out;
    // The same command does both jobs: this first call optimizes and leaves app/http_opt.dat, and
    // the later calls restore while that file exists.
    ASSERT_EQ(optimizeMode(out), 0) << out;
    EXPECT_EQ(userJs2(), Pref + "20);\n");
    t.write("home/.mozilla/firefox/two/prefs.js", Pref + "20);\n");
    {
        // The lock lasts to the end of this block, so the last run below finds the profile free.
        ProfileLock lock(t.path("home/.mozilla/firefox/two"));
        ASSERT_TRUE(lock.locked());
        EXPECT_EQ(optimizeMode(out), 1);
        // The message names the folder with links resolved, so the expected text needs the same
        // form.
        std::string two = fs::canonical(t.path("home/.mozilla/firefox/two")).string();
        EXPECT_NE(out.find("\nResults\nClose Firefox, then restore again: it runs on the profile " + two +
                           " and would keep the optimized setting.\n"),
                  std::string::npos)
            << out;
        EXPECT_TRUE(fs::exists(t.path("app/http_opt.dat")));
        EXPECT_EQ(userJs1(), userJs) << "the profile not in use is restored";
        EXPECT_EQ(userJs2(), Pref + "20);\n");
        EXPECT_EQ(file("two/prefs.js"), Pref + "20);\n");
        // The entry stays in the backup because the waiting profile's former state is still needed
        // by the next run.
        EXPECT_NE(readTextFile(t.path("app/reg_old.dat")).value_or("").find("MaxConnectionsPerServer="), std::string::npos);
    }
    EXPECT_EQ(optimizeMode(out), 0) << out;
    EXPECT_NE(out.find("\nYour Original Browser Settings have been Restored\n"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(t.path("app/http_opt.dat")));
    EXPECT_EQ(userJs1(), userJs);
    EXPECT_EQ(userJs2(), std::nullopt);
    // The emptied prefs.js is kept, unlike the user.js the program made, which is deleted.
    EXPECT_EQ(file("two/prefs.js"), "") << "no line, as before Firefox first ran";
}

// With no profile anywhere there is nothing to optimize, and the run says so.
TEST_F(FirefoxKey, NoProfileNothingToOptimize) {
    fs::remove(t.path("home/.mozilla/firefox/profiles.ini"));
    t.write("app/settings.dat", std::string("con_type=1,con_speed=8,con_speed_unit=1,") + '\0');
    std::string out;
    EXPECT_EQ(optimizeMode(out), 1);
    EXPECT_NE(out.find("\nResults\nNo Firefox profile was found.\n"), std::string::npos) << out;
    // A marker left here would make the next run try to restore settings that were never changed.
    EXPECT_FALSE(fs::exists(t.path("app/http_opt.dat")));
}

TEST_F(FirefoxKey, OptimizeThenRestoreGivesBackUserJsByteForByte) {
    // This file already has the setting, and its last line has no line end. The restore has to
    // return the 4 without adding a newline.
    t.write("home/.mozilla/firefox/two/user.js", Pref + "4);\nuser_pref(\"x\", 1);");
    const std::string two = *userJs2();
    ApplyRegistryTweaks(browserTweakLines("Linux", ConLanFiber, false), false, backup);
    EXPECT_EQ(userJsConnections(*userJs1()), 20);
    EXPECT_EQ(userJsConnections(*userJs2()), 20);
    std::string saved = readTextFile(backup).value_or("");
    // Skips the preference's own entry, the first line. The rest must be exactly one entry, for
    // the hive value, which did not exist before.
    EXPECT_EQ(saved.substr(saved.find("\r\n") + 2),
              "HKEY_CURRENT_USER\\" + std::string(InternetSettingsKeyPath) + "\\MaxConnectionsPer1_0Server=VALUE_DID_NOT_EXIST\r\n");
    ApplyRegistryTweaks(browserTweakLines("Linux", ConModem, true), true, backup);
    EXPECT_EQ(userJs1(), userJs) << "a profile that had no line gets none, not another profile's value";
    EXPECT_EQ(userJs2(), two);
    EXPECT_EQ(readTextFile(backup), "");
}

} // namespace
