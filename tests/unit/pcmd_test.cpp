// Autostart entries in the probe tree, and the action commands, on the simulated machine.
#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "platform/sim/sim_platform.h"
#include "probe/pautostart.h"
#include "probe/pcmd.h"
#include "probe/psys_probe.h"
#include "run/run_context.h"

namespace {

// Relative to a root: the tests use it under both the user's and the machine's root, and it is
// also the third line of a disabled.txt group.
const char* const RunKeyPath = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

class Actions : public ::testing::Test {
protected:
    void SetUp() override {
        ::run().AppDir = dir.path().toStdString() + "/";
        SimProcess p;
        p.exeFile = "editor";
        procs.table[100] = p;
    }
    void TearDown() override { ::run().AppDir.clear(); }
    std::unique_ptr<RegistryKey> key(RegRoot root, const char* path = RunKeyPath) {
        return plat.sim.simRegistry().tree.openKey(root, path, RegAccess::Full, true);
    }
    void run(RegRoot root, const std::string& name, const std::string& data) {
        key(root)->WriteString(name, data);
    }
    std::string file(const char* name) {
        std::ifstream in(::run().AppDir + name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void writeFile(const char* name, const std::string& text) {
        std::ofstream(::run().AppDir + name, std::ios::binary) << text;
    }
    std::vector<PAutostart*> entries() {
        std::vector<PAutostart*> out;
        for (auto& c : probe->getRoot()->children)
            if (c->type == P_AUTOSTART)
                out.push_back(static_cast<PAutostart*>(c.get()));
        return out;
    }
    PAutostart* entry(const std::string& command) {
        for (PAutostart* e : entries())
            if (e->command == command)
                return e;
        return nullptr;
    }

    QTemporaryDir dir;
    // Declared before procs, which refers into it, and before probe, which is therefore destroyed
    // while the simulated machine is still there.
    ScopedSimPlatform plat;
    SimProcesses& procs = plat.sim.simProcesses();
    std::unique_ptr<PSysProbe> probe = std::make_unique<PSysProbe>();
};

TEST(CommandId, Checksums) {
    // Fits a base of 100000 plus each character times a weight that starts at 3 and grows by one:
    // 97 * 3 + 98 * 4 = 683.
    EXPECT_EQ(commandId("ab"), 100683);
    EXPECT_EQ(commandId(""), 100000);
    // 0xE9 is 233, or 233 - 256 = -23 as a signed char, so the sum falls below the base.
    EXPECT_EQ(commandId("\xe9"), 100000 - 23 * 3) << "a character above 127 counts negative";
    EXPECT_NE(commandId("AB"), commandId("ab"));
}

TEST_F(Actions, EntriesFromTheRunKeysAndDisabledTxt) {
    // Five strings and one integer give two entries: the blank command and the integer are passed
    // over, and three values share one command once trimmed and compared without case.
    run(HKEY_CURRENT_USER, "tray", "  trayapp --quiet ");
    run(HKEY_CURRENT_USER, "blank", "   ");
    run(HKEY_LOCAL_MACHINE, "tray2", "trayapp --quiet");
    run(HKEY_LOCAL_MACHINE, "upper", "TRAYAPP --QUIET");
    run(HKEY_LOCAL_MACHINE, "agent", "agent");
    key(HKEY_LOCAL_MACHINE)->WriteInteger("number", 7);
    // A group is four lines: command, root, key path, value name. The root is the key's handle as
    // a signed 32-bit number: -2147483647 is 0x80000001, the current user, and -2147483646 is
    // 0x80000002, the local machine.
    writeFile("disabled.txt", "agent\r\n-2147483646\r\nSoftware\\x\r\nagent\r\n"
                              " sleeper \r\n-2147483647\r\n" +
                                  std::string(RunKeyPath) + "\r\nsleeper\r\n");
    probe->update();
    auto all = entries();
    ASSERT_EQ(all.size(), 3u);
    PAutostart* tray = all[0];
    EXPECT_EQ(tray->command, "trayapp --quiet")
        << "trimmed; the machine's copy and the one in capitals are seen";
    EXPECT_EQ(tray->id, commandId("trayapp --quiet"));
    EXPECT_EQ(tray->rootKey, int32_t(HKEY_CURRENT_USER));
    EXPECT_EQ(tray->keyPath, RunKeyPath);
    EXPECT_EQ(tray->valueName, "tray");
    EXPECT_TRUE(tray->enabled);
    EXPECT_EQ(tray->state, P_NEW);
    EXPECT_TRUE(all[1]->enabled) << "agent is in a RunKeyPath key: the file's copy is ignored";
    EXPECT_EQ(all[2]->command, " sleeper ") << "the file's command is not trimmed";
    EXPECT_FALSE(all[2]->enabled);
    EXPECT_EQ(all[2]->rootKey, int32_t(HKEY_CURRENT_USER));
    probe->update();
    EXPECT_EQ(entry("agent")->state, P_UNCHANGED);
}

TEST_F(Actions, ADamagedDisabledTxtLosesOnlyItsBadGroups) {
    // Three groups: the first has "abc" for its root, the second is whole, the third lacks its
    // value name. The length 6 is given because the third command begins with a zero byte, which
    // would otherwise end the string at once.
    writeFile("disabled.txt", "first\r\nabc\r\nkey\r\nname\r\n"
                              "second\r\n-2147483647\r\nkey\r\nname\r\n" +
                                  std::string("\0third", 6) + "\r\n-2147483647\r\nkey\r\n");
    probe->update();
    ASSERT_EQ(entries().size(), 1u) << "a bad root line and an incomplete last group are passed over";
    EXPECT_EQ(entries()[0]->command, "second");
    ASSERT_NE(probe->getRoot()->getChild(100), nullptr);
    EXPECT_EQ(probe->getRoot()->getChild(100)->name, "editor") << "the update went on";
}

TEST_F(Actions, DisableEnableAndRemove) {
    run(HKEY_CURRENT_USER, "Tray", "trayapp");
    probe->update();
    int32_t id = entry("trayapp")->id;
    PAction(probe->getRoot(), " Disable ", id, "");
    EXPECT_FALSE(key(HKEY_CURRENT_USER)->ValueExists("Tray"));
    const std::string group = "trayapp\r\n-2147483647\r\n" + std::string(RunKeyPath) + "\r\nTray\r\n";
    EXPECT_EQ(file("disabled.txt"), group);
    PAction(probe->getRoot(), "disable", id, ""); // before the update: the entry still reads as on
    EXPECT_EQ(file("disabled.txt"), group) << "one group, however often";
    probe->update();
    EXPECT_FALSE(entry("trayapp")->enabled);
    EXPECT_EQ(entry("trayapp")->state, P_CHANGED);
    EXPECT_EQ(entry("trayapp")->id, id) << "the same entry";

    PAction(probe->getRoot(), "enable", id, "");
    EXPECT_EQ(key(HKEY_CURRENT_USER)->ReadString("Tray").value_or(""), "trayapp");
    EXPECT_EQ(file("disabled.txt"), "");
    probe->update();
    EXPECT_TRUE(entry("trayapp")->enabled);

    // Enable without a line in the file still writes the value and leaves the file alone.
    key(HKEY_CURRENT_USER)->DeleteValue("Tray");
    writeFile("disabled.txt", group);
    probe->update();
    writeFile("disabled.txt", "unrelated\r\n");
    PAction(probe->getRoot(), "enable", id, "");
    EXPECT_TRUE(key(HKEY_CURRENT_USER)->ValueExists("Tray"));
    EXPECT_EQ(file("disabled.txt"), "unrelated\r\n");

    // Remove of a switched-off entry: removed.txt gets it, disabled.txt keeps it.
    writeFile("disabled.txt", "TRAYAPP\r\n-2147483647\r\n" + std::string(RunKeyPath) + "\r\nTray\r\n");
    PAction(probe->getRoot(), "remove", id, "");
    EXPECT_FALSE(key(HKEY_CURRENT_USER)->ValueExists("Tray"));
    EXPECT_EQ(file("removed.txt"), group);
    PAction(probe->getRoot(), "remove", id, "");
    EXPECT_EQ(file("removed.txt"), group);
    probe->update();
    EXPECT_FALSE(entry("TRAYAPP")->enabled) << "a removed entry that was off stays listed as off";
}

TEST_F(Actions, Errors) {
    try {
        PAction(nullptr, "stop", 100, "");
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "PAction(), P_SYS_ROOT = NULL");
    }
    probe->update();
    for (const char* word : {"disable", "enable", "remove"}) {
        try {
            PAction(probe->getRoot(), word, 42, "");
            FAIL() << word;
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), std::string("PAction(), cmd = ") + word + ", object not found");
        }
    }
    PAction(probe->getRoot(), "frobnicate", 100, ""); // an unknown word does nothing
}

TEST_F(Actions, ProcessesAndWindows) {
    probe->update();
    PAction(probe->getRoot(), " Stop ", 100, "");
    EXPECT_EQ(procs.terminated, (std::vector<int32_t>{100}));
    PAction(probe->getRoot(), "start", 0, "editor --new \"a b\"");
    EXPECT_EQ(procs.started, (std::vector<std::string>{"editor --new \"a b\""}));

    procs.table[200].priorityClass = NORMAL_PRIORITY_CLASS;
    procs.priorityLog.clear();
    PAction(probe->getRoot(), "priority", 200, "High");
    EXPECT_TRUE(procs.priorityLog.empty()) << "the argument is compared exactly";
    PAction(probe->getRoot(), "priority", 200, "low");
    EXPECT_EQ(procs.table[200].priorityClass, IDLE_PRIORITY_CLASS);
    struct Step {
        uint32_t from;
        const char* word;
        uint32_t to; // 0: nothing asked
    } steps[] = {{IDLE_PRIORITY_CLASS, "inc", NORMAL_PRIORITY_CLASS},
                 {IDLE_PRIORITY_CLASS, "dec", IDLE_PRIORITY_CLASS},
                 {BELOW_NORMAL_PRIORITY_CLASS, "inc", NORMAL_PRIORITY_CLASS},
                 {NORMAL_PRIORITY_CLASS, "inc", HIGH_PRIORITY_CLASS},
                 {NORMAL_PRIORITY_CLASS, "dec", IDLE_PRIORITY_CLASS},
                 {ABOVE_NORMAL_PRIORITY_CLASS, "inc", REALTIME_PRIORITY_CLASS},
                 {HIGH_PRIORITY_CLASS, "dec", NORMAL_PRIORITY_CLASS},
                 {REALTIME_PRIORITY_CLASS, "inc", 0},
                 {REALTIME_PRIORITY_CLASS, "dec", HIGH_PRIORITY_CLASS}};
    for (const Step& s : steps) {
        procs.table[200].priorityClass = s.from;
        procs.priorityLog.clear();
        PAction(probe->getRoot(), s.word, 200, "");
        if (s.to)
            EXPECT_EQ(procs.priorityLog, (std::vector<std::pair<int32_t, uint32_t>>{{200, s.to}})) << s.word;
        else
            EXPECT_TRUE(procs.priorityLog.empty()) << s.word;
    }

    auto& desk = plat.sim.simWindows();
    WindowInfo w;
    w.handle = 0x400001;
    desk.windows = {w};
    for (auto [word, cmd] : {std::pair{"max", SW_SHOWMAXIMIZED},
                             {"norm", SW_SHOWNORMAL},
                             {"min", SW_MINIMIZE},
                             {"show", SW_SHOW},
                             {"hide", SW_HIDE}}) {
        desk.shows.clear();
        PAction(probe->getRoot(), word, 0x400001, "");
        EXPECT_EQ(desk.shows, (std::vector<std::pair<uint64_t, int>>{{0x400001, cmd}})) << word;
    }
    PAction(probe->getRoot(), "close", 0x400001, "");
    EXPECT_EQ(desk.closes, (std::vector<uint64_t>{0x400001}));
}

// The automatic actions name the process as the probe saw it: a program that took its id since
// is neither stopped nor moved, while "stop ID" of a person keeps meaning the id as it is now.
TEST_F(Actions, ActionsOnAJudgedProcessReachOnlyThatProcess) {
    procs.table[100].startSecsSinceBoot = 7;
    probe->update();
    const auto* node = static_cast<const PProcess*>(probe->getRoot()->getChild(100));
    ASSERT_TRUE(node);
    const ProcessIdentity judged = node->identity();
    EXPECT_EQ(judged.startSecsSinceBoot, 7.0) << "kept from the snapshot";
    SimProcess innocent;
    innocent.exeFile = "player";
    procs.reuse(100, innocent);
    EXPECT_FALSE(PActionOnProcess("priority", judged, "low"));
    EXPECT_FALSE(PActionOnProcess(" STOP ", judged, ""));
    EXPECT_EQ(procs.table.at(100).exeFile, "player");
    EXPECT_EQ(procs.table.at(100).priorityClass, uint32_t(NORMAL_PRIORITY_CLASS));
    EXPECT_FALSE(PActionOnProcess("priority", {100, procs.table.at(100).startSecsSinceBoot}, "High"))
        << "the word is compared exactly";
    EXPECT_TRUE(PActionOnProcess("priority", {100, procs.table.at(100).startSecsSinceBoot}, "low"));
    EXPECT_EQ(procs.table.at(100).priorityClass, uint32_t(IDLE_PRIORITY_CLASS));
    EXPECT_FALSE(PActionOnProcess("close", {100, procs.table.at(100).startSecsSinceBoot}, ""));
    EXPECT_TRUE(PAction(probe->getRoot(), "stop", 100, ""));
    EXPECT_FALSE(procs.table.count(100));
}

TEST_F(Actions, AddRegistersUnderTheMachinesRunKey) {
    probe->update();
    key(HKEY_LOCAL_MACHINE); // the key exists
    EXPECT_TRUE(PAction(probe->getRoot(), "add", 0, "C:\\Tools\\app.exe /min"));
    EXPECT_EQ(key(HKEY_LOCAL_MACHINE)->ReadString("qxadd_app.exe /min").value_or(""),
              "C:\\Tools\\app.exe /min");
    const std::string cmd = "/usr/bin/foo --config /etc/foo.conf";
    EXPECT_TRUE(PAction(probe->getRoot(), "add", 0, cmd));
    EXPECT_TRUE(PAction(probe->getRoot(), "add", 0, cmd));
    EXPECT_EQ(key(HKEY_LOCAL_MACHINE)->ReadString("qxadd_foo.conf").value_or(""), cmd);
    EXPECT_FALSE(key(HKEY_LOCAL_MACHINE)->ValueExists("qxadd_foo --config /etc/foo.conf"));
    EXPECT_EQ(key(HKEY_LOCAL_MACHINE)->GetValueNames().size(), 2u) << "the same command, the same name";
}

// disabled.txt's lines are groups of four; only a group's first line is a command. A value name
// or key path that reads like a command must not count as that command's record.
TEST_F(Actions, DisabledTxtMatchesCommandLinesOnly) {
    run(HKEY_CURRENT_USER, "nextcloud", "/usr/bin/nextcloud --background");
    run(HKEY_CURRENT_USER, "cloud", "nextcloud");
    run(HKEY_CURRENT_USER, "Run", "Software\\Microsoft\\Windows\\CurrentVersion\\Run");
    probe->update();
    int32_t first = entry("/usr/bin/nextcloud --background")->id, second = entry("nextcloud")->id,
            third = entry(std::string("Software\\Microsoft\\Windows\\CurrentVersion\\Run"))->id;
    for (int32_t id : {first, second, third})
        EXPECT_TRUE(PAction(probe->getRoot(), "disable", id, ""));
    EXPECT_EQ(splitLines(file("disabled.txt")).size(), 12u) << "one group for each entry";
    probe->update();
    ASSERT_EQ(entries().size(), 3u);
    for (PAutostart* e : entries())
        EXPECT_FALSE(e->enabled) << e->command << " was switched off without a record";
    // Switching the second on takes its own group, not the first group's value-name line.
    EXPECT_TRUE(PAction(probe->getRoot(), "enable", second, ""));
    probe->update();
    EXPECT_TRUE(entry("nextcloud")->enabled);
    EXPECT_FALSE(entry("/usr/bin/nextcloud --background")->enabled);
    EXPECT_FALSE(entry(std::string("Software\\Microsoft\\Windows\\CurrentVersion\\Run"))->enabled);
    EXPECT_EQ(file("disabled.txt").find("\r\ncloud\r\n"), std::string::npos);
}

// What each command reports: done, or nothing done for a target that is gone.
TEST_F(Actions, ResultsTellWhetherTheCommandDidItsWork) {
    probe->update();
    EXPECT_TRUE(PAction(probe->getRoot(), "priority", 100, "high"));
    EXPECT_FALSE(PAction(probe->getRoot(), "priority", 100, "High")) << "the word is compared exactly";
    EXPECT_TRUE(PAction(probe->getRoot(), "inc", 100, "")) << "high to realtime";
    EXPECT_TRUE(PAction(probe->getRoot(), "inc", 100, "")) << "realtime has no step up: nothing to do";
    EXPECT_FALSE(PAction(probe->getRoot(), "priority", 999, "low"));
    EXPECT_FALSE(PAction(probe->getRoot(), "inc", 999, ""));
    EXPECT_FALSE(PAction(probe->getRoot(), "stop", 999, ""));
    EXPECT_TRUE(PAction(probe->getRoot(), "stop", 100, ""));
    EXPECT_FALSE(PAction(probe->getRoot(), "frobnicate", 100, ""));
}

} // namespace
