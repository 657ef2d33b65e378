/*
 * Drives desktop autostart folders through registry Run keys and compares both the values seen and
 * the bytes left on disk. An entry shows as a value: its name normally comes from the file name,
 * its data from Exec. The user binding sits under HKEY_CURRENT_USER, the system binding under
 * HKEY_LOCAL_MACHINE, and the two share the user folder, because an entry there overrides or hides
 * a system entry of the same file name. Deleting a value therefore hides the entry instead of
 * removing its command, and writing the same command back must undo exactly that. Later tests
 * cover change detection through stamps, the choice of folder from environment values, and the
 * refusal of a services key.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/autostart_binding.h"
#include "platform/linux/desktop_entry.h"
#include "platform/linux/file_text.h"
#include "platform/linux/linux_services.h"
#include "platform/linux/registry.h"
#include "support/fixture_tree.h"

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

// Every file and link under folder with its bytes or target, to show nothing else changed.
std::map<std::string, std::string> snapshot(const std::string& folder) {
    // Keys are paths relative to folder, so two snapshots compare by content alone. A missing
    // folder sets ec and gives an empty map, the same result as a folder that exists but holds
    // nothing; tests that expect empty() accept both.
    std::map<std::string, std::string> all;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::string rel = fs::relative(it->path(), folder).string();
        // The link test comes first because is_regular_file() follows links: a link to a file
        // would otherwise be recorded with its target's bytes and look like a plain copy.
        if (it->is_symlink())
            all[rel] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_regular_file())
            all[rel] = readTextFile(it->path().string()).value_or("?");
        else
            all[rel] = "<folder>";
    }
    return all;
}

// A user folder and two system folders under a fixture tree, bound in a registry of its own.
struct RunFixture {
    // The tree is declared first because the initializers below call t.path(); members are built
    // in this order and destroyed in reverse, so the registry goes before its folders do.
    FixtureTree t;
    // These are only paths. No autostart folder exists until a test or a write through a key makes
    // it, and several tests check that one was not made.
    std::string user = t.path("home/autostart");
    std::string sys1 = t.path("xdg1/autostart");
    std::string sys2 = t.path("xdg2/autostart");
    LinuxRegistry reg{t.path("registry.hive")};

    RunFixture() {
        // The user folder is given to both bindings: the system binding needs it to see overriding
        // entries and to put its hiding entries there. The order of the system folders matters, as
        // sys1 wins over sys2 for the same file name.
        reg.bind(HKEY_CURRENT_USER, RunKeyPath, makeUserRunBinding(user));
        reg.bind(HKEY_LOCAL_MACHINE, RunKeyPath, makeSystemRunBinding(user, {sys1, sys2}));
    }
    // Opens a new key at each call, so a test can compare a key held for long with a fresh one.
    std::unique_ptr<RegistryKey> userRun(RegAccess a = RegAccess::Full) {
        return reg.OpenKey(HKEY_CURRENT_USER, RunKeyPath, a);
    }
    std::unique_ptr<RegistryKey> systemRun(RegAccess a = RegAccess::Full) {
        return reg.OpenKey(HKEY_LOCAL_MACHINE, RunKeyPath, a);
    }
    std::string read(const std::string& path) { return readTextFile(path).value_or("<none>"); }
};

// Fills one folder with good and bad entries; the full list of names checked below proves both
// that the good ones are found and that nothing else slips in.
TEST(UserRunKey, ShownEntriesSortedByFileNameWithTheirExec) {
    RunFixture f;
    f.t.write("home/autostart/b.desktop", "[Desktop Entry]\nType=Application\nName=B\nExec=bee --now\n");
    f.t.write("home/autostart/a.desktop", "[Desktop Entry]\r\nName=A\r\nExec=ay\r\n");
    // The filler of 1 << 20 = 1048576 characters makes the file larger than 1 MiB; its size must
    // not keep it from being listed.
    f.t.write("home/autostart/big.desktop",
              "[Desktop Entry]\nExec=big\n# " + std::string(1 << 20, 'x') + "\nName=Big\n");
    // With a repeated Exec the first line counts, so the value is "first". In the next file the
    // localized Exec[de] comes earlier but is a different key, so "plain" is read.
    f.t.write("home/autostart/repeat.desktop", "[Desktop Entry]\nExec=first\nExec=second\n");
    f.t.write("home/autostart/localized.desktop", "[Desktop Entry]\nExec[de]=lokal\nExec=plain\n");
    f.t.write("elsewhere/target.desktop", "[Desktop Entry]\nExec=linked\n");
    fs::create_symlink(f.t.path("elsewhere/target.desktop"), f.t.path("home/autostart/link.desktop"));
    // GNOME's own switch is no switch for the other desktops' autostart: the entry is on.
    f.t.write("home/autostart/off.desktop", "[Desktop Entry]\nExec=o\nX-GNOME-Autostart-enabled=false\n");
    // None of these is a value.
    f.t.write("home/autostart/hidden.desktop", "[Desktop Entry]\nExec=h\nHidden=true\n");
    f.t.write("home/autostart/noexec.desktop", "[Desktop Entry]\nName=No command\n");
    f.t.write("home/autostart/nogroup.desktop", "[Other]\nExec=x\n");
    f.t.write("home/autostart/empty.desktop", "");
    // The s suffix keeps the bytes after the NUL. As a plain literal the text would end at
    // "Exec=bin" and be a valid entry, and the test would check nothing.
    f.t.write("home/autostart/binary.desktop", "[Desktop Entry]\nExec=bin\0\x01\x02\n"s);
    f.t.write("home/autostart/notes.txt", "[Desktop Entry]\nExec=t\n");
    // Without its suffix this file would have an empty value name; the "" in the list of absent
    // names below checks that it gives no value.
    f.t.write("home/autostart/.desktop", "[Desktop Entry]\nExec=nameless\n");
    f.t.mkdir("home/autostart/folder.desktop");
    fs::create_symlink(f.t.path("nowhere.desktop"), f.t.path("home/autostart/dangling.desktop"));
    // Opening a pipe for reading normally waits for a writer, so code that opened every *.desktop
    // name without looking at its type would hang here.
    ASSERT_EQ(::mkfifo(f.t.path("home/autostart/pipe.desktop").c_str(), 0600), 0);

    // The key path is matched without regard to case and with backslashes at either end.
    // CurrentPath() drops those outer backslashes but keeps the caller's spelling.
    auto key = f.reg.OpenKey(HKEY_CURRENT_USER, "\\software\\MICROSOFT\\windows\\CurrentVersion\\RUN\\",
                             RegAccess::Read);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->CurrentPath(), "HKEY_CURRENT_USER\\software\\MICROSOFT\\windows\\CurrentVersion\\RUN");
    EXPECT_EQ(key->GetValueNames(), (Names{"a", "b", "big", "link", "localized", "off", "repeat"}));
    EXPECT_EQ(key->ReadString("off"), "o");
    // Value names ignore case too: "A" finds a.desktop, although the list gives the name as the
    // file spells it.
    EXPECT_EQ(key->ReadString("A"), "ay");
    EXPECT_EQ(key->ReadString("b"), "bee --now");
    EXPECT_EQ(key->ReadString("big"), "big");
    EXPECT_EQ(key->ReadString("link"), "linked");
    EXPECT_EQ(key->ReadString("localized"), "plain");
    EXPECT_EQ(key->ReadString("repeat"), "first");
    EXPECT_EQ(key->GetDataType("b"), REG_SZ);
    EXPECT_EQ(key->ReadInteger("b"), std::nullopt);
    for (const char* absent : {"hidden", "noexec", "nogroup", "empty", "binary", "notes", "pipe", ""})
        EXPECT_FALSE(key->ValueExists(absent)) << absent;
    // The access asked for at opening decides: the entry exists and its file could be written, yet
    // both changes are refused.
    EXPECT_FALSE(key->WriteString("b", "changed")) << "a key opened for reading";
    EXPECT_FALSE(key->DeleteValue("b"));
}

// A folder that cannot be read is an empty key, not a missing one: OpenKey still gives a key, and
// callers need no special case for a user without autostart entries.
TEST(UserRunKey, MissingOrUnreadableFolderHasNoValues) {
    FixtureTree t;
    t.write("file", "not a folder");
    LinuxRegistry reg(t.path("registry.hive"));
    // Three cases: a parent that does not exist, a parent that is a regular file, and no path at
    // all. Each bind() takes the place of the one before it for the same key.
    for (std::string folder : {t.path("missing/autostart"), t.path("file/autostart"), std::string()}) {
        reg.bind(HKEY_CURRENT_USER, RunKeyPath, makeUserRunBinding(folder));
        auto key = reg.OpenKey(HKEY_CURRENT_USER, RunKeyPath, RegAccess::Full);
        ASSERT_NE(key, nullptr) << folder;
        EXPECT_TRUE(key->GetValueNames().empty()) << folder;
        EXPECT_FALSE(key->DeleteValue("x")) << folder;
    }
    // The loop ended with the empty path bound, so this write has nowhere to go. The first case, a
    // merely missing folder, is not tried, since a write makes such a folder.
    EXPECT_FALSE(reg.OpenKey(HKEY_CURRENT_USER, RunKeyPath, RegAccess::Full)->WriteString("x", "y"))
        << "no folder to write in";
    // Here the parent is a regular file, so the folder cannot be made, not even by root; the file
    // must come through unchanged.
    reg.bind(HKEY_CURRENT_USER, RunKeyPath, makeUserRunBinding(t.path("file/autostart")));
    EXPECT_FALSE(reg.OpenKey(HKEY_CURRENT_USER, RunKeyPath, RegAccess::Full)->WriteString("x", "y"));
    EXPECT_EQ(readTextFile(t.path("file")), "not a folder");
    if (::geteuid() != 0) { // root reads any folder
        t.write("locked/autostart/a.desktop", "[Desktop Entry]\nExec=a\n");
        ::chmod(t.path("locked/autostart").c_str(), 0);
        reg.bind(HKEY_CURRENT_USER, RunKeyPath, makeUserRunBinding(t.path("locked/autostart")));
        EXPECT_TRUE(reg.OpenKey(HKEY_CURRENT_USER, RunKeyPath, RegAccess::Read)->GetValueNames().empty());
        ::chmod(t.path("locked/autostart").c_str(), 0700);
    }
}

// A delete followed by a write of the command just read must give back the exact bytes. The texts
// carry what a careless rewrite would lose: comments, CRLF line ends, localized and unknown keys,
// a second group with its own Exec, an explicit Hidden=false, and a last line without a line end.
TEST(UserRunKey, DeleteThenWriteTheSameCommandGivesTheFileBack) {
    const std::string texts[] = {
        "[Desktop Entry]\nType=Application\nName=Tool\nExec=tool --tray\n",
        "# made by hand\r\n[Desktop "
        "Entry]\r\nName=Tool\r\nName[de]=Werkzeug\r\nExec=tool\r\nX-Unknown=1\r\n\r\n"
        "[Desktop Action quit]\r\nExec=tool --quit\r\n",
        "[Desktop Entry]\nHidden=false\nExec=sh -c \"sleep 5 && tool\"\nComment=x\n",
        "[Desktop Entry]\nExec=tool\\sa",
        "[Desktop Entry]\nExec=tool\nX-GNOME-Autostart-enabled=true\n",
    };
    for (const std::string& text : texts) {
        RunFixture f;
        f.t.write("home/autostart/Tool.desktop", text);
        auto key = f.userRun();
        auto exec = key->ReadString("tool");
        ASSERT_TRUE(exec.has_value()) << text;
        EXPECT_TRUE(key->DeleteValue("tool"));
        EXPECT_FALSE(key->ValueExists("Tool"));
        EXPECT_NE(f.read(f.user + "/Tool.desktop"), text);
        // The file is still there, but a hidden entry is no value, so the second delete finds
        // nothing to delete and reports false.
        EXPECT_FALSE(key->DeleteValue("Tool")) << "already gone";
        // The name is given in other case than the file's. It must reach the existing
        // Tool.desktop, not make TOOL.desktop beside it, which the name list and the count of one
        // file below confirm.
        EXPECT_TRUE(key->WriteString("TOOL", *exec));
        EXPECT_EQ(f.read(f.user + "/Tool.desktop"), text);
        EXPECT_EQ(key->GetValueNames(), (Names{"Tool"}));
        EXPECT_EQ(snapshot(f.user).size(), 1u) << "no temporary file is left";
    }
}

// Covers the kinds of write: a new file, a changed Exec line, missing keys added to an existing
// file, and names or data that are refused.
TEST(UserRunKey, WritesChangeTheCommandOrMakeAnEntry) {
    RunFixture f;
    auto key = f.userRun();
    // The blank becomes "_" and a suffix is added, so the file name no longer tells the value's
    // name. The real name is stored in a key of the file itself, which is how "new app" is found
    // afterwards.
    EXPECT_TRUE(key->WriteString("New App", "new-app --start"));
    EXPECT_EQ(f.read(f.user + "/New_App-216ca556.desktop"),
              "[Desktop Entry]\nType=Application\nName=New App\nExec=new-app "
              "--start\nX-Velocitrone-Value-Name=New App\n")
        << "the folder is made at the first write; the file's name is made of safe characters";
    EXPECT_EQ(key->ReadString("new app"), "new-app --start");

    f.t.write("home/autostart/edit.desktop", "[Desktop Entry]\r\nName=E\r\nExec = old\r\nExec[de]=alt\r\n");
    // Only the command text is replaced: the blanks around "=", the CRLF line ends and the
    // Exec[de] line stay as they were.
    EXPECT_TRUE(key->WriteString("edit", "new"));
    EXPECT_EQ(f.read(f.user + "/edit.desktop"),
              "[Desktop Entry]\r\nName=E\r\nExec = new\r\nExec[de]=alt\r\n");

    f.t.write("home/autostart/off.desktop", "[Desktop Entry]\nExec=o\nX-GNOME-Autostart-enabled=false\n");
    EXPECT_TRUE(key->WriteString("off", "o"));
    EXPECT_EQ(key->ReadString("off"), "o");

    f.t.write("home/autostart/bare.desktop", "[Desktop Entry]\nComment=kept\n");
    // The file exists but has no Exec, so it was no value before. The write keeps its comment and
    // appends the keys a working entry needs, with Name taken from the value name.
    EXPECT_TRUE(key->WriteString("bare", "b"));
    EXPECT_EQ(f.read(f.user + "/bare.desktop"),
              "[Desktop Entry]\nComment=kept\nExec=b\nType=Application\nName=bare\n");

    f.t.write("home/autostart/empty.desktop", "");
    EXPECT_TRUE(key->WriteString("empty", "e"));
    EXPECT_EQ(key->ReadString("empty"), "e");

    // Names become file names of safe characters: a "/" cannot lead into another folder, a blank
    // or quote never reaches a desktop's launcher, a long name is cut to one of its own, the same
    // each time; the value keeps its name.
    EXPECT_TRUE(key->WriteString("qxadd_foo --config /etc/foo.conf", "/usr/bin/foo --config /etc/foo.conf"));
    // Every unsafe character becomes one "_": the blank and the slash in "--config /etc" give the
    // two underscores in "--config__etc". Exec keeps the command untouched.
    EXPECT_EQ(
        desktopEntryValue(f.read(f.user + "/qxadd_foo_--config__etc_foo.conf-7972230e.desktop"), "Exec"),
        "/usr/bin/foo --config /etc/foo.conf");
    EXPECT_TRUE(key->ValueExists("qxadd_foo --config /etc/foo.conf"));
    EXPECT_TRUE(key->ValueExists("QXADD_foo --config /etc/foo.conf"));
    EXPECT_TRUE(key->WriteString("../escape", "x"));
    // A dot at the start is replaced but a later one is kept: "../escape" turns into "_._escape",
    // and "." alone into "_". So a name can neither climb out of the folder nor make a hidden
    // file.
    EXPECT_TRUE(fs::exists(f.user + "/_._escape-0796e859.desktop"));
    EXPECT_TRUE(key->WriteString(".", "dot"));
    EXPECT_TRUE(fs::exists(f.user + "/_-2b0c98f1.desktop"));
    EXPECT_EQ(key->ReadString("."), "dot");
    // The names have 306 and 307 characters, beyond the 255 bytes Linux file systems usually allow
    // for a file name, and differ only in the last one. Cutting alone would give both the same
    // file; deleting one must leave the other.
    const std::string longName = "qxadd_" + std::string(300, 'y'), otherLong = longName + "z";
    EXPECT_TRUE(key->WriteString(longName, "long"));
    EXPECT_TRUE(key->WriteString(otherLong, "other"));
    EXPECT_EQ(key->ReadString(longName), "long");
    EXPECT_EQ(key->ReadString(otherLong), "other");
    EXPECT_TRUE(key->DeleteValue(longName));
    EXPECT_FALSE(key->ValueExists(longName));
    EXPECT_TRUE(key->ValueExists(otherLong));

    // An empty name and a name or data with a NUL inside are refused, as is an integer, since a
    // value here is a command string.
    for (std::string bad : {""s, "nul\0name"s})
        EXPECT_FALSE(key->WriteString(bad, "x")) << bad;
    EXPECT_FALSE(key->WriteString("data", "nul\0data"s));
    EXPECT_FALSE(key->WriteInteger("number", 1));
    // This is where "../escape" would have landed if the slash had been used as a path separator.
    EXPECT_FALSE(fs::exists(f.t.path("home/escape.desktop")));
}

// A damaged file is either refused or extended, but what it already holds is not lost.
TEST(UserRunKey, BadEntriesAreNeverOverwritten) {
    RunFixture f;
    std::string binary = "[Desktop Entry]\nExec=bin\0\n"s;
    f.t.write("home/autostart/binary.desktop", binary);
    f.t.write("home/autostart/nogroup.desktop", "# no group\n[Other]\nA=b");
    f.t.write("home/autostart/crlf.desktop", "[Desktop Entry]\r\nExec=c\r\nExec=d\r\n");
    auto key = f.userRun();
    // Exec holds a NUL, so the entry is no value; the write fails instead of replacing the file
    // with a new entry.
    EXPECT_FALSE(key->WriteString("binary", "x"));
    EXPECT_EQ(f.read(f.user + "/binary.desktop"), binary);
    EXPECT_TRUE(key->WriteString("nogroup", "n"));
    // The file's last line had no line end. One is added before the new group, as otherwise
    // "A=b[Desktop Entry]" would become a single line.
    EXPECT_EQ(f.read(f.user + "/nogroup.desktop"),
              "# no group\n[Other]\nA=b\n[Desktop Entry]\nExec=n\nType=Application\nName=nogroup\n");
    EXPECT_TRUE(key->DeleteValue("crlf"));
    // The added Hidden line takes the file's own CRLF line end, and both Exec lines stay, so the
    // command can be restored later.
    EXPECT_EQ(f.read(f.user + "/crlf.desktop"), "[Desktop Entry]\r\nExec=c\r\nExec=d\r\nHidden=true\r\n");
}

// People may keep their entries elsewhere and link them into the folder. A change puts a regular
// file in place of the link, holding the target's text plus the change, and the target keeps its
// bytes.
TEST(UserRunKey, ALinkedEntryIsReplacedNeverItsTarget) {
    RunFixture f;
    std::string text = "[Desktop Entry]\nName=Linked\nExec=linked\n";
    f.t.write("dotfiles/linked.desktop", text);
    f.t.mkdir("home/autostart");
    std::string link = f.user + "/linked.desktop";
    fs::create_symlink(f.t.path("dotfiles/linked.desktop"), link);
    auto key = f.userRun();
    EXPECT_TRUE(key->DeleteValue("linked"));
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(f.read(link), text + "Hidden=true\n");
    EXPECT_EQ(f.read(f.t.path("dotfiles/linked.desktop")), text);
    EXPECT_TRUE(key->WriteString("linked", "linked"));
    EXPECT_EQ(f.read(link), text);
    EXPECT_EQ(f.read(f.t.path("dotfiles/linked.desktop")), text);
}

TEST(SystemRunKey, SystemEntriesAnEarlierFolderAndTheUserOverride) {
    RunFixture f;
    f.t.write("xdg1/autostart/dup.desktop", "[Desktop Entry]\nExec=first\n");
    f.t.write("xdg2/autostart/dup.desktop", "[Desktop Entry]\nExec=second\n");
    f.t.write("xdg2/autostart/agent.desktop", "[Desktop Entry]\nExec=agent\n");
    f.t.write("xdg2/autostart/mine.desktop", "[Desktop Entry]\nExec=system's\n");
    f.t.write("home/autostart/mine.desktop", "[Desktop Entry]\nExec=user's\n");
    f.t.write("xdg1/autostart/hidden.desktop", "[Desktop Entry]\nExec=h\nHidden=true\n");
    f.t.write("xdg2/autostart/hidden.desktop", "[Desktop Entry]\nExec=shown below\n");
    auto key = f.reg.OpenKey(HKEY_LOCAL_MACHINE, "\\SOFTWARE\\microsoft\\Windows\\CurrentVersion\\Run",
                             RegAccess::Read);
    ASSERT_NE(key, nullptr);
    // Three names are settled here: "dup" comes from the earlier folder, "mine" belongs to the
    // user key alone because the user has an entry of that name, and "hidden" is missing because a
    // hiding entry in the first folder also covers the visible one in the second.
    EXPECT_EQ(key->GetValueNames(), (Names{"agent", "dup"}));
    EXPECT_EQ(key->ReadString("DUP"), "first");
    EXPECT_EQ(f.userRun()->GetValueNames(), (Names{"mine"}));
    EXPECT_EQ(f.userRun()->ReadString("mine"), "user's");
}

// The keys are read twice a second and keep what they read while their folders stay as they
// were; every change, made by anyone and in any way, shows at the very next read, through a key
// opened long before as through a new one.
TEST(RunKeys, EveryChangeToTheFoldersShowsAtTheNextRead) {
    RunFixture f;
    // The parents home and xdg2 exist but their autostart folders do not, so the steps below also
    // test that a folder appearing later is noticed.
    f.t.mkdir("home");
    f.t.mkdir("xdg2");
    f.t.write("xdg1/autostart/a.desktop", "[Desktop Entry]\nExec=one\n");
    f.t.write("elsewhere/t.desktop", "[Desktop Entry]\nExec=linked one\n");
    const std::string entry = "[Desktop Entry]\nExec=";
    using Values = std::map<std::string, std::string>;
    // One change and the complete values both keys must show after it. The steps build on each
    // other, so their order cannot be changed: "and back" needs the folder moved away, and the
    // link's target changes only after the link is made.
    struct Step {
        const char* what;
        std::function<void()> change;
        Values user, system;
    };
    const Step steps[] = {
        {"as set up: no user folder yet", [] {}, {}, {{"a", "one"}}},
        {"the user folder made with an entry",
         [&] { f.t.write("home/autostart/u.desktop", entry + "mine\n"); },
         {{"u", "mine"}},
         {{"a", "one"}}},
        {"a user entry hides the system's",
         [&] { f.t.write("home/autostart/a.desktop", entry + "x\nHidden=true\n"); },
         {{"u", "mine"}},
         {}},
        {"the hiding entry removed",
         [&] { fs::remove(f.t.path("home/autostart/a.desktop")); },
         {{"u", "mine"}},
         {{"a", "one"}}},
        {"a system entry rewritten in place",
         [&] {
             // Rewriting in place leaves the folder's own modification time alone, and "two" is as
             // long as "one", so the file's size does not change either. Neither sign alone would
             // reveal this change.
             std::ofstream out(f.sys1 + "/a.desktop", std::ios::trunc);
             out << entry << "two\n";
         },
         {{"u", "mine"}},
         {{"a", "two"}}},
        {"a second system folder made with an entry",
         [&] { f.t.write("xdg2/autostart/b.desktop", entry + "bee\n"); },
         {{"u", "mine"}},
         {{"a", "two"}, {"b", "bee"}}},
        {"the first system folder moved away",
         [&] { fs::rename(f.sys1, f.t.path("xdg1/old")); },
         {{"u", "mine"}},
         {{"b", "bee"}}},
        {"and back",
         [&] { fs::rename(f.t.path("xdg1/old"), f.sys1); },
         {{"u", "mine"}},
         {{"a", "two"}, {"b", "bee"}}},
        {"a user entry linked to a file elsewhere",
         [&] { fs::create_symlink(f.t.path("elsewhere/t.desktop"), f.user + "/t.desktop"); },
         {{"t", "linked one"}, {"u", "mine"}},
         {{"a", "two"}, {"b", "bee"}}},
        {"the link's target changed, not the folder",
         [&] { f.t.write("elsewhere/t.desktop", entry + "linked two\n"); },
         {{"t", "linked two"}, {"u", "mine"}},
         {{"a", "two"}, {"b", "bee"}}},
        {"the user folder removed", [&] { fs::remove_all(f.user); }, {}, {{"a", "two"}, {"b", "bee"}}},
    };
    auto valuesOf = [](RegistryKey& key) {
        Values v;
        for (const std::string& name : key.GetValueNames())
            v[name] = key.ReadString(name).value_or("<none>");
        return v;
    };
    // Opened before the first change and kept through all steps, while folders are made, moved and
    // removed beneath them.
    auto longUser = f.userRun(RegAccess::Read);
    auto longSystem = f.systemRun(RegAccess::Read);
    // A key's stamp tells a reader that its values are still those it read: never the same
    // stamp after a change, and the same one while nothing changes.
    auto stamps = [&] {
        // A stamp is optional: a key without one promises nothing, and its reader has to read the
        // values again.
        return std::pair{f.reg.ValuesStamp(HKEY_CURRENT_USER, RunKeyPath),
                         f.reg.ValuesStamp(HKEY_LOCAL_MACHINE, RunKeyPath)};
    };
    Values lastUser, lastSystem;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const auto before = stamps();
        s.change();
        const auto changed = stamps();
        // Checks one direction only: equal stamps must mean equal values. A stamp that is missing
        // or differs although the values are the same is allowed here.
        if (changed.first && changed.first == before.first)
            EXPECT_EQ(s.user, lastUser) << "the same stamp for other values";
        if (changed.second && changed.second == before.second)
            EXPECT_EQ(s.system, lastSystem) << "the same stamp for other values";
        // The first round may have to read the folders, the second can use what was kept; both
        // must agree, through the old keys and through new ones.
        for (int read = 0; read < 2; ++read) {
            EXPECT_EQ(valuesOf(*longUser), s.user);
            EXPECT_EQ(valuesOf(*longSystem), s.system);
            EXPECT_EQ(valuesOf(*f.userRun(RegAccess::Read)), s.user);
            EXPECT_EQ(valuesOf(*f.systemRun(RegAccess::Read)), s.system);
        }
        const auto read = stamps();
        EXPECT_TRUE(read.second) << "kept once read";
        // While the link "t" is in the user folder, the user key must give no stamp, since its
        // target can change without any sign in the folder. The system key keeps its stamp, and so
        // does the user key once the folder is gone.
        EXPECT_EQ(read.first.has_value(), !s.user.count("t")) << "a link's target may change unseen";
        EXPECT_EQ(stamps(), read) << "nothing changed";
        lastUser = s.user;
        lastSystem = s.system;
    }
    // A write through a key shows at once through the other.
    ASSERT_TRUE(f.userRun()->WriteString("w", "written"));
    // The last step removed the user folder, so this write made it again, and the key opened at
    // the start must notice.
    EXPECT_EQ(valuesOf(*longUser), (Values{{"w", "written"}}));
    // The delete puts a hiding entry into the user folder and leaves xdg2 alone, so a system key
    // that watched only the system folders would still show "b".
    ASSERT_TRUE(f.systemRun()->DeleteValue("b"));
    EXPECT_EQ(valuesOf(*longSystem), (Values{{"a", "two"}}));
}

// The round trip for a system entry: hiding it adds a small file in the user folder, and switching
// it on takes that file away. The system file keeps its bytes throughout.
TEST(SystemRunKey, DeleteThenWriteLeavesTheSystemFolderAlone) {
    const std::string texts[] = {
        "[Desktop Entry]\nType=Application\nName=Agent\nExec=agent --daemon\n",
        "[Desktop Entry]\r\nName=Agent\r\nExec=agent\r\nOnlyShowIn=GNOME;\r\n",
    };
    for (const std::string& text : texts) {
        RunFixture f;
        f.t.write("xdg2/autostart/agent.desktop", text);
        auto before = snapshot(f.t.path("xdg2"));
        auto key = f.systemRun();
        ASSERT_NE(key, nullptr);
        auto exec = key->ReadString("agent");
        ASSERT_TRUE(exec.has_value());
        EXPECT_TRUE(key->DeleteValue("Agent"));
        EXPECT_FALSE(key->ValueExists("agent"));
        EXPECT_FALSE(f.userRun()->ValueExists("agent")) << "the hiding entry is no value of its own";
        // The hiding entry has no Exec, so it masks the system entry of the same file name without
        // starting anything or showing as a user value.
        EXPECT_EQ(f.read(f.user + "/agent.desktop"),
                  "[Desktop Entry]\nType=Application\nName=agent\nHidden=true\n");
        EXPECT_EQ(f.read(f.sys2 + "/agent.desktop"), text);
        EXPECT_TRUE(key->WriteString("agent", *exec));
        EXPECT_EQ(key->ReadString("agent"), exec);
        EXPECT_EQ(snapshot(f.t.path("xdg2")), before);
        EXPECT_TRUE(snapshot(f.user).empty()) << "the hiding entry is gone";
        // Neither step needed the first system folder, so it must not have been made on the way.
        EXPECT_FALSE(fs::exists(f.sys1));
    }
}

// Switching a system entry on again only takes away the user's hiding entry, even where the
// system folder could be written: the package's file keeps its bytes, blanks at the end of Exec
// included, although the probe lists the command trimmed.
TEST(SystemRunKey, SwitchingOnNeverRewritesTheSystemFile) {
    RunFixture f;
    const std::string text = "[Desktop Entry]\nType=Application\nName=Print\nExec=print-applet \t\n";
    f.t.write("xdg1/autostart/print-applet.desktop", text);
    auto key = f.systemRun();
    EXPECT_EQ(key->ReadString("print-applet"), "print-applet \t");
    EXPECT_TRUE(key->DeleteValue("print-applet"));
    // The command comes without the blank and tab that end the file's Exec line. The comparison
    // has to ignore them, or this would count as a new command and rewrite the system file.
    EXPECT_TRUE(key->WriteString("print-applet", "print-applet"));
    EXPECT_EQ(f.read(f.sys1 + "/print-applet.desktop"), text);
    EXPECT_TRUE(snapshot(f.user).empty());
    // A different command is a change of the entry itself, and goes to the system file.
    EXPECT_TRUE(key->DeleteValue("print-applet"));
    EXPECT_TRUE(key->WriteString("print-applet", "print-applet --tray"));
    EXPECT_EQ(f.read(f.sys1 + "/print-applet.desktop"),
              "[Desktop Entry]\nType=Application\nName=Print\nExec=print-applet --tray\n");
    EXPECT_TRUE(snapshot(f.user).empty());
}

// Hiding entries written by earlier versions (no Type, no Name) are still the program's own: they
// go when the entry is switched on.
TEST(SystemRunKey, AnEarlierVersionsHidingEntryIsStillRemoved) {
    RunFixture f;
    f.t.write("xdg1/autostart/agent.desktop", "[Desktop Entry]\nExec=agent\n");
    f.t.write("home/autostart/agent.desktop", "[Desktop Entry]\nHidden=true\n");
    EXPECT_FALSE(f.systemRun()->ValueExists("agent"));
    // Each call opens a new key, so the hiding entry has to be recognized by its content, not by
    // anything a key remembers from an earlier delete.
    EXPECT_TRUE(f.systemRun()->WriteString("agent", "agent"));
    EXPECT_TRUE(snapshot(f.user).empty());
    EXPECT_EQ(f.read(f.sys1 + "/agent.desktop"), "[Desktop Entry]\nExec=agent\n");
}

// A line end inside Exec (the "\n" escape) is shown as that escape: a command is always one line.
TEST(UserRunKey, ALineEndInExecStaysEscapedInTheCommand) {
    RunFixture f;
    // In the file this is a backslash followed by "n", not a real line end, and the line closes
    // with two blanks. ReadString must return both as they stand.
    const std::string text = "[Desktop Entry]\nName=Two\nExec=sh -c \"echo one\\necho two\"  \n";
    f.t.write("home/autostart/two.desktop", text);
    auto key = f.userRun();
    EXPECT_EQ(key->ReadString("two"), "sh -c \"echo one\\necho two\"  ");
    EXPECT_TRUE(key->DeleteValue("two"));
    // Written without the two closing blanks, this still counts as the same command, so only the
    // hiding is undone and the Exec line keeps its blanks.
    EXPECT_TRUE(key->WriteString("two", "sh -c \"echo one\\necho two\""));
    EXPECT_EQ(f.read(f.user + "/two.desktop"), text) << "the same command keeps its Exec line";
    // A new command with a line end inside an argument cannot be written so that every desktop
    // starts it as given.
    EXPECT_FALSE(key->WriteString("fresh", "sh -c \"a\\nb\""));
    EXPECT_FALSE(fs::exists(f.user + "/fresh.desktop"));
}

TEST(SystemRunKey, WritesUnderAUsersOwnHidingEntryEditIt) {
    RunFixture f;
    f.t.write("xdg1/autostart/agent.desktop", "[Desktop Entry]\nExec=agent\n");
    // The comment line makes this more than a plain hiding entry, so it is the user's own and must
    // not be removed. The write edits it instead: Hidden turns false and the missing Exec, Type
    // and Name are appended.
    f.t.write("home/autostart/agent.desktop", "[Desktop Entry]\nHidden=true\nComment=my note\n");
    auto sys = snapshot(f.t.path("xdg1"));
    EXPECT_FALSE(f.systemRun()->ValueExists("agent"));
    EXPECT_TRUE(f.systemRun()->WriteString("agent", "agent --quiet"));
    EXPECT_EQ(
        f.read(f.user + "/agent.desktop"),
        "[Desktop Entry]\nHidden=false\nComment=my note\nExec=agent --quiet\nType=Application\nName=agent\n");
    // The command has to go into the user's file: written to xdg1 it would stay masked by the
    // user's entry.
    EXPECT_EQ(f.userRun()->ReadString("agent"), "agent --quiet") << "the user's entry overrides the system's";
    EXPECT_EQ(snapshot(f.t.path("xdg1")), sys);
}

TEST(SystemRunKey, NewNamesAndChangedCommandsGoToTheSystemFolder) {
    RunFixture f;
    f.t.write("xdg2/autostart/agent.desktop", "[Desktop Entry]\nExec=agent\nHidden=false\n");
    auto key = f.systemRun();
    // A new name goes to the first system folder, which is made for it. A changed command goes to
    // the file that already holds the entry, here in the second folder, with its other lines kept.
    EXPECT_TRUE(key->WriteString("fresh", "fresh --go"));
    EXPECT_EQ(f.read(f.sys1 + "/fresh.desktop"),
              "[Desktop Entry]\nType=Application\nName=fresh\nExec=fresh --go\n");
    EXPECT_TRUE(key->WriteString("agent", "agent -v"));
    EXPECT_EQ(f.read(f.sys2 + "/agent.desktop"), "[Desktop Entry]\nExec=agent -v\nHidden=false\n");
    EXPECT_FALSE(fs::exists(f.user));
}

// Any user switches system entries off and on (through the user's folder); a new name needs a
// system folder that can be written to.
TEST(SystemRunKey, WithoutAWritableSystemFolderOnlyNewNamesFail) {
    FixtureTree t;
    // A regular file in place of the parent makes the first folder impossible to create even for
    // root, so the test gives the same result for every user.
    t.write("file", "a file where a folder should be");
    t.write("xdg2/autostart/agent.desktop", "[Desktop Entry]\nExec=agent\n");
    LinuxRegistry reg(t.path("registry.hive"));
    reg.bind(
        HKEY_LOCAL_MACHINE, RunKeyPath,
        makeSystemRunBinding(t.path("home/autostart"), {t.path("file/autostart"), t.path("xdg2/autostart")}));
    auto key = reg.OpenKey(HKEY_LOCAL_MACHINE, RunKeyPath, RegAccess::Full);
    ASSERT_NE(key, nullptr);
    EXPECT_FALSE(fs::exists(t.path("home"))) << "opening writes nothing";
    EXPECT_EQ(key->GetValueNames(), (Names{"agent"}));
    EXPECT_TRUE(key->DeleteValue("agent"));
    EXPECT_TRUE(key->GetValueNames().empty());
    EXPECT_TRUE(key->WriteString("agent", "agent"));
    EXPECT_EQ(key->GetValueNames(), (Names{"agent"}));
    EXPECT_FALSE(fs::exists(t.path("home/autostart/agent.desktop"))) << "the hiding entry is gone again";
    // The first folder cannot be made, and the write must fail instead of falling back to xdg2,
    // which the unchanged name list below confirms.
    EXPECT_FALSE(key->WriteString("newcomer", "newcomer --x"));
    EXPECT_FALSE(fs::exists(t.path("file/autostart")));
    EXPECT_EQ(key->GetValueNames(), (Names{"agent"}));
}

TEST(AutostartFolders, FromTheEnvironmentValues) {
    // Only an absolute configuration path is used; an empty or relative one gives way to .config
    // under the home folder. With neither, the result is empty, which a user binding treats as a
    // folder without values that takes no writes.
    EXPECT_EQ(userAutostartFolder("/cfg", "/home/u"), "/cfg/autostart");
    EXPECT_EQ(userAutostartFolder("", "/home/u"), "/home/u/.config/autostart");
    EXPECT_EQ(userAutostartFolder("relative", "/home/u"), "/home/u/.config/autostart");
    EXPECT_EQ(userAutostartFolder("", ""), "");
    EXPECT_EQ(systemAutostartFolders("", "/etc"), (Names{"/etc/xdg/autostart"}));
    EXPECT_EQ(systemAutostartFolders("/a:/b", "/etc"), (Names{"/a/autostart", "/b/autostart"}));
    // Splitting at ":" gives "rel", "", "/b" and ""; only the absolute "/b" is kept. When no piece
    // is left, as with "rel" alone, the default under the given etc folder is used.
    EXPECT_EQ(systemAutostartFolders("rel::/b:", "/etc"), (Names{"/b/autostart"}));
    EXPECT_EQ(systemAutostartFolders("rel", "/fixture/etc"), (Names{"/fixture/etc/xdg/autostart"}));
}

// Sets an environment variable for one test and puts the old value back.
class EnvValue {
public:
    // Changes the variable for the whole process, not just the test's scope, so objects for the
    // same name must be nested, as the destructor puts back what the constructor found. The name
    // is kept as a pointer and must outlive the object; a string literal does.
    EnvValue(const char* name, const std::string& value) : name_(name) {
        // The old value is copied before setenv(), which may invalidate the pointer from getenv().
        if (const char* old = std::getenv(name))
            old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    // A variable that was not set is removed again instead of being set to an empty text, because
    // the two are different states to a program that reads it.
    ~EnvValue() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(LinuxRegistryRunKeys, BoundFromTheEnvironmentAndNoServicesKey) {
    FixtureTree t;
    t.write("config/autostart/mine.desktop", "[Desktop Entry]\nExec=mine\n");
    t.write("xdg/autostart/agent.desktop", "[Desktop Entry]\nExec=agent\n");
    t.write("etc/xdg/autostart/default.desktop", "[Desktop Entry]\nExec=default\n");
    EnvValue home("XDG_CONFIG_HOME", t.path("config"));
    {
        // Set before the registry is made and put back at the end of this block, while
        // XDG_CONFIG_HOME stays set for the second half. With a folder named here, the default one
        // under etc is not read, so only "agent" shows.
        EnvValue dirs("XDG_CONFIG_DIRS", t.path("xdg"));
        auto reg = makeLinuxRegistry(t.path("registry.hive"), t.path("etc"), t.path("proc"));
        EXPECT_EQ(reg->OpenKey(HKEY_CURRENT_USER, RunKeyPath, RegAccess::Read)->GetValueNames(),
                  (Names{"mine"}));
        EXPECT_EQ(reg->OpenKey(HKEY_LOCAL_MACHINE, RunKeyPath, RegAccess::Read)->GetValueNames(),
                  (Names{"agent"}));
        const std::string services = "Software\\Microsoft\\Windows\\CurrentVersion\\RunServices";
        // The services key is refused with full access and the last argument true, and also when
        // spelled in other case with a leading backslash, so it cannot slip through as an ordinary
        // key of the hive.
        EXPECT_EQ(reg->OpenKey(HKEY_LOCAL_MACHINE, services, RegAccess::Full, true), nullptr);
        EXPECT_EQ(reg->OpenKey(HKEY_LOCAL_MACHINE,
                               "\\SOFTWARE\\microsoft\\windows\\currentversion\\runservices",
                               RegAccess::Read),
                  nullptr);
        EXPECT_FALSE(fs::exists(t.path("registry.hive"))) << "the key is not made in the hive";
    }
    // Set but empty counts as not given, so the system key falls back to xdg/autostart under the
    // etc folder passed in.
    EnvValue dirs("XDG_CONFIG_DIRS", "");
    auto reg = makeLinuxRegistry(t.path("registry.hive"), t.path("etc"), t.path("proc"));
    EXPECT_EQ(reg->OpenKey(HKEY_LOCAL_MACHINE, RunKeyPath, RegAccess::Read)->GetValueNames(),
              (Names{"default"}));
}

} // namespace
