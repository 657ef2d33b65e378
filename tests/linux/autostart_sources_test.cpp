// The probe's autostart step keeps what it read of each source while the source tells it has not
// changed; every change must still show at the very next update.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <utime.h>

#include "platform/linux/autostart_binding.h"
#include "platform/linux/registry.h"
#include "platform/platform.h"
#include "probe/pautostart.h"
#include "run/run_context.h"
#include "support/fixture_tree.h"

namespace fs = std::filesystem;

namespace {

using Entries = std::map<std::string, bool>; // command, switched on

// The user folder serves the HKEY_CURRENT_USER Run key and the system folder the
// HKEY_LOCAL_MACHINE one. The system binding is given the user folder too, because a user entry
// can hide a system entry with the same file name. What the updates share within a test is
// `sources`, so a stale value kept there would show up in the next result.
class AutostartSourcesTest : public ::testing::Test {
protected:
    // setPlatform takes a plain pointer while `p` keeps the ownership, so the registry is put in
    // place first and the former platform is remembered for TearDown.
    void SetUp() override {
        auto reg = std::make_unique<LinuxRegistry>(t.path("registry.hive"));
        reg->bind(HKEY_CURRENT_USER, RunKeyPath, makeUserRunBinding(user));
        reg->bind(HKEY_LOCAL_MACHINE, RunKeyPath, makeSystemRunBinding(user, {system}));
        p->registry = std::move(reg);
        old = setPlatform(p.get());
        oldFolder = run().AppDir;
        run().AppDir = t.path("app/");
        t.mkdir("app");
    }
    // Runs before the members are destroyed, so the platform pointer is put back while `p` is
    // still alive and no later test is left with a dangling one or with this tree's AppDir.
    void TearDown() override {
        run().AppDir = oldFolder;
        setPlatform(old);
    }
    // One update of a fresh tree with the sources kept from the updates before.
    Entries update() {
        // The root is new each time: an entry can be in the result only if this very read added
        // it, whether from the files or from what `sources` kept.
        PComputer root;
        readAutostartEntries(root, sources);
        Entries out;
        for (auto& child : root.children)
            if (child->type == P_AUTOSTART) {
                // The type tag checked above is what makes the static cast valid. The map is keyed
                // by command, so two entries with one command would fall together; visible entries
                // in the steps therefore have different commands.
                auto* e = static_cast<PAutostart*>(child.get());
                out[e->command] = e->enabled;
            }
        return out;
    }
    // A group of disabled.txt.
    static std::string group(const std::string& command) {
        // Four CR LF lines: command, root key as a signed 32-bit number, key path, and the command
        // again. Groups for commands of equal length are equally long, which the step from off1 to
        // off2 needs.
        return command + "\r\n" + std::to_string(int32_t(HKEY_CURRENT_USER)) + "\r\nSoftware\\Run\r\n" +
               command + "\r\n";
    }
    // Writes the file in place and gives it the same modification time as before, so that only
    // its content tells the versions apart.
    void rewriteKeepingTime(const std::string& path, const std::string& text) {
        { std::ofstream(path, std::ios::binary | std::ios::trunc) << text; }
        // The stream sits in a block of its own, so it is flushed and closed by now; a write after
        // utime would set a new modification time. utime cannot set the inode's change time, which
        // the kernel moves to the present.
        utimbuf old{1577836800, 1577836800}; // 2020-01-01
        // A failed ASSERT leaves only this helper; the step still goes on to its comparisons.
        ASSERT_EQ(::utime(path.c_str(), &old), 0);
    }

    // Declared first because `user` and `system` are built from it, and so also destroyed last.
    FixtureTree t;
    std::string user = t.path("home/autostart");
    std::string system = t.path("xdg/autostart");
    std::unique_ptr<Platform> p = makeLinuxPlatform(); // its registry replaced by the fixture's
    Platform* old = nullptr;
    std::string oldFolder;
    AutostartSources sources;
};

TEST_F(AutostartSourcesTest, EveryChangeShowsAtTheNextUpdate) {
    const std::string entry = "[Desktop Entry]\nType=Application\nExec=";
    t.write("home/autostart/u.desktop", entry + "mine\n");
    t.write("xdg/autostart/a.desktop", entry + "one\n");
    const std::string disabled = t.path("app/disabled.txt");
    // The steps build on one another: each changes the tree the step before left, and `shown` is
    // the whole list expected, not the difference. From bee to bea and from off1 to off2 the
    // length, the modification time and the file itself stay the same.
    struct Step {
        const char* what;
        std::function<void()> change;
        Entries shown;
    } steps[] = {
        {"as set up", [] {}, {{"mine", true}, {"one", true}}},
        {"a user entry added",
         [&] { t.write("home/autostart/b.desktop", entry + "bee\n"); },
         {{"mine", true}, {"one", true}, {"bee", true}}},
        {"a user entry's command changed in place, as long as before",
         [&] { rewriteKeepingTime(user + "/b.desktop", entry + "bea\n"); },
         {{"mine", true}, {"one", true}, {"bea", true}}},
        {"a system entry hidden by the user's of its name",
         [&] { t.write("home/autostart/a.desktop", entry + "one\nHidden=true\n"); },
         {{"mine", true}, {"bea", true}}},
        {"the hiding entry removed",
         [&] { fs::remove(user + "/a.desktop"); },
         {{"mine", true}, {"one", true}, {"bea", true}}},
        {"a system entry removed",
         [&] { fs::remove(system + "/a.desktop"); },
         {{"mine", true}, {"bea", true}}},
        {"an entry switched off by the program",
         [&] { rewriteKeepingTime(disabled, group("off1")); },
         {{"mine", true}, {"bea", true}, {"off1", false}}},
        {"disabled.txt rewritten within the same moment, as long and as old as before",
         [&] { rewriteKeepingTime(disabled, group("off2")); },
         {{"mine", true}, {"bea", true}, {"off2", false}}},
        {"disabled.txt replaced by another file",
         [&] {
             // Written under another name and renamed over the old file, so the path leads to
             // another inode though nobody wrote to the old one.
             t.write("app/disabled.new", group("off2") + group("off3"));
             fs::rename(t.path("app/disabled.new"), disabled);
         },
         {{"mine", true}, {"bea", true}, {"off2", false}, {"off3", false}}},
        {"disabled.txt removed", [&] { fs::remove(disabled); }, {{"mine", true}, {"bea", true}}},
        {"the user folder removed", [&] { fs::remove_all(user); }, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        EXPECT_EQ(update(), s.shown);
        // The second update meets sources already filled by the first, so kept content must give
        // the same entries as content just read.
        EXPECT_EQ(update(), s.shown) << "again, nothing changed";
    }
}

TEST(FileStampTest, TellsVersionsApartAndSettlesOnlyOldFiles) {
    FixtureTree t;
    const std::string path = t.path("f.txt");
    const FileStamp missing = fileStamp(path);
    EXPECT_FALSE(missing.exists);
    EXPECT_TRUE(missing.settled) << "its coming gives another stamp";
    t.write("f.txt", "one");
    const FileStamp one = fileStamp(path);
    EXPECT_TRUE(one.exists);
    EXPECT_FALSE(one.sameAs(missing));
    EXPECT_FALSE(one.settled) << "just written: a second write may keep its times";
    EXPECT_TRUE(fileStamp(path).sameAs(one));
    // Grows from 3 to 11 bytes, so the stamps differ even if both writes fall within one clock
    // tick.
    t.write("f.txt", "one, longer");
    EXPECT_FALSE(fileStamp(path).sameAs(one));
    t.write("g.txt", "two");
    // A rename keeps the inode of the file it moves, so the path now shows the one of g.txt.
    fs::rename(t.path("g.txt"), path);
    EXPECT_NE(fileStamp(path).inode, one.inode);
    // Here the system reports that a part of the path is not a folder, a different error from a
    // file that does not exist; both must count as missing.
    const FileStamp below = fileStamp(t.path("f.txt/below"));
    EXPECT_FALSE(below.exists);
    EXPECT_TRUE(below.settled) << "a path through a file is missing, as one without a file";
}

// Two writes within one tick of a coarse clock can leave a file as long and as timed as before:
// only a stamp taken well after the last change may stand for the content read after it.
TEST(FileStampTest, SettledOnlyWellAfterTheLastChange) {
    // Times are in nanoseconds. Both the modification and the change must lie more than 3 s before
    // `now`: an age of exactly 3000000000 ns is not settled, 3000000001 ns is. A time after `now`
    // has a negative age and so is never settled.
    const int64_t s = 1000000000, now = int64_t(1800000000) * s;
    struct Case {
        const char* what;
        int64_t modified, changed;
        bool settled;
    } cases[] = {
        {"both long ago", now - 3600 * s, now - 3600 * s, true},
        {"changed within the same second", now - 3600 * s, now - s / 2, false},
        {"changed 2 s ago, a coarse file system's step", now - 3600 * s, now - 2 * s, false},
        {"just over the margin", now - 3 * s - 1, now - 3 * s - 1, true},
        {"exactly at the margin", now - 3 * s, now - 3 * s, false},
        {"modified in the future", now + 60 * s, now - 3600 * s, false},
        {"changed after now (the clock set back)", now - 3600 * s, now + s, false},
    };
    for (const Case& c : cases) {
        // `now` is passed in and the stamp is filled by hand, so the margin is tested to the
        // nanosecond without waiting or touching a file.
        FileStamp f;
        f.exists = true;
        f.modifiedNs = c.modified;
        f.changedNs = c.changed;
        EXPECT_EQ(settledAt(f, now), c.settled) << c.what;
    }
}

} // namespace
