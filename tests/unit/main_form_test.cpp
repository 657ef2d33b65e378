/*
 * Drives the main form through start, minimise, close and exit on a simulated platform.
 * MainFormFixture supplies a form already built, and the traybar and restore classes change just
 * the start argument. Tests arrange simulated processes or files first and then call
 * InitTimerTimer themselves instead of running the message loop, since the form takes in that
 * state during initialisation. The priority test does without the fixture, because the process
 * table has to be restricted before a form is constructed.
 */
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QSystemTrayIcon>
#include <QTimer>
#include <stdexcept>

#include "probe/psys_probe.h"
#include "support/main_form_fixture.h"
#include "watch/watcher.h"

namespace {

class StartUp : public MainFormFixture {};

TEST_F(StartUp, ConstructionLeavesTheProgramAtHighPriority) {
    EXPECT_EQ(sim.simProcesses().GetPriorityClass(sim.simProcesses().ownPid), HIGH_PRIORITY_CLASS);
    EXPECT_EQ(form->windowTitle(), "Velocitrone");
    EXPECT_EQ(form->PageMenu->MenuItems().size(), 10);
    EXPECT_EQ(form->PageMenu->MenuItems()[6], "Anti-Crash");
    // The initialisation as soon as the message loop runs, so the window shows without a wait.
    EXPECT_TRUE(form->InitTimer->interval() == 0 && form->UpdateTimer->interval() == 500 &&
                form->TrapTimer->interval() == 100);
    EXPECT_FALSE(form->UpdateTimer->isActive());
}

TEST_F(StartUp, InitialisationShowsTheOverviewAndStartsTheCycle) {
    // Opening for writing creates an empty file, and its presence is enough: the TCP/IP button
    // then offers to restore, while the browser button still offers to optimise.
    QFile(QString::fromStdString(file("inet_opt.dat"))).open(QIODevice::WriteOnly);
    form->InitTimerTimer();
    EXPECT_FALSE(form->InitTimer->isActive());
    EXPECT_TRUE(form->UpdateTimer->isActive());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->PageMenu->ItemIndex(), 0);
    EXPECT_EQ(form->page<TInternetPage>().opt_tcpip->Caption(), "Restore Internet Settings");
    EXPECT_EQ(form->page<TInternetPage>().opt_http->Caption(), "Optimize Browser Settings");
    form->hide();
}

TEST_F(StartUp, ProcessesPresentAtInitialisationAreKnown) {
    SimProcess p;
    p.exeFile = "/usr/bin/editor";
    sim.simProcesses().table[700] = p;
    form->InitTimerTimer();
    form->hide();
    EXPECT_TRUE(run().watcher().newTasks().KnownProcesses[700]);
    // Looking up with count leaves the map unchanged and demands that the program's own id is
    // absent, not just stored as false.
    EXPECT_EQ(run().watcher().newTasks().KnownProcesses.count(sim.simProcesses().ownPid), 0u);
    ASSERT_NE(run().watcher().probe().getRoot(), nullptr);
    EXPECT_EQ(run().watcher().probe().getRoot()->getChild(700)->name, "editor");
}

// The offscreen test screen has no system tray, so nothing could bring a hidden window back.
TEST_F(StartUp, WithoutATrayMinimiseIconifiesAndCloseIsExit) {
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    form->show();
    form->TrayIcon->show();
    press(form->minimize);
    EXPECT_TRUE(form->isMinimized());
    EXPECT_FALSE(form->isClosing());
    form->showNormal();
    press(form->close);
    EXPECT_TRUE(form->isClosing());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(StartUp, TheTrayIconRestoresOnADoubleClickAndOnAStatusNotifierClick) {
    form->hide();
    emit form->TrayIcon->activated(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(form->isVisible()) << "an X11 tray reports a double click separately";
    emit form->TrayIcon->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(form->isVisible());
    form->hide();
    // With a status notifier tray the same Trigger that was ignored above has to restore the
    // window.
    sim.simShell().sniTray = true;
    emit form->TrayIcon->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(form->isVisible());
    form->hide();
}

TEST_F(StartUp, ExitClosesForGood) {
    form->show();
    press(form->mExit);
    EXPECT_TRUE(form->isClosing());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(StartUp, AnExceptionInATimerEventIsShownAndEndsOnlyThatEvent) {
    int runs = 0;
    // The count rises to 1 before the throw and to 2 in the second call, which is reached only if
    // the exception stayed inside the first.
    runGuarded([&] {
        ++runs;
        throw std::runtime_error("PSysProbe::update, gone");
    });
    runGuarded([&] { ++runs; });
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, MessageKind::Error);
    EXPECT_EQ(messages[0].second, "PSysProbe::update, gone");
}

class TraybarStart : public MainFormFixture {
    std::string startArg() const override { return "traybar"; }
};

TEST_F(TraybarStart, WaitsTenSecondsAndShowsTheWindowWhenNoTrayCouldBringItBack) {
    // The fixture built the window; construction slept ten simulated seconds.
    TMainForm second("traybar");
    // The clock is read after the second form is built, so the difference covers one construction:
    // 10000 simulated milliseconds, without a real wait.
    uint32_t before = sim.simClock().GetTickCount();
    TMainForm third("traybar");
    EXPECT_EQ(sim.simClock().GetTickCount() - before, 10000u);
    form->InitTimerTimer();
    EXPECT_TRUE(form->isVisible()) << "the test screen has no system tray";
    EXPECT_TRUE(form->UpdateTimer->isActive());
    form->hide();
}

class RestoreStart : public MainFormFixture {
    std::string startArg() const override { return "restore"; }
};

TEST_F(RestoreStart, HoldsItsMutexUnchecksAutostartAndEndsHidden) {
    // Checked beforehand, so the unchecked box at the end proves that initialisation cleared it.
    options->load_at_startup->setChecked(true);
    form->InitTimerTimer();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(sim.simMutexes().exists(RestoreModeMutexName));
    EXPECT_FALSE(options->load_at_startup->isChecked());
}

TEST(Priority, NeverLowersItselfWhenItCouldNotRiseAgain) {
    ScopedSimPlatform p;
    startRun("/nonexistent/");
    SimProcesses& procs = p.sim.simProcesses();
    // Raising is refused and the process starts at normal, so a drop to idle could not be undone.
    // The log must then hold a single request for high priority and no lowering.
    procs.mayRaise = false;
    procs.table[procs.ownPid].priorityClass = NORMAL_PRIORITY_CLASS;
    TMainForm form;
    // The timer has a zero interval, so it is stopped to keep initialisation out of a test that
    // looks at construction.
    form.InitTimer->stop();
    using Change = std::pair<int32_t, uint32_t>;
    EXPECT_EQ(procs.priorityLog, (std::vector<Change>{{procs.ownPid, HIGH_PRIORITY_CLASS}}));
    procs.mayRaise = true;
    // Emptied so that the next comparison sees the second form's requests alone: down to idle,
    // then up to high.
    procs.priorityLog.clear();
    TMainForm again;
    again.InitTimer->stop();
    EXPECT_EQ(procs.priorityLog, (std::vector<Change>{{procs.ownPid, IDLE_PRIORITY_CLASS},
                                                      {procs.ownPid, HIGH_PRIORITY_CLASS}}));
}

} // namespace
