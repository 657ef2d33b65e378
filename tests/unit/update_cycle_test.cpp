#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "cycle/update_cycle.h"
#include "monitors/disk_info.h"
#include "monitors/mem_info.h"
#include "monitors/net_info.h"
#include "monitors/sys_info.h"
#include "probe/psys_probe.h"
#include "run/run_context.h"
#include "support/cycle_fixture.h"
#include "support/main_form_fixture.h"
#include "watch/watcher.h"

namespace {

using Cycle = CycleFixture;

TEST_F(Cycle, SmoothsClampedSamplesAndFeedsPointsEverySecondAndMinute) {
    setMemoryLoad(50);
    setPageLoad(30);
    tick();
    // Each cycle moves the smoothed load a fifth of the way to the sample: 0 + 50 / 5 = 10, then
    // 10 + (50 - 10) / 5 = 18.
    EXPECT_FLOAT_EQ(cycle.state.smoothed.ram, 10.0f);
    EXPECT_FLOAT_EQ(cycle.state.smoothed.page, 6.0f);
    EXPECT_EQ(cycle.state.secondCount, 1);
    // Index 1 of the sums is the memory load. Two cycles make a second, after which the sums and
    // the count start again from 0.
    EXPECT_EQ(cycle.state.secondSums[1], 50);
    tick();
    EXPECT_FLOAT_EQ(cycle.state.smoothed.ram, 18.0f);
    EXPECT_EQ(cycle.state.secondCount, 0);
    EXPECT_FLOAT_EQ(cycle.state.lastSecondPoints.ram, 50.0f);
    EXPECT_FLOAT_EQ(cycle.state.lastSecondPoints.page, 30.0f);
    EXPECT_EQ(cycle.state.secondSums[1], 0);
    // One load of 51 and one of 50 average to 50 by integer division.
    setMemoryLoad(51);
    tick();
    setMemoryLoad(50);
    tick();
    EXPECT_FLOAT_EQ(cycle.state.lastSecondPoints.ram, 50.0f);
    for (int i = 4; i < 120; ++i)
        tick();
    // Four cycles ran before the loop, so this is the end of the 120th: sixty seconds, and the
    // minute's count has started over.
    EXPECT_EQ(cycle.state.minuteCount, 0);
}

// A speed in Kbps is the number times 1000 plus 1, and Mbps multiplies that result by 1000, so 512
// gives 512001 or 512001000. The added 1 keeps the speed above zero for a text that cannot be
// read.
TEST_F(Cycle, ConnectionSpeedAndNetworkShare) {
    struct Case {
        const char* text;
        int unit;
        double speed;
    } cases[] = {
        {"", 0, 0},            // empty: raw bit rate
        {"512", 0, 512001},    // worked example
        {"512", 1, 512001000}, // Mbps
        {"abc", 0, 1},         // unreadable counts as 0, so 1 bit per second
        {"1.5", 0, 1501},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(connectionSpeed(c.text, c.unit), c.speed) << c.text;
    EXPECT_NEAR(networkShare(256000, 512001), 50.0, 0.01);
    // With a speed of 0 there is nothing to take a share of, so the bit rate comes back as it is
    // and clampLoad then limits it to 100.
    EXPECT_DOUBLE_EQ(networkShare(250, 0), 250);
    EXPECT_DOUBLE_EQ(clampLoad(networkShare(250, 0)), 100);
    EXPECT_DOUBLE_EQ(clampLoad(-3), 0);
    // Not-a-number has to become 0, or it would stay in the smoothed load for good.
    EXPECT_DOUBLE_EQ(clampLoad(std::nan("")), 0);
}

TEST_F(Cycle, AutomaticRecoveryWaitsAMinuteFiresOnceAndRearmsAfterTheLoadFalls) {
    window.choices.freeRamAutomatically = true;
    window.choices.ramLimit = "75";
    setMemoryLoad(75);
    tick(); // first cycle notes the time
    tick(60001);
    EXPECT_EQ(cycle.state.autoRecoveries, 0u) << "a load equal to the limit does not recover";

    // The minute since the first cycle has already passed, so the first load above the limit
    // recovers at once, without the clock moving.
    setMemoryLoad(76);
    tick(0);
    EXPECT_EQ(cycle.state.autoRecoveries, 1u);
    EXPECT_EQ(window.recoveriesWhileActive, 1) << "recovery runs quietly";
    EXPECT_FALSE(cycle.state.autoRecoveryActive);
    tick(60001);
    EXPECT_EQ(cycle.state.autoRecoveries, 1u) << "the latch holds while the load stays above";
    // A cycle at or below the limit clears the latch; the next load above it may recover again
    // because more than a minute has passed.
    setMemoryLoad(70);
    tick();
    setMemoryLoad(90);
    tick();
    EXPECT_EQ(cycle.state.autoRecoveries, 2u);
    tick(0);
    setMemoryLoad(70);
    tick(0);
    setMemoryLoad(90);
    // The latch is clear by now, so time alone holds recovery back: 30,000 ms since the second
    // one. The next step makes it 60,001.
    tick(30000);
    EXPECT_EQ(cycle.state.autoRecoveries, 2u) << "not within 60,000 ms of the last one";
    tick(30001);
    EXPECT_EQ(cycle.state.autoRecoveries, 3u);
}

TEST_F(Cycle, AutomaticRecoveryFirstMinuteCountsFromTheFirstCycleAcrossTickWrap) {
    // One second before the 32-bit tick counter wraps to 0. The 59,999 ms that follow cross the
    // wrap and must still count as less than a minute; two more make 60,001.
    sim.simClock().setTick(0xFFFFFFFFu - 1000);
    window.choices.freeRamAutomatically = true;
    setMemoryLoad(99);
    tick(0);
    tick(59999);
    EXPECT_EQ(cycle.state.autoRecoveries, 0u);
    tick(2);
    EXPECT_EQ(cycle.state.autoRecoveries, 1u);
}

TEST_F(Cycle, UnreadableLimitMeansOneHundred) {
    window.choices.freeRamAutomatically = true;
    // Recovery needs a load above the limit, so a limit of 100 amounts to switching it off: even a
    // full memory does not start it.
    window.choices.ramLimit = "lots";
    setMemoryLoad(100);
    tick(0);
    tick(60001);
    EXPECT_EQ(cycle.state.autoRecoveries, 0u);
}

TEST_F(Cycle, PageFileWarningShowsOncePerExcursion) {
    window.choices.alertPageFile = true;
    window.choices.pageLimit = "90";
    // Equal to the limit, so no warning yet; 91 gives one, and the second cycle at 91 does not
    // repeat it.
    setPageLoad(90);
    tick();
    EXPECT_EQ(window.warnings.size(), 0u);
    setPageLoad(91);
    tick();
    tick();
    ASSERT_EQ(window.warnings.size(), 1u);
    EXPECT_EQ(window.warnings.back(), "Warning: Page File Usage is 91%");
    // Falling below the limit ends the excursion, so the rise to 95 warns a second time.
    setPageLoad(80);
    tick();
    setPageLoad(95);
    tick();
    EXPECT_EQ(window.warnings.size(), 2u);
    window.choices.alertPageFile = false;
    tick();
    window.choices.alertPageFile = true;
    tick();
    EXPECT_EQ(window.warnings.size(), 3u) << "switching the option off re-arms the warning";
}

TEST_F(Cycle, GraphPointsReachTheWindowEverySecondAndMinute) {
    setMemoryLoad(40);
    for (int i = 0; i < 119; ++i)
        tick();
    // 119 cycles are 59 full seconds and a half one. The 120th completes both the sixtieth second
    // and the first minute.
    EXPECT_EQ(window.seconds.size(), 59u);
    EXPECT_TRUE(window.minutes.empty());
    tick();
    ASSERT_EQ(window.seconds.size(), 60u);
    ASSERT_EQ(window.minutes.size(), 1u);
    EXPECT_EQ(window.seconds.back().ram, 40.0f);
    EXPECT_EQ(window.minutes.back().cpu, cycle.state.lastMinutePoints.cpu);
}

// The rules run on the flags of the previous cycle: not in the first, once more after the last
// rule went off, then no more.
TEST_F(Cycle, RulesRunOnThePreviousCyclesFlags) {
    // Only the watcher's rules bring the probe up to date here: a process started just before a
    // cycle is in the probe's tree exactly when the rules ran in it.
    int32_t pid = 900;
    auto rulesRanInTick = [&] {
        SimProcess p;
        p.exeFile = "started" + std::to_string(pid);
        sim.simProcesses().table[pid] = p;
        tick();
        PComputer* root = run().watcher().probe().getRoot();
        return root && root->getChild(pid++) != nullptr;
    };
    EXPECT_FALSE(rulesRanInTick());
    EXPECT_EQ(cycle.state.ruleFlags, uint32_t(RuleSystemTasks | RuleCrashRecovery));
    EXPECT_TRUE(rulesRanInTick());
    window.choices.prioritizeSystem = window.choices.crashRecovery = false;
    EXPECT_TRUE(rulesRanInTick());
    EXPECT_FALSE(rulesRanInTick());
    window.choices.raiseHighApp = window.choices.lowerLowApp = true;
    tick();
    EXPECT_EQ(cycle.state.ruleFlags, uint32_t(RuleHighApp | RuleLowApp));
}

// A cycle that runs while recovery or the warning lets messages run repeats neither: the latch
// is set before the window is asked.
TEST_F(Cycle, CyclesNestedInRecoveryOrTheWarningDoNotRepeatThem) {
    window.choices.freeRamAutomatically = true;
    window.choices.alertPageFile = true;
    setMemoryLoad(90);
    setPageLoad(95);
    int nested = 0;
    // Runs a whole cycle from inside the recovery, as a timer would while messages are processed.
    // The clock stands still, so the nested cycle sees the same loads.
    window.duringRecovery = [&] {
        ++nested;
        tick(0);
        EXPECT_TRUE(cycle.state.autoRecoveryActive) << "the outer recovery still runs";
    };
    window.duringWarning = [&] {
        ++nested;
        tick(0);
    };
    tick(0);
    tick(60001);
    EXPECT_EQ(cycle.state.autoRecoveries, 1u);
    EXPECT_EQ(window.warnings.size(), 1u);
    // One nested cycle from the recovery and one from the warning; a repeat of either would raise
    // this count.
    EXPECT_EQ(nested, 2);
    EXPECT_FALSE(cycle.state.autoRecoveryActive);
    EXPECT_GE(window.messageRuns, 2) << "messages run before each of them";
}

// Recovery lets messages run, and the user may change the options meanwhile: the steps after it
// work from the choices as they are then.
// The cycle reads the memory figures once, and again only after an automatic recovery: the
// page-file check then sees what the recovery freed.
TEST_F(Cycle, MemoryIsReadOnceAndAgainAfterRecovery) {
    window.choices.freeRamAutomatically = true;
    window.choices.alertPageFile = true;
    window.choices.pageLimit = "90";
    setMemoryLoad(50);
    setPageLoad(95);
    tick(0);
    ASSERT_EQ(window.warnings.size(), 1u);
    EXPECT_EQ(window.warnings.back(), "Warning: Page File Usage is 95%");
    // The watcher's probe reads the machine's total memory once, when it first builds its tree.
    tick();
    ASSERT_EQ(window.warnings.size(), 1u);
    setPageLoad(80);
    int reads = sim.simMemory().queries;
    tick();
    EXPECT_EQ(sim.simMemory().queries - reads, 1) << "the loads, the rules and the warning from one reading";
    EXPECT_EQ(cycle.sample().loads.memory.availPageFile, 40000000u);

    setMemoryLoad(90);
    setPageLoad(95);
    window.duringRecovery = [&] { setPageLoad(85); };
    reads = sim.simMemory().queries;
    tick(60001);
    EXPECT_EQ(sim.simMemory().queries - reads, 2);
    EXPECT_EQ(cycle.state.autoRecoveries, 1u);
    EXPECT_EQ(window.warnings.size(), 1u) << "after the recovery the page file is below the limit";
    EXPECT_EQ(cycle.sample().loads.memory.availPageFile, 30000000u);
}

TEST_F(Cycle, ChoicesAreReadAgainAfterRecovery) {
    window.choices.freeRamAutomatically = true;
    setMemoryLoad(90);
    setPageLoad(95);
    tick(0);
    window.duringRecovery = [&] {
        window.choices.alertPageFile = true;
        window.choices.blockPopups = true;
    };
    tick(60001);
    EXPECT_EQ(window.warnings.size(), 1u);
    EXPECT_EQ(window.popupShows, 1);
}

TEST_F(Cycle, AFailingRecoveryLeavesTheQuietFlagClear) {
    window.choices.freeRamAutomatically = true;
    setMemoryLoad(90);
    tick(0);
    // The exception leaves the cycle, but the flag must be cleared on the way out, or later cycles
    // would believe a recovery is still running. The failed attempt counts as a recovery all the
    // same.
    window.duringRecovery = [] { throw std::runtime_error("gone"); };
    EXPECT_THROW(tick(60001), std::runtime_error);
    EXPECT_FALSE(cycle.state.autoRecoveryActive);
    EXPECT_EQ(cycle.state.autoRecoveries, 1u);
}

TEST_F(Cycle, ShowRequestOfASecondStartAsksTheWindow) {
    tick();
    EXPECT_EQ(window.shows, 0);
    // Holding the named mutex is how a second start asks for the window. After the release it must
    // be gone, which would not be so if the cycle had kept a handle open.
    sim.simMutexes().hold(ShowRequestMutexName);
    tick();
    EXPECT_EQ(window.shows, 1);
    sim.simMutexes().release(ShowRequestMutexName);
    EXPECT_FALSE(sim.simMutexes().exists(ShowRequestMutexName)) << "the cycle holds no handle of its own";
}

// The window's cycle: its controls' choices reach the cycle and the cycle's results its controls.
class WindowCycle : public MainFormFixture {
protected:
    // Calls the timer's handler directly after moving the simulated clock, so no real time passes.
    // A step of 0 runs a cycle at the same moment.
    void cycle(uint64_t advanceMs = 500) {
        sim.simClock().advance(advanceMs);
        form->UpdateTimerTimer();
    }
    // Counts modal messages that begin with the warning's text; the comparison's true or false is
    // added as 1 or 0.
    int pageWarnings() const {
        int n = 0;
        for (auto& [kind, text] : messages)
            n += kind == MessageKind::Modal && text.rfind("Warning: Page File Usage is ", 0) == 0;
        return n;
    }
};

TEST_F(WindowCycle, TheConnectionBoxesSetTheSpeed) {
    form->page<TInternetPage>().con_speed->setText("512");
    // Index 1 is Mbps, so the boxes give the same 512001000 as the direct call for "512" with unit
    // 1.
    form->page<TInternetPage>().con_speed_unit->setCurrentIndex(1);
    cycle();
    EXPECT_DOUBLE_EQ(form->cycle().state.connectionSpeed, 512001000);
}

TEST_F(WindowCycle, TheMemoryPageStartsRecoveryAndThePageFileWarning) {
    form->page<TMemoryPage>().free_ram_auto->setChecked(true);
    form->page<TMemoryPage>().ram_limit->setText("80");
    form->page<TMemoryPage>().alert_page->setChecked(true);
    form->page<TMemoryPage>().page_limit->setText("50");
    setMemoryLoad(81);
    setPageLoad(51);
    // Notes the time for the recovery's first minute; the next cycle is 60,001 ms later. Both see
    // a page load above the limit, yet one warning is expected.
    cycle(0);
    cycle(60001);
    EXPECT_EQ(form->cycle().state.autoRecoveries, 1u);
    EXPECT_EQ(pageWarnings(), 1);
}

TEST_F(WindowCycle, AutomaticRecoveryWaitsWhileTheLimitBoxHasFocusAndClearsTheLatch) {
    form->show();
    // A box reports focus only in an active window and on a visible page, hence the window, the
    // page and the events before the assertion.
    QApplication::setActiveWindow(form.get());
    form->Pages->setCurrentIndex(2);
    form->page<TMemoryPage>().ram_limit->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(form->page<TMemoryPage>().ram_limit->hasFocus());
    form->page<TMemoryPage>().free_ram_auto->setChecked(true);
    setMemoryLoad(90);
    cycle(0);
    // Set by hand to show that a cycle clears it while the box has the focus, although the load is
    // above the limit.
    form->cycle().state.autoRecoveryLatch = true;
    cycle(70000);
    EXPECT_EQ(form->cycle().state.autoRecoveries, 0u);
    EXPECT_FALSE(form->cycle().state.autoRecoveryLatch);
    form->page<TMemoryPage>().ram_limit->clearFocus();
    form->PageMenu->setFocus();
    // The minute passed while the user was in the box, so recovery follows in the first cycle
    // after the focus leaves.
    cycle(0);
    EXPECT_EQ(form->cycle().state.autoRecoveries, 1u);
    form->hide();
}

// The warning waits in its own message loop inside a cycle the timer started; later cycles must
// still run meanwhile (the tray bars, the graphs, automatic recovery), and no second warning.
// (Loops of processEvents: an earlier test's Exit leaves QEventLoop::exec returning at once.)
TEST_F(WindowCycle, CyclesGoOnWhileThePageFileWarningWaitsForTheUser) {
    form->InitTimer->stop();
    form->page<TMemoryPage>().alert_page->setChecked(true);
    form->page<TMemoryPage>().page_limit->setText("90");
    setPageLoad(95);
    setMemoryLoad(50);
    int warnings = 0, nested = 0;
    // Processes events until the condition holds or ten seconds are over, so a missing cycle ends
    // in a failed check and not in a hanging test.
    auto runUntil = [](const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    // Takes the place of the warning's dialog: it does not return until two more cycles have run,
    // so the cycle that raised the warning stays on the stack meanwhile.
    setMessageSink([&](MessageKind kind, const std::string&) {
        if (kind != MessageKind::Modal)
            return;
        ++warnings;
        // The user reads the warning while two more cycles come and go.
        float last = form->cycle().state.smoothed.ram;
        runUntil([&] {
            // A changed smoothed memory load is the sign of a cycle: it is still moving towards
            // 50, so each cycle alters it.
            if (form->cycle().state.smoothed.ram != last) {
                last = form->cycle().state.smoothed.ram;
                ++nested;
            }
            return nested >= 2;
        });
    });
    // The real timer is needed here, because cycles called by hand would not show whether it still
    // fires while one of its own calls is waiting.
    form->UpdateTimer->start();
    runUntil([&] { return warnings > 0; });
    form->UpdateTimer->stop();
    EXPECT_EQ(warnings, 1);
    EXPECT_GE(nested, 2) << "no cycle ran while the warning waited";
}

TEST_F(WindowCycle, RuleFlagsFollowTheOptionBoxes) {
    // Design: system-task rule and crash recovery on.
    cycle();
    // 2 and 4 are the system-task and crash recovery flags; 1 and 8 further down are those for the
    // high and low application.
    EXPECT_EQ(form->cycle().state.ruleFlags, 2u | 4u);
    form->page<TCpuPage>().c_high_app->setChecked(true);
    form->page<TCpuPage>().c_low_app->setChecked(true);
    form->page<TCpuPage>().c_pri_system->setChecked(false);
    form->page<TAntiCrashPage>().crash_recovery->setChecked(false);
    cycle();
    EXPECT_EQ(form->cycle().state.ruleFlags, 1u | 8u);
}

// The probe is refreshed in the rules step only, on the flags of the previous cycle: once more
// after the last option went off, then no more.
TEST_F(WindowCycle, TheProbeIsUpdatedWhileARuleIsOn) {
    SimProcess p;
    p.exeFile = "editor";
    sim.simProcesses().table[700] = p;
    auto probeState = [] {
        PComputer* root = run().watcher().probe().getRoot();
        PInfo* n = root ? root->getChild(700) : nullptr;
        return n ? n->state : -99;
    };
    cycle(); // flags were 0 at start: no update yet
    EXPECT_EQ(run().watcher().probe().getRoot(), nullptr);
    cycle();
    EXPECT_EQ(probeState(), P_NEW);
    form->page<TCpuPage>().c_pri_system->setChecked(false);
    form->page<TAntiCrashPage>().crash_recovery->setChecked(false);
    cycle();
    EXPECT_EQ(probeState(), P_CHANGED) << "the pass after the last option went off, with its first sample";
    sim.simProcesses().table.erase(700);
    cycle();
    EXPECT_EQ(probeState(), P_CHANGED) << "no more updates";
}

// The box is input and display at once: a cycle takes a typed number as a candidate for the peak
// and then writes the peak back. Typing 4000 raises it, while 0 or 12 is overwritten.
TEST_F(WindowCycle, DiskMaximumBoxesShowThePeakAndOnlyRaiseIt) {
    form->page<TDiskPage>().max_r->setText("0");
    cycle();
    const QString peak = form->page<TDiskPage>().max_r->text();
    form->page<TDiskPage>().max_r->setText("0");
    cycle();
    EXPECT_EQ(form->page<TDiskPage>().max_r->text(), peak) << "typing 0 leaves the box showing the peak";
    form->page<TDiskPage>().max_r->setText("4000");
    cycle();
    EXPECT_EQ(form->page<TDiskPage>().max_r->text(), "4000") << "a larger number raises the peak";
    form->page<TDiskPage>().max_r->setText("12");
    cycle();
    EXPECT_EQ(form->page<TDiskPage>().max_r->text(), "4000");
}

// The cycle works from the settings: a setting changed without any control (a file read, the
// speed test) counts at once, and the box shows it; the peak the cycle shows is a setting too.
TEST_F(WindowCycle, TheCycleWorksFromTheSettingsAndTheBoxesShowThem) {
    form->settings().setText(setting::con_speed, "100");
    form->settings().setList(setting::con_speed_unit, 1, {});
    EXPECT_EQ(form->page<TInternetPage>().con_speed->text(), "100");
    EXPECT_EQ(form->page<TInternetPage>().con_speed_unit->currentText(), "Mbps");
    cycle();
    EXPECT_EQ(form->cycle().state.connectionSpeed, 100001000.0);
    form->page<TInternetPage>().con_speed->setText("");
    EXPECT_EQ(form->settings().text(setting::con_speed), "") << "typing changes the setting at once";
    cycle();
    EXPECT_EQ(form->cycle().state.connectionSpeed, 0.0);
    form->settings().setText(setting::max_w, "4000");
    cycle();
    EXPECT_EQ(form->settings().text(setting::max_w), "4000");
    EXPECT_EQ(form->page<TDiskPage>().max_w->text(), "4000");
}

TEST_F(WindowCycle, ShowRequestOfASecondStartShowsTheWindow) {
    form->hide();
    // A cycle without a request must leave the hidden window alone, or the check after the mutex
    // is held would prove nothing.
    cycle();
    EXPECT_FALSE(form->isVisible());
    sim.simMutexes().hold(ShowRequestMutexName); // a second start holds it for a second
    cycle();
    EXPECT_TRUE(form->isVisible());
    sim.simMutexes().release(ShowRequestMutexName);
    EXPECT_FALSE(sim.simMutexes().exists(ShowRequestMutexName)) << "the cycle holds no handle of its own";
    form->hide();
}

TEST_F(WindowCycle, TrayIconFollowsShowTray) {
    options->show_tray->setChecked(false);
    cycle();
    EXPECT_FALSE(form->TrayIcon->isVisible());
    options->show_tray->setChecked(true);
    cycle();
    // Without a tray host the icon cannot really appear, but the program asked for it.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        EXPECT_TRUE(form->TrayIcon->isVisible());
    }
}

} // namespace
