#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/linux/autostart_binding.h"
#include "platform/linux/file_text.h"
#include "platform/linux/owner_identity.h"
#include "platform/linux/registry.h"
#include "support/fixture_tree.h"

namespace fs = std::filesystem;

namespace {

const uid_t User = 65534; // nobody: an account other than root's on every Debian machine

// A user's home (the user's own) beside files of root's, for a run as root.
struct UserHome {
    FixtureTree t;
    std::string home = t.path("home");
    std::string autostart = home + "/.config/autostart";
    UserHome() {
        ::chmod(t.root().c_str(), 0755);
        t.mkdir("home/.config/autostart");
        for (const std::string& p : {home, home + "/.config", autostart})
            EXPECT_EQ(::chown(p.c_str(), User, User), 0);
        // A secret only root may read, written as a desktop entry.
        t.write("secret/backup.desktop",
                "[Desktop Entry]\nType=Application\nName=B\nExec=backup\nroot-secret=42\n");
        ::chmod(t.path("secret").c_str(), 0755);
        ::chmod(t.path("secret/backup.desktop").c_str(), 0600);
        // A package's entry that anybody may read.
        t.write("package/tool.desktop", "[Desktop Entry]\nType=Application\nName=T\nExec=tool --tray\n");
        ::chmod(t.path("package").c_str(), 0755);
        ::chmod(t.path("package/tool.desktop").c_str(), 0644);
        fs::create_symlink(t.path("secret/backup.desktop"), autostart + "/backup.desktop");
        fs::create_symlink(t.path("package/tool.desktop"), autostart + "/tool.desktop");
        EXPECT_EQ(::lchown((autostart + "/backup.desktop").c_str(), User, User), 0);
        EXPECT_EQ(::lchown((autostart + "/tool.desktop").c_str(), User, User), 0);
    }
    // Whether any file under the home holds the secret.
    bool secretInHome() const {
        for (auto& e : fs::recursive_directory_iterator(home))
            if (!e.is_symlink() && e.is_regular_file() &&
                readTextFile(e.path().string()).value_or("").find("root-secret") != std::string::npos)
                return true;
        return false;
    }
};

uid_t fsuidNow() {
    return uid_t(::setfsuid(uid_t(-1)));
}

TEST(OwnerIdentity, RootActsAsTheOwnerOfTheUsersFolderOnThisThreadAlone) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root";
    UserHome h;
    EXPECT_EQ(folderOwnerOf(h.autostart + "/new.desktop"), long(User));
    EXPECT_EQ(folderOwnerOf(h.autostart + "/missing/deeper/x"), long(User));
    EXPECT_EQ(folderOwnerOf(h.t.path("secret/backup.desktop")), -1);
    // A thread that already runs (a new one would take the identity of the thread making it).
    std::promise<void> asked;
    std::promise<uid_t> answer;
    std::thread other([&] {
        asked.get_future().wait();
        answer.set_value(fsuidNow());
    });
    {
        OwnerIdentity as(h.autostart + "/x");
        EXPECT_TRUE(as.taken());
        EXPECT_EQ(fsuidNow(), User);
        asked.set_value();
        EXPECT_EQ(answer.get_future().get(), 0u) << "another thread keeps root's identity";
        other.join();
        EXPECT_FALSE(readTextFile(h.t.path("secret/backup.desktop")).has_value());
    }
    EXPECT_EQ(fsuidNow(), 0u);
    EXPECT_TRUE(readTextFile(h.t.path("secret/backup.desktop")).has_value()) << "root again";
    {
        OwnerIdentity as(h.t.path("secret/x"));
        EXPECT_FALSE(as.taken()) << "root's own folder";
    }

    // The program's own files in the home: written as the user, and never read through a link
    // to what the user could not read.
    writeFileAtomically(h.home + "/settings.dat", "x");
    struct stat st {};
    ASSERT_EQ(::stat((h.home + "/settings.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, User);
    fs::create_symlink(h.t.path("secret/backup.desktop"), h.home + "/spwl.dat");
    EXPECT_THROW(readWholeFile(h.home + "/spwl.dat"), std::runtime_error);
    EXPECT_EQ(readWholeFile(h.home + "/settings.dat"), "x");
}

// The planted link to root's secret is no entry for root either: not listed, never replaced, its
// text never copied; a link to an entry the user could read works as it does for the user.
TEST(OwnerIdentity, RootSwitchesAUsersEntriesAsTheUserWould) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root";
    UserHome h;
    FixtureTree sys;
    LinuxRegistry reg{h.t.path("registry.hive")};
    reg.bind(HKEY_CURRENT_USER, RunKeyPath, makeUserRunBinding(h.autostart));
    reg.bind(HKEY_LOCAL_MACHINE, RunKeyPath, makeSystemRunBinding(h.autostart, {sys.path("xdg/autostart")}));
    auto key = reg.OpenKey(HKEY_CURRENT_USER, RunKeyPath, RegAccess::Full);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->GetValueNames(), std::vector<std::string>{"tool"});
    EXPECT_FALSE(key->DeleteValue("backup"));
    EXPECT_FALSE(key->WriteString("backup", "backup"));
    EXPECT_TRUE(fs::is_symlink(h.autostart + "/backup.desktop"));

    EXPECT_TRUE(key->DeleteValue("tool"));
    const std::string tool = h.autostart + "/tool.desktop";
    EXPECT_FALSE(fs::is_symlink(tool));
    struct stat st {};
    ASSERT_EQ(::stat(tool.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, User);
    EXPECT_EQ(readTextFile(tool).value_or(""),
              "[Desktop Entry]\nType=Application\nName=T\nExec=tool --tray\nHidden=true\n");
    EXPECT_EQ(readTextFile(h.t.path("package/tool.desktop")).value_or(""),
              "[Desktop Entry]\nType=Application\nName=T\nExec=tool --tray\n")
        << "the package's file is never written";
    EXPECT_TRUE(key->WriteString("tool", "tool --tray"));

    // A new entry and the folders made for it belong to the user.
    fs::remove_all(h.home + "/.config/autostart");
    EXPECT_TRUE(key->WriteString("fresh", "fresh-app"));
    ASSERT_EQ(::stat(h.autostart.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, User);
    ASSERT_EQ(::stat((h.autostart + "/fresh.desktop").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, User);
    EXPECT_FALSE(h.secretInHome());
}

} // namespace
