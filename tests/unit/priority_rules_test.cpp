#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>

#include "cycle/update_cycle.h"
#include "platform/sim/sim_platform.h"
#include "probe/psys_probe.h"
#include "run/run_context.h"
#include "support/main_form_fixture.h"
#include "watch/watcher.h"

namespace {

// The watcher's priority rules on the simulated machine, without any window.
class Rules : public ::testing::Test {
protected:
    void SetUp() override {
        startRun(dir.path().toStdString());
        watcher().markRunningKnown(); // the processes present now are known
        // The design's state of the CPU page's and the Anti-Crash page's boxes.
        choices.prioritizeSystem = true;
        choices.cpuLimit = "80";
        choices.crashRecovery = true;
    }
    void TearDown() override { endRun(); }
    Watcher& watcher() { return run().watcher(); }
    void add(int32_t pid, const std::string& exe, uint32_t cls = NORMAL_PRIORITY_CLASS) {
        SimProcess p;
        p.exeFile = exe;
        p.priorityClass = cls;
        p.basePriority = cls == HIGH_PRIORITY_CLASS ? 13 : cls == IDLE_PRIORITY_CLASS ? 4 : 8;
        sim.simProcesses().table[pid] = p;
    }
    // One pass with these rule flags and this smoothed CPU load; the priority changes asked for.
    std::vector<std::pair<int32_t, uint32_t>> pass(uint32_t flags, float cpu = 0) {
        sim.simProcesses().priorityLog.clear();
        watcher().runPriorityRules(choices, cpu, flags);
        return sim.simProcesses().priorityLog;
    }
    using Changes = std::vector<std::pair<int32_t, uint32_t>>;

    QTemporaryDir dir;
    ScopedSimPlatform plat;
    SimPlatform& sim = plat.sim;
    CycleChoices choices;
};

TEST_F(Rules, TheChosenProgramIsFavouredAndTheOthersKeptNormal) {
    add(10, "notepad.exe");
    add(11, "notepad.exe", HIGH_PRIORITY_CLASS);
    add(12, "busy", HIGH_PRIORITY_CLASS);
    add(13, "idle", IDLE_PRIORITY_CLASS);
    add(14, "calm");
    choices.prioritizeSystem = false;
    choices.crashRecovery = false;
    choices.raiseHighApp = true;
    choices.highApp = "notepad.exe (Untitled - Notepad)";
    EXPECT_EQ(pass(1),
              (Changes{{10, HIGH_PRIORITY_CLASS}, {12, NORMAL_PRIORITY_CLASS}, {13, NORMAL_PRIORITY_CLASS}}));
    // The probe reads the priorities again: what the last pass asked for shows now.
    choices.highApp = "abc(1)";
    EXPECT_EQ(pass(1), (Changes{{10, NORMAL_PRIORITY_CLASS}, {11, NORMAL_PRIORITY_CLASS}}))
        << "a \"(\" without a blank before it names nothing";
}

TEST_F(Rules, SystemTasksAreRaisedWhenTheMachineIsBusy) {
    auto desktop = [this] {
        add(20, "explorer.exe");
        add(21, "Xorg", HIGH_PRIORITY_CLASS);
        add(22, "c:\\windows\\explorer.exe");
    };
    desktop();
    choices.cpuLimit = "80";
    EXPECT_EQ(pass(2, 80.0f), (Changes{{20, HIGH_PRIORITY_CLASS}})) << "at exactly the limit";
    desktop();
    EXPECT_EQ(pass(2, 79.9f), (Changes{{21, NORMAL_PRIORITY_CLASS}}));
    desktop();
    choices.prioritizeSystem = false;
    EXPECT_EQ(pass(4, 79.9f), (Changes{{21, NORMAL_PRIORITY_CLASS}})) << "also with the rule off";
    desktop();
    choices.cpuLimit = "";
    choices.prioritizeSystem = true;
    EXPECT_EQ(pass(2, 99.9f), (Changes{{21, NORMAL_PRIORITY_CLASS}})) << "an empty limit counts as 100";
    // The desktop's own processes are not lowered by the program rules.
    desktop();
    choices.raiseHighApp = true;
    choices.highApp = "notepad.exe";
    choices.cpuLimit = "80";
    EXPECT_EQ(pass(1 | 2, 90.0f), (Changes{{20, HIGH_PRIORITY_CLASS}}));
}

TEST_F(Rules, TheLowRuleHidesItsWindowsUntilItIsSwitchedOff) {
    add(30, "player");
    WindowInfo w;
    w.handle = 0x500001;
    w.pid = 30;
    w.title = "Music";
    w.visible = true;
    w.window = {10, 10, 410, 310};
    sim.simWindows().windows = {w};
    choices.lowerLowApp = true;
    choices.lowApp = "player (Music)";
    EXPECT_EQ(pass(8), (Changes{{30, IDLE_PRIORITY_CLASS}}));
    EXPECT_FALSE(sim.simWindows().windows[0].visible);
    EXPECT_EQ(watcher().hiddenWindows(), (std::vector<unsigned long>{0x500001}));
    EXPECT_EQ(watcher().hiddenFor(), "player");
    choices.lowerLowApp = false;
    pass(8);
    EXPECT_TRUE(sim.simWindows().windows[0].visible) << "shown again in the pass after the switch";
    EXPECT_TRUE(watcher().hiddenWindows().empty());
}

TEST_F(Rules, NewTasksAreRecordedAndForgottenWhenGone) {
    add(40, "/usr/bin/late");
    pass(4);
    EXPECT_EQ(watcher().newTasks().NewTaskIds, (std::vector<int32_t>{40}));
    EXPECT_EQ(watcher().newTasks().NewTaskNames, (std::vector<std::string>{"/usr/bin/late"}));
    pass(4);
    EXPECT_EQ(watcher().newTasks().NewTaskIds.size(), 1u) << "recorded once";
    sim.simProcesses().table.erase(40);
    pass(4);
    pass(4);
    EXPECT_TRUE(watcher().newTasks().NewTaskIds.empty());
    EXPECT_TRUE(watcher().newTasks().NewTaskNames.empty());
    EXPECT_EQ(watcher().newTasks().KnownProcesses.count(40), 0u);
}

TEST_F(Rules, TheSessionsOwnProcessesAreLeftAlone) {
    SimProcesses& procs = sim.simProcesses();
    procs.ownParent = 60;
    add(60, "terminal", HIGH_PRIORITY_CLASS); // the program's parent
    procs.table[60].parentPid = 61;
    add(61, "session", HIGH_PRIORITY_CLASS); // and grandparent
    add(62, "daemon", HIGH_PRIORITY_CLASS);
    procs.table[62].uid = 105;
    add(63, "app", HIGH_PRIORITY_CLASS);
    add(1, "init", HIGH_PRIORITY_CLASS);
    choices.raiseHighApp = true;
    choices.highApp = "nothing";
    // As an ordinary user, a system account's process is out of reach anyway; the ancestors and
    // PID 1 are left alone always.
    EXPECT_EQ(pass(1), (Changes{{62, NORMAL_PRIORITY_CLASS}, {63, NORMAL_PRIORITY_CLASS}}));
    add(62, "daemon", HIGH_PRIORITY_CLASS);
    procs.table[62].uid = 105;
    add(63, "app", HIGH_PRIORITY_CLASS);
    procs.administrator = true;
    EXPECT_EQ(pass(1), (Changes{{63, NORMAL_PRIORITY_CLASS}})) << "as the administrator, system accounts too";
}

// As the administrator the system's services are left alone: what systemd keeps under
// system.slice or init.scope, and without systemd's groups an administrator's process that does
// not descend from the program's session. The session's processes are still acted on, and each
// process's group is read once for its life, and only by the administrator.
TEST_F(Rules, AsTheAdministratorTheSystemsServicesAreLeftAlone) {
    SimProcesses& procs = sim.simProcesses();
    const int32_t self = procs.ownPid;
    procs.ownParent = 70;
    const auto Service = ServicePlace::SystemService, Session = ServicePlace::Elsewhere,
               Unknown = ServicePlace::Unknown;
    struct Case {
        int32_t pid;
        const char* what;
        int64_t uid;
        int32_t parent;
        ServicePlace place;
        bool touched;
    };
    const Case cases[] = {
        {70, "the program's terminal", 0, 71, Unknown, false},
        {71, "its login, below PID 1", 0, 1, Unknown, false},
        {80, "sshd in system.slice", 0, 1, Service, false},
        {81, "a service of a user account", 1000, 1, Service, false},
        {82, "a root build in the user's session scope", 0, 70, Session, true},
        {83, "a root daemon of the session's scope, its parent gone", 0, 1, Session, true},
        {84, "cron without systemd", 0, 1, Unknown, false},
        {85, "a root build in the session without systemd", 0, 70, Unknown, true},
        {86, "its child", 0, 85, Unknown, true},
        {87, "the program's own child", 0, self, Unknown, true},
        {88, "a root child of cron", 0, 84, Unknown, false},
        {89, "a user's program without systemd", 1000, 1, Unknown, true},
    };
    auto setUpProcesses = [&] {
        for (const Case& c : cases) {
            add(c.pid, "p" + std::to_string(c.pid), HIGH_PRIORITY_CLASS);
            procs.table[c.pid].uid = c.uid;
            procs.table[c.pid].parentPid = c.parent;
            procs.table[c.pid].startSecsSinceBoot = 10;
            procs.servicePlaces[c.pid] = c.place;
        }
    };
    choices.raiseHighApp = true;
    choices.highApp = "nothing";

    setUpProcesses();
    pass(1);
    EXPECT_TRUE(procs.servicePlaceReads.empty()) << "an ordinary user reads no groups";

    setUpProcesses();
    procs.administrator = true;
    Changes expected;
    for (const Case& c : cases)
        if (c.touched)
            expected.push_back({c.pid, NORMAL_PRIORITY_CLASS});
    const Changes changes = pass(1);
    EXPECT_EQ(changes, expected);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool changed =
            std::count(changes.begin(), changes.end(), Changes::value_type{c.pid, NORMAL_PRIORITY_CLASS});
        EXPECT_EQ(changed, c.touched);
    }
    // Each process's group was read once; the next passes read none again.
    std::vector<int32_t> reads = procs.servicePlaceReads;
    std::sort(reads.begin(), reads.end());
    EXPECT_EQ(std::adjacent_find(reads.begin(), reads.end()), reads.end());
    procs.servicePlaceReads.clear();
    setUpProcesses();
    pass(1);
    EXPECT_TRUE(procs.servicePlaceReads.empty());
    // A pid taken by a new process (a new start time) is read afresh.
    procs.table[80].startSecsSinceBoot = 20;
    procs.servicePlaces[80] = Session;
    const Changes afterReuse = pass(1);
    EXPECT_NE(std::find(afterReuse.begin(), afterReuse.end(), Changes::value_type{80, NORMAL_PRIORITY_CLASS}),
              afterReuse.end());
    EXPECT_EQ(procs.servicePlaceReads, std::vector<int32_t>{80});
}

// The CPU page's rule boxes and lists, as the window shows them and hands them to the rules.
class RulesWindow : public MainFormFixture {
protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        form->InitTimerTimer(); // the processes present now are known
        form->hide();
        form->UpdateTimer->stop();
    }
    void add(int32_t pid, const std::string& exe) {
        SimProcess p;
        p.exeFile = exe;
        sim.simProcesses().table[pid] = p;
    }
};

TEST_F(RulesWindow, TheLowRuleReadsAsOneSentence) {
    TCpuPage& page = form->page<TCpuPage>();
    QLabel* end = nullptr;
    for (QLabel* l : page.low_app->parentWidget()->findChildren<QLabel*>())
        if (l->text() == "quietly in the background")
            end = l;
    ASSERT_NE(end, nullptr) << "the caption's closing words";
    EXPECT_EQ(page.c_low_app->text(), "Always run ");
    // In the rule's row, right after the program's list.
    QLayout* row = nullptr;
    for (QLayout* l : page.low_app->parentWidget()->findChildren<QLayout*>())
        if (l->indexOf(page.low_app) >= 0)
            row = l;
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->indexOf(page.c_low_app) + 1, row->indexOf(page.low_app));
    EXPECT_EQ(row->indexOf(end), row->indexOf(page.low_app) + 1);
}

TEST_F(RulesWindow, TheListsOfferTheProgramsWithAWindow) {
    add(50, "/usr/bin/Gedit");
    add(51, "daemon");
    WindowInfo w;
    w.handle = 0x500002;
    w.pid = 50;
    w.title = "Notes";
    w.visible = true;
    w.window = {10, 10, 410, 310};
    sim.simWindows().windows = {w};
    form->page<TCpuPage>().low_app->setEditText("kept");
    form->page<TCpuPage>().fillProgramLists();
    ASSERT_EQ(form->page<TCpuPage>().high_app->count(), 1);
    EXPECT_EQ(form->page<TCpuPage>().high_app->itemText(0), "/usr/bin/gedit (Notes)");
    EXPECT_EQ(form->page<TCpuPage>().low_app->itemText(0), "/usr/bin/gedit (Notes)");
    EXPECT_EQ(form->page<TCpuPage>().low_app->currentText(), "kept");
}

// A program picked from a list, then the list opened again: the new choices leave nothing picked
// and the picked text typed in, and the settings say so, as the file always did.
TEST_F(RulesWindow, AListOpenedAgainKeepsItsSettingAsItShows) {
    add(50, "/usr/bin/gedit");
    WindowInfo w;
    w.handle = 0x500002;
    w.pid = 50;
    w.title = "Notes";
    w.visible = true;
    w.window = {10, 10, 410, 310};
    sim.simWindows().windows = {w};
    TCpuPage& page = form->page<TCpuPage>();
    page.fillProgramLists();
    page.high_app->setCurrentIndex(0);
    EXPECT_EQ(form->settings().listIndex(setting::high_app), 0);
    EXPECT_EQ(form->settings().listText(setting::high_app), "/usr/bin/gedit (Notes)");
    page.low_app->setEditText("typed");
    page.fillProgramLists();
    ASSERT_EQ(page.high_app->currentIndex(), -1);
    for (auto [list, key] :
         {std::pair{page.high_app, setting::high_app}, std::pair{page.low_app, setting::low_app}}) {
        EXPECT_EQ(form->settings().listIndex(key), list->currentIndex()) << key.name;
        EXPECT_EQ(form->settings().listText(key), list->currentText().toStdString()) << key.name;
    }
    EXPECT_NE(form->settings().text().find(",high_app=-1,high_app.Text=/usr/bin/gedit (Notes),"),
              std::string::npos);
}

// The boxes reach the rules through the cycle, from the cycle after the one that saw them ticked,
// and what the low rule hid is shown again when the program ends.
TEST_F(RulesWindow, TheBoxesDriveTheRulesAndTheEndShowsWhatTheyHid) {
    SimProcess p;
    p.exeFile = "player";
    sim.simProcesses().table[30] = p;
    WindowInfo w;
    w.handle = 0x500001;
    w.pid = 30;
    w.title = "Music";
    w.visible = true;
    w.window = {10, 10, 410, 310};
    sim.simWindows().windows = {w};
    form->page<TCpuPage>().c_low_app->setChecked(true);
    form->page<TCpuPage>().low_app->setEditText("player (Music)");
    form->cycle().tick();
    form->cycle().tick();
    EXPECT_EQ(sim.simProcesses().table[30].priorityClass, uint32_t(IDLE_PRIORITY_CLASS));
    EXPECT_FALSE(sim.simWindows().windows[0].visible);
    EXPECT_EQ(run().watcher().hiddenFor(), "player");
    form->endSession();
    EXPECT_TRUE(sim.simWindows().windows[0].visible);
    EXPECT_TRUE(run().watcher().hiddenWindows().empty());
}

} // namespace
