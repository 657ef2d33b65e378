// The startup shortcuts as desktop entries in autostart folders, read, written and deleted
// through the start-up list.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "platform/linux/desktop_entry.h"
#include "platform/linux/file_text.h"
#include "platform/linux/startup_shortcuts.h"
#include "platform/sim/sim_platform.h"
#include "startup/startup_loader.h"
#include "support/fixture_tree.h"
#include "text/exec_line.h"

namespace {

// The desktop-entry shortcuts of a private tree: <root>/etc/xdg/autostart for all users,
// <root>/home/<user>/.config/autostart for each user (the current one is "tester"); names of
// unknown users (empty or longer than 32 characters) have no home.
class StartupShortcutsTest : public ::testing::Test {
protected:
    // Builds the service on the private tree and puts it into the simulated platform. homeOf holds
    // its own copy of the root path, because the callback lives on in the service after r is moved
    // away.
    StartupShortcutsTest() {
        StartupShortcutRoots r;
        r.etcRoot = tree.path("etc");
        r.user = "tester";
        r.home = tree.path("home/tester");
        r.dataDirs = {tree.path("share")};
        const std::string base = tree.root();
        r.homeOf = [base](const std::string& user) -> std::optional<std::string> {
            if (user.empty() || user.size() > 32)
                return std::nullopt;
            return base + "/home/" + user;
        };
        plat.sim.startupShortcuts = makeStartupShortcuts(std::move(r));
    }
    std::string root() { return tree.root(); }
    std::string shared() { return root() + "/etc/xdg/autostart"; }
    std::string own() { return root() + "/home/tester/.config/autostart"; }
    // Creates the folder on demand and replaces a file of the same name. The stream is a
    // temporary, so the text is written out and the file closed by the end of the statement,
    // before anything reads it.
    void put(const std::string& folder, const std::string& name, const std::string& text) {
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/" + name) << text;
    }
    // Declared before the platform and the loader, so it is destroyed last, after the service that
    // holds paths into it.
    FixtureTree tree;
    ScopedSimPlatform plat;
    StartupLoader loader;
};

// The shared folder answers to exactly "All Users"; "all users" is taken for an ordinary user
// name. A name of 300 characters exceeds the 32 that homeOf accepts, so it has no home and no
// folder.
TEST_F(StartupShortcutsTest, EachOwnerHasItsFolder) {
    StartupShortcuts& s = *platform().startupShortcuts;
    EXPECT_EQ(s.StartupFolder("All Users"), shared());
    EXPECT_EQ(s.StartupFolder("tester"), own());
    EXPECT_EQ(s.StartupFolder("guest"), root() + "/home/guest/.config/autostart");
    EXPECT_EQ(s.StartupFolder("all users"), root() + "/home/all users/.config/autostart")
        << "compared exactly";
    EXPECT_EQ(s.StartupFolder(std::string(300, 'u')), std::nullopt);
}

// Four files are put down and three are listed, as readme.txt is passed over.
// "/usr/libexec/indexer --quiet" is split into the folder "/usr/libexec/" with its slash, the
// target "indexer" and the arguments "--quiet". An entry without an Exec line still appears, with
// an empty target and its own path as the folder.
TEST_F(StartupShortcutsTest, ReloadListsTheSharedFolderFirstAndWhatItCannotRead) {
    put(shared(), "indexer.desktop",
        "[Desktop Entry]\nType=Application\nName=Indexer\nExec=/usr/libexec/indexer --quiet\n");
    put(own(), "notes.desktop", "[Desktop Entry]\nType=Application\nName=Notes\nExec=notes\n");
    put(own(), "broken.desktop", "[Desktop Entry]\nName=No Command\n");
    put(own(), "readme.txt", "not a shortcut");
    loader.Reload();
    const auto& l = loader.shortcuts();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].link, "indexer.desktop");
    EXPECT_EQ(l[0].owner, "All Users");
    EXPECT_EQ(l[0].target, "indexer");
    EXPECT_EQ(l[0].folder, "/usr/libexec/");
    EXPECT_EQ(l[0].arguments, "--quiet");
    // The two entries of the user's folder may come in either order, as a directory listing
    // promises none, so each is recognised by its link name.
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(l[i].owner, "tester");
        if (l[i].link == "notes.desktop") {
            EXPECT_EQ(l[i].target, "notes");
            EXPECT_EQ(l[i].folder, "") << "a program without a folder";
        } else {
            EXPECT_EQ(l[i].link, "broken.desktop");
            EXPECT_EQ(l[i].target, "");
            EXPECT_EQ(l[i].folder, own() + "/broken.desktop");
        }
    }
}

TEST_F(StartupShortcutsTest, AnAddedShortcutStartsExactlyThatProgramWhateverItsPathHolds) {
    // The path holds characters with a meaning in an Exec line: space, quotes, dollar, percent,
    // backslash and backtick. Splitting the written line again must give the path unchanged as one
    // argument.
    const std::string folder = "/opt/my apps/\"quoted\" $HOME 100% \\back`tick`";
    loader.AddShortcut({"Velocitrone.desktop", "velo citrone", folder, "tester", "traybar"});
    std::optional<std::string> text = readTextFile(own() + "/Velocitrone.desktop");
    ASSERT_TRUE(text);
    EXPECT_EQ(desktopEntryValue(*text, "Type"), "Application");
    EXPECT_EQ(desktopEntryValue(*text, "Name"), "Velocitrone");
    EXPECT_EQ(desktopEntryValue(*text, "Icon"), "velocitrone");
    EXPECT_EQ(desktopEntryValue(*text, "X-GNOME-Autostart-enabled"), "true");
    EXPECT_EQ(splitExecLine(*desktopEntryValue(*text, "Exec")),
              (std::vector<std::string>{folder + "/velo citrone", "traybar"}));

    // Again: the file is overwritten and the entry listed twice, once read back and once added.
    loader.Reload();
    // Adding does not look for an entry with the same link. Entry 0 was read back from the file,
    // so its folder ends in a slash; entry 1 is kept as handed in, "/usr/bin" without one. The
    // file itself now holds just the second program.
    loader.AddShortcut({"Velocitrone.desktop", "velocitrone", "/usr/bin", "tester", "traybar"});
    ASSERT_EQ(loader.shortcuts().size(), 2u);
    EXPECT_EQ(loader.shortcuts()[0].folder, folder + "/");
    EXPECT_EQ(loader.shortcuts()[1].folder, "/usr/bin");
    EXPECT_EQ(splitExecLine(*desktopEntryValue(*readTextFile(own() + "/Velocitrone.desktop"), "Exec")),
              (std::vector<std::string>{"/usr/bin/velocitrone", "traybar"}));

    // An owner without a folder: nothing written, nothing listed.
    loader.AddShortcut({"Other.desktop", "x", "/bin", std::string(300, 'u'), ""});
    EXPECT_EQ(loader.shortcuts().size(), 2u);
}

// Both folders hold the same file name and the shared one is listed first, so one removal takes
// the shared file with its entry and leaves the user's.
TEST_F(StartupShortcutsTest, RemoveDeletesTheFirstListedAndKeepsAnEntryWhoseFileStays) {
    const std::string entry =
        "[Desktop Entry]\nType=Application\nName=V\nExec=/usr/bin/velocitrone traybar\n";
    put(shared(), "Velocitrone.desktop", entry);
    put(own(), "Velocitrone.desktop", entry);
    loader.Reload();
    ASSERT_EQ(loader.shortcuts().size(), 2u);
    loader.RemoveShortcut("velocitrone.desktop"); // the name compares with case
    EXPECT_EQ(loader.shortcuts().size(), 2u);
    loader.RemoveShortcut("Velocitrone.desktop");
    EXPECT_FALSE(std::filesystem::exists(shared() + "/Velocitrone.desktop"));
    EXPECT_TRUE(std::filesystem::exists(own() + "/Velocitrone.desktop"));
    ASSERT_EQ(loader.shortcuts().size(), 1u);
    EXPECT_EQ(loader.shortcuts()[0].owner, "tester");

    // The file went meanwhile: it is not deleted, so the entry stays.
    std::filesystem::remove(own() + "/Velocitrone.desktop");
    loader.RemoveShortcut("Velocitrone.desktop");
    EXPECT_EQ(loader.shortcuts().size(), 1u);
}

TEST_F(StartupShortcutsTest, AnEntryTellsItsNameAndIconOnlyWhenItReadsAsOne) {
    put(own(), "agent.desktop",
        "[Desktop Entry]\nType=Application\nName=Tray Agent\nIcon=tray-agent\nExec=/opt/agent --tray\n");
    put(own(), "nameless.desktop", "[Desktop Entry]\nExec=/opt/n\n");
    // The length is given because the text contains a zero byte, at which a plain literal would
    // end. It is 16 for the header line, 6 for Name=X, 2 for the control bytes, 1 for the line end
    // and 12 for the Exec line: 37.
    put(own(), "binary.desktop", std::string("[Desktop Entry]\nName=X\0\1\nExec=/opt/b\n", 37));
    StartupShortcuts& s = *platform().startupShortcuts;
    std::optional<ShortcutTarget> t = s.readShortcut(own() + "/agent.desktop");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->path, "/opt/agent");
    EXPECT_EQ(t->arguments, "--tray");
    EXPECT_EQ(t->name, "Tray Agent");
    EXPECT_EQ(t->icon, "tray-agent");
    // An Exec line alone is enough for reading; the missing name and icon come back as empty
    // strings.
    t = s.readShortcut(own() + "/nameless.desktop");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->name, "");
    EXPECT_EQ(t->icon, "");
    EXPECT_FALSE(s.readShortcut(own() + "/binary.desktop")) << "a binary file is no desktop entry";
    EXPECT_FALSE(s.readShortcut(own() + "/missing.desktop"));
}

} // namespace
