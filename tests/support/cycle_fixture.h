/*
 * Runs an UpdateCycle on the simulated machine against a window that only records. A test sets the
 * window's choices and the machine's loads, calls tick() to move the clock and run the cycle, then
 * reads the counts, points and warnings collected. The two callbacks let it act in the middle of a
 * cycle, while a recovery or a warning is under way.
 */
#pragma once
#include <QTemporaryDir>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "cycle/update_cycle.h"
#include "monitors/disk_info.h"
#include "monitors/net_info.h"
#include "monitors/sys_info.h"
#include "platform/sim/sim_platform.h"
#include "run/run_context.h"
#include "support/quiet_report.h"
#include "support/sim_loads.h"

// A window that records what the cycle asks of it, with the choices a test sets.
class RecordingWindow : public CycleWindow {
public:
    RecordingWindow() {
        // The design's state of the boxes the cycle reads.
        choices.ramLimit = "75";
        choices.pageLimit = "90";
        choices.prioritizeSystem = true;
        choices.crashRecovery = true;
    }
    // Returned by value, so a change a test makes to choices takes effect at the cycle's next
    // read.
    CycleChoices readChoices() override {
        ++choiceReads;
        return choices;
    }
    void letMessagesRun() override { ++messageRuns; }
    void showRequested() override { ++shows; }
    void refreshTray(const CycleChoices&) override { ++trayRefreshes; }
    // As the boxes do, the maxima shown are what the next cycle reads.
    void showDiskMaxima(const std::array<std::string, 3>& shown) override { choices.diskMaxima = shown; }
    void addSecondPoints(const SecondPoints& p) override { seconds.push_back(p); }
    void addMinutePoints(const MinutePoints& p) override { minutes.push_back(p); }
    void recoverRamAutomatically() override {
        // Adds 1 only if the cycle has already marked recovery as active when it calls. This is
        // counted before the callback, which could change the state.
        recoveriesWhileActive += cycle && cycle->state.autoRecoveryActive;
        if (duringRecovery)
            duringRecovery();
    }
    void warnPageFile(const std::string& warning) override {
        // Recorded first, so the callback already finds its warning in the list.
        warnings.push_back(warning);
        if (duringWarning)
            duringWarning();
    }
    void showBlockedPopups() override { ++popupShows; }
    // Threats are removed without a report and logged nowhere.
    struct QuietThreats : ThreatView {
        bool threatPassMayRun() override { return true; }
        bool endingProgram() override { return false; }
        ResultLines removeThreat(const std::function<ResultLines(ProgressReport&)>& removal) override {
            QuietReport report;
            return removal(report);
        }
        void threatLogged(const SecurityThreat&, const ResultLines&) override {}
    } threats;
    ThreatView& threatView() override { return threats; }

    CycleChoices choices;
    // Not owned, and null until a fixture sets it.
    UpdateCycle* cycle = nullptr;
    int choiceReads = 0, messageRuns = 0, shows = 0, trayRefreshes = 0, popupShows = 0;
    int recoveriesWhileActive = 0;
    std::vector<SecondPoints> seconds;
    std::vector<MinutePoints> minutes;
    std::vector<std::string> warnings;
    std::function<void()> duringRecovery, duringWarning;
};

// The cycle alone on the simulated machine, without a window.
class CycleFixture : public ::testing::Test {
protected:
    // The cycle needs the window when it is built, so the link back can only be made here.
    void SetUp() override {
        startRun(dir.path().toStdString());
        window.cycle = &cycle;
    }
    // Time moves before the cycle runs, so the cycle sees it as passed. At the default 500 ms, two
    // ticks make one simulated second.
    void tick(uint64_t advanceMs = 500) {
        sim.simClock().advance(advanceMs);
        cycle.tick();
    }
    void setMemoryLoad(int percent) { ::setMemoryLoad(sim, percent); }
    void setPageLoad(int percent) { ::setPageLoad(sim, percent); }

    // Order matters from here on: the platform is in place before the window and cycle are built,
    // and the cycle, which refers to the window, is destroyed before it.
    QTemporaryDir dir;
    ScopedSimPlatform plat;
    SimPlatform& sim = plat.sim;
    RecordingWindow window;
    UpdateCycle cycle{window};
};
