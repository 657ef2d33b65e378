// Files the program rewrites: whole or not at all, never through a planted link, keeping the
// file's mode and, when written as root, its owner.
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/linux/file_text.h"
#include "support/fixture_tree.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> names(const std::string& folder) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(folder))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

struct stat statOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

TEST(AtomicFile, ReplacesWholeKeepsTheModeAndLeavesNoTemporaryFile) {
    FixtureTree t;
    t.write("f/settings.dat", "old");
    ::chmod(t.path("f/settings.dat").c_str(), 0600);
    writeFileAtomically(t.path("f/settings.dat"), "new text");
    EXPECT_EQ(readTextFile(t.path("f/settings.dat")), "new text");
    EXPECT_EQ(statOf(t.path("f/settings.dat")).st_mode & 07777, 0600u);
    writeFileAtomically(t.path("f/fresh.dat"), "");
    EXPECT_EQ(readTextFile(t.path("f/fresh.dat")), "");
    EXPECT_EQ(names(t.path("f")), (std::vector<std::string>{"fresh.dat", "settings.dat"}));
}

// The temporary name of earlier versions (path + ".tmp" + pid) could be planted as a link to
// any file; no name that exists before the write is ever opened.
TEST(AtomicFile, PlantedLinksAreNeverFollowed) {
    FixtureTree t;
    t.write("victim", "precious");
    t.mkdir("shared");
    std::string target = t.path("shared/user.js");
    fs::create_symlink(t.path("victim"), target + ".tmp" + std::to_string(::getpid()));
    fs::create_symlink(t.path("victim"), target);
    writeFileAtomically(target, "pref");
    EXPECT_EQ(readTextFile(t.path("victim")), "precious");
    EXPECT_FALSE(fs::is_symlink(target)) << "the link at the target is replaced, not written through";
    EXPECT_EQ(readTextFile(target), "pref");
}

TEST(AtomicFile, AFailedWriteKeepsTheOldFileAndLeavesNothingBehind) {
    FixtureTree t;
    t.write("f/a.dat", "old");
    t.mkdir("f/dir.dat"); // a folder cannot be replaced by a file
    EXPECT_THROW(writeFileAtomically(t.path("f/dir.dat"), "x"), std::runtime_error);
    EXPECT_THROW(writeFileAtomically(t.path("missing/a.dat"), "x"), std::runtime_error);
    EXPECT_EQ(names(t.path("f")), (std::vector<std::string>{"a.dat", "dir.dat"}));
    EXPECT_EQ(readTextFile(t.path("f/a.dat")), "old");
}

// Root rewriting a user's user.js or autostart entry must not take the file from the user (it
// writes there as the user).
TEST(AtomicFile, AsRootAUsersFileStaysTheUsers) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root";
    FixtureTree t;
    ::chmod(t.root().c_str(), 0755); // the user can reach the own home, as on a real machine
    t.mkdir("home");
    ASSERT_EQ(::chown(t.path("home").c_str(), 4321, 4322), 0);
    t.write("home/user.js", "a");
    ASSERT_EQ(::chown(t.path("home/user.js").c_str(), 4321, 4322), 0);
    ::chmod(t.path("home/user.js").c_str(), 0640);
    writeFileAtomically(t.path("home/user.js"), "b");
    struct stat st = statOf(t.path("home/user.js"));
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    writeFileAtomically(t.path("home/new.desktop"), "c");
    EXPECT_EQ(statOf(t.path("home/new.desktop")).st_uid, 4321u) << "a new file belongs to its folder's owner";

    t.write("rootfile", "r");
    writeFileAtomically(t.path("rootfile"), "s");
    EXPECT_EQ(statOf(t.path("rootfile")).st_uid, 0u);
}

} // namespace
