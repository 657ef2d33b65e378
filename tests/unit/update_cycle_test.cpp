#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QSystemTrayIcon>
#include <cmath>
#include <functional>

#include "monitors/mem_info.h"
#include "probe/psys_probe.h"
#include "support/main_form_fixture.h"

namespace {

class UpdateCycle : public MainFormFixture {
protected:
    void cycle(uint64_t advanceMs = 500) {
        sim.simClock().advance(advanceMs);
        form->UpdateTimerTimer();
    }
    int pageWarnings() const {
        int n = 0;
        for (auto& [kind, text] : messages)
            n += kind == MessageKind::Modal && text.rfind("Warning: Page File Usage is ", 0) == 0;
        return n;
    }
};

TEST_F(UpdateCycle, SmoothsClampedSamplesAndFeedsPointsEverySecondAndMinute) {
    setMemoryLoad(50);
    setPageLoad(30);
    cycle();
    EXPECT_FLOAT_EQ(SmoothedLoads[LoadRam], 10.0f);
    EXPECT_FLOAT_EQ(SmoothedLoads[LoadPage], 6.0f);
    EXPECT_EQ(Cycle.SecondCount, 1);
    EXPECT_EQ(Cycle.SecondSums[1], 50);
    cycle();
    EXPECT_FLOAT_EQ(SmoothedLoads[LoadRam], 18.0f);
    EXPECT_EQ(Cycle.SecondCount, 0);
    EXPECT_FLOAT_EQ(Cycle.LastSecondPoints[1], 50.0f);
    EXPECT_FLOAT_EQ(Cycle.LastSecondPoints[2], 30.0f);
    EXPECT_EQ(Cycle.SecondSums[1], 0);
    // One load of 51 and one of 50 average to 50 by integer division.
    setMemoryLoad(51);
    cycle();
    setMemoryLoad(50);
    cycle();
    EXPECT_FLOAT_EQ(Cycle.LastSecondPoints[1], 50.0f);
    for (int i = 4; i < 120; ++i)
        cycle();
    EXPECT_EQ(Cycle.MinuteCount, 0);
}

TEST_F(UpdateCycle, ConnectionSpeedAndNetworkShare) {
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
    EXPECT_DOUBLE_EQ(networkShare(250, 0), 250);
    EXPECT_DOUBLE_EQ(clampLoad(networkShare(250, 0)), 100);
    EXPECT_DOUBLE_EQ(clampLoad(-3), 0);
    EXPECT_DOUBLE_EQ(clampLoad(std::nan("")), 0);
    EXPECT_EQ(truncToInt32(99.9), 99);
    EXPECT_EQ(truncToInt32(1e12), INT32_MAX);

    form->con_speed->setText("512");
    form->con_speed_unit->setCurrentIndex(1);
    cycle();
    EXPECT_DOUBLE_EQ(Cycle.ConnectionSpeed, 512001000);
}

TEST_F(UpdateCycle, AutomaticRecoveryWaitsAMinuteFiresOnceAndRearmsAfterTheLoadFalls) {
    form->free_ram_auto->setChecked(true);
    form->ram_limit->setText("75");
    setMemoryLoad(75);
    cycle(); // first cycle notes the time
    cycle(60001);
    EXPECT_EQ(Cycle.AutoRecoveries, 0u) << "a load equal to the limit does not recover";

    setMemoryLoad(76);
    cycle(0);
    EXPECT_EQ(Cycle.AutoRecoveries, 1u);
    EXPECT_FALSE(AutoRecoveryActive);
    cycle(60001);
    EXPECT_EQ(Cycle.AutoRecoveries, 1u) << "the latch holds while the load stays above";
    setMemoryLoad(70);
    cycle();
    setMemoryLoad(90);
    cycle();
    EXPECT_EQ(Cycle.AutoRecoveries, 2u);
    cycle(0);
    setMemoryLoad(70);
    cycle(0);
    setMemoryLoad(90);
    cycle(30000);
    EXPECT_EQ(Cycle.AutoRecoveries, 2u) << "not within 60,000 ms of the last one";
    cycle(30001);
    EXPECT_EQ(Cycle.AutoRecoveries, 3u);
}

TEST_F(UpdateCycle, AutomaticRecoveryFirstMinuteCountsFromTheFirstCycleAcrossTickWrap) {
    sim.simClock().setTick(0xFFFFFFFFu - 1000);
    form->free_ram_auto->setChecked(true);
    setMemoryLoad(99);
    cycle(0);
    cycle(59999);
    EXPECT_EQ(Cycle.AutoRecoveries, 0u);
    cycle(2);
    EXPECT_EQ(Cycle.AutoRecoveries, 1u);
}

TEST_F(UpdateCycle, AutomaticRecoveryWaitsWhileTheLimitBoxHasFocusAndClearsTheLatch) {
    form->show();
    QApplication::setActiveWindow(form.get());
    form->Pages->setCurrentIndex(2);
    form->ram_limit->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(form->ram_limit->hasFocus());
    form->free_ram_auto->setChecked(true);
    setMemoryLoad(90);
    cycle(0);
    Cycle.AutoRecoveryLatch = true;
    cycle(70000);
    EXPECT_EQ(Cycle.AutoRecoveries, 0u);
    EXPECT_FALSE(Cycle.AutoRecoveryLatch);
    form->ram_limit->clearFocus();
    form->PageMenu->setFocus();
    cycle(0);
    EXPECT_EQ(Cycle.AutoRecoveries, 1u);
    form->hide();
}

TEST_F(UpdateCycle, UnreadableLimitMeansOneHundred) {
    form->free_ram_auto->setChecked(true);
    form->ram_limit->setText("lots");
    setMemoryLoad(100);
    cycle(0);
    cycle(60001);
    EXPECT_EQ(Cycle.AutoRecoveries, 0u);
}

TEST_F(UpdateCycle, PageFileWarningShowsOncePerExcursion) {
    form->alert_page->setChecked(true);
    form->page_limit->setText("90");
    setPageLoad(90);
    cycle();
    EXPECT_EQ(pageWarnings(), 0);
    setPageLoad(91);
    cycle();
    cycle();
    ASSERT_EQ(pageWarnings(), 1);
    EXPECT_EQ(messages.back().second, "Warning: Page File Usage is 91%");
    setPageLoad(80);
    cycle();
    setPageLoad(95);
    cycle();
    EXPECT_EQ(pageWarnings(), 2);
    form->alert_page->setChecked(false);
    cycle();
    form->alert_page->setChecked(true);
    cycle();
    EXPECT_EQ(pageWarnings(), 3) << "switching the option off re-arms the warning";
}

// The warning waits in its own message loop inside a cycle the timer started; later cycles must
// still run meanwhile (the tray bars, the graphs, automatic recovery), and no second warning.
// (Loops of processEvents: an earlier test's Exit leaves QEventLoop::exec returning at once.)
TEST_F(UpdateCycle, CyclesGoOnWhileThePageFileWarningWaitsForTheUser) {
    form->InitTimer->stop();
    form->alert_page->setChecked(true);
    form->page_limit->setText("90");
    setPageLoad(95);
    setMemoryLoad(50);
    int warnings = 0, nested = 0;
    auto runUntil = [](const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    setMessageSink([&](MessageKind kind, const std::string&) {
        if (kind != MessageKind::Modal)
            return;
        ++warnings;
        // The user reads the warning while two more cycles come and go.
        float last = SmoothedLoads[LoadRam];
        runUntil([&] {
            if (SmoothedLoads[LoadRam] != last) {
                last = SmoothedLoads[LoadRam];
                ++nested;
            }
            return nested >= 2;
        });
    });
    form->UpdateTimer->start();
    runUntil([&] { return warnings > 0; });
    form->UpdateTimer->stop();
    EXPECT_EQ(warnings, 1);
    EXPECT_GE(nested, 2) << "no cycle ran while the warning waited";
}

TEST_F(UpdateCycle, RuleFlagsFollowTheOptionBoxes) {
    // Design: system-task rule and crash recovery on.
    cycle();
    EXPECT_EQ(Cycle.RuleFlags, 2u | 4u);
    form->c_high_app->setChecked(true);
    form->c_low_app->setChecked(true);
    form->c_pri_system->setChecked(false);
    form->crash_recovery->setChecked(false);
    cycle();
    EXPECT_EQ(Cycle.RuleFlags, 1u | 8u);
}

// The probe is refreshed in the rules step only, on the flags of the previous cycle: once more
// after the last option went off, then no more.
TEST_F(UpdateCycle, TheProbeIsUpdatedWhileARuleIsOn) {
    SimProcess p;
    p.exeFile = "editor";
    sim.simProcesses().table[700] = p;
    auto probeState = [] {
        PInfo* n = sysProbe->getRoot() ? sysProbe->getRoot()->getChild(700) : nullptr;
        return n ? n->state : -99;
    };
    cycle(); // flags were 0 at start: no update yet
    EXPECT_EQ(sysProbe->getRoot(), nullptr);
    cycle();
    EXPECT_EQ(probeState(), P_NEW);
    form->c_pri_system->setChecked(false);
    form->crash_recovery->setChecked(false);
    cycle();
    EXPECT_EQ(probeState(), P_CHANGED) << "the pass after the last option went off, with its first sample";
    sim.simProcesses().table.erase(700);
    cycle();
    EXPECT_EQ(probeState(), P_CHANGED) << "no more updates";
}

TEST_F(UpdateCycle, DiskMaximumBoxesShowThePeakAndOnlyRaiseIt) {
    form->max_r->setText("0");
    cycle();
    const QString peak = form->max_r->text();
    form->max_r->setText("0");
    cycle();
    EXPECT_EQ(form->max_r->text(), peak) << "typing 0 leaves the box showing the peak";
    form->max_r->setText("4000");
    cycle();
    EXPECT_EQ(form->max_r->text(), "4000") << "a larger number raises the peak";
    form->max_r->setText("12");
    cycle();
    EXPECT_EQ(form->max_r->text(), "4000");
}

TEST_F(UpdateCycle, ShowRequestOfASecondStartShowsTheWindow) {
    form->hide();
    cycle();
    EXPECT_FALSE(form->isVisible());
    sim.simMutexes().hold(ShowRequestMutexName); // a second start holds it for a second
    cycle();
    EXPECT_TRUE(form->isVisible());
    sim.simMutexes().release(ShowRequestMutexName);
    EXPECT_FALSE(sim.simMutexes().exists(ShowRequestMutexName)) << "the cycle closes its own handle";
    form->hide();
}

TEST_F(UpdateCycle, TrayIconFollowsShowTray) {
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
