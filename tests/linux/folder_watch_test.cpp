// The change notices behind the Run keys' kept values: what was read stays valid exactly until
// something in a watched folder changes, and a folder that cannot be watched is never taken as
// unchanged.
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "platform/linux/folder_watch.h"
#include "support/fixture_tree.h"

namespace fs = std::filesystem;

TEST(FolderWatch, UnchangedUntilSomethingInAFolderChanges) {
    FixtureTree t;
    t.write("a/keep.txt", "x");
    t.mkdir("b");
    struct Case {
        const char* what;
        std::function<void()> change;
        bool seen; // the change makes the folders count as changed
    };
    const Case cases[] = {
        {"a file made", [&] { t.write("a/new.txt", "n"); }, true},
        {"a file rewritten", [&] { t.write("a/keep.txt", "y"); }, true},
        {"a file's mode changed", [&] { fs::permissions(t.path("a/keep.txt"), fs::perms::owner_read); }, true},
        {"a file removed", [&] { fs::remove(t.path("a/new.txt")); }, true},
        {"the missing folder made", [&] { t.mkdir("b/autostart"); }, true},
        {"a file in it", [&] { t.write("b/autostart/e.desktop", "e"); }, true},
        {"a sibling of a watched folder", [&] { t.write("b/other.txt", "o"); }, false},
        {"a file in a folder below", [&] { t.write("a/below/deep.txt", "d"); }, true}, // making "below" is a change
        {"inside that folder below", [&] { t.write("a/below/deeper.txt", "d"); }, false},
        {"the missing folder's parent's other files", [&] { fs::remove(t.path("b/other.txt")); }, false},
        {"a watched folder moved away", [&] { fs::rename(t.path("b/autostart"), t.path("b/moved")); }, true},
        {"and back", [&] { fs::rename(t.path("b/moved"), t.path("b/autostart")); }, true},
        {"a watched folder removed", [&] { fs::remove_all(t.path("a")); }, true},
        {"and made again", [&] { t.mkdir("a"); }, true},
    };
    FolderWatch watch({t.path("a"), t.path("b/autostart")});
    EXPECT_FALSE(watch.unchanged()) << "nothing read yet";
    watch.arm();
    ASSERT_TRUE(watch.armed());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(watch.unchanged());
        c.change();
        EXPECT_EQ(watch.unchanged(), !c.seen);
        EXPECT_EQ(watch.unchanged(), !c.seen) << "asking again changes nothing";
        watch.arm();
        EXPECT_TRUE(watch.armed());
    }
}

TEST(FolderWatch, AFolderThatCannotBeWatchedIsNeverUnchanged) {
    FixtureTree t;
    t.write("file", "not a folder");
    t.mkdir("ok");
    for (const std::string& bad : {t.path("file/autostart"), std::string()}) {
        SCOPED_TRACE(bad);
        FolderWatch watch({t.path("ok"), bad});
        watch.arm();
        EXPECT_FALSE(watch.armed());
        EXPECT_FALSE(watch.unchanged());
    }
}

// A folder some levels below what exists is watched from the nearest folder there, and each
// folder made on the way down counts as a change.
TEST(FolderWatch, AFolderFarFromExistingIsWatchedFromAbove) {
    FixtureTree t;
    FolderWatch watch({t.path("none/at/all")});
    watch.arm();
    ASSERT_TRUE(watch.armed());
    EXPECT_TRUE(watch.unchanged());
    t.write("other.txt", "beside the way: no change");
    EXPECT_TRUE(watch.unchanged());
    for (const char* step : {"none", "none/at", "none/at/all"}) {
        SCOPED_TRACE(step);
        t.mkdir(step);
        EXPECT_FALSE(watch.unchanged());
        watch.arm();
        EXPECT_TRUE(watch.armed());
        EXPECT_TRUE(watch.unchanged());
    }
    t.write("none/at/all/entry.desktop", "e");
    EXPECT_FALSE(watch.unchanged());
}
