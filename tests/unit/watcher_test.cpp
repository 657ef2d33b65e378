// The watcher's passes on the simulated machine, without any window: the spyware stop list, the
// threat pass with a view that records what it is asked to show, the pop-up blocker and the
// remedies' counters.
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/sim/sim_platform.h"
#include "protection/packing.h"
#include "protection/pdesc.h"
#include "protection/process_store.h"
#include "run/run_context.h"
#include "support/quiet_report.h"
#include "support/refusing_processes.h"
#include "watch/watcher.h"

namespace {

const StorePassPhrases phrases{"ab12345678", "cde87654321"};

// What the threat pass asked a window to do: the removals it ran and the threats it logged.
struct RecordingThreatView : ThreatView {
    bool threatPassMayRun() override { return mayRun; }
    bool endingProgram() override { return ending; }
    ResultLines removeThreat(const std::function<ResultLines(ProgressReport&)>& removal) override {
        ++removals;
        if (duringRemoval)
            duringRemoval();
        QuietReport report;
        return removal(report);
    }
    // Each threat's id and its first result line.
    void threatLogged(const SecurityThreat& threat, const ResultLines& results) override {
        logged.push_back({threat.id, results.empty() ? "" : results[0].text});
    }
    bool mayRun = true, ending = false;
    int removals = 0;
    std::function<void()> duringRemoval;
    std::vector<std::pair<int32_t, std::string>> logged;
};

class WatcherPasses : public ::testing::Test {
protected:
    void SetUp() override {
        startRun(dir.path().toStdString());
        auto* procs = new RefusingProcesses;
        procs->table = sim.simProcesses().table;
        sim.processes.reset(procs);
        refusing = procs;
        const std::string image = makeStoreImage({{"vt-spy-demo", "A test entry", "Spy"},
                                                  {"vt-threat-demo", "Threat test entry", "Security"},
                                                  {"miner", "A miner", "Security Spy"},
                                                  {"openbox", "A window manager", "Security Spy"},
                                                  {"bash", "The shell", ""}});
        writeFileAtomically(run().AppDir + "pld.dat", packStoreImage(image, phrases.unpack, 1000));
        ASSERT_TRUE(OpenProcessDatabase(run().AppDir, "", phrases).ready);
    }
    void TearDown() override {
        CloseProcessDatabase();
        endRun();
    }
    Watcher& watcher() { return run().watcher(); }
    void add(int32_t pid, const std::string& exe, int32_t parent = 1) {
        SimProcess p;
        p.exeFile = exe;
        p.parentPid = parent;
        refusing->table[pid] = p;
    }
    std::vector<int32_t>& terminated() { return refusing->terminated; }

    QTemporaryDir dir;
    ScopedSimPlatform plat;
    SimPlatform& sim = plat.sim;
    RefusingProcesses* refusing = nullptr;
};

TEST_F(WatcherPasses, TheStopListStopsListedProgramsAndCountsEachStop) {
    add(500, "vt-spy-demo");
    add(501, "openbox"); // the desktop's own task, listed by mistake
    add(502, "bash");
    writeFileAtomically(watcher().spywareStopListPath(), "vt-spy-demo\r\nopenbox\r\n");
    watcher().loadSpywareStopList();
    watcher().probe().update();
    const SpywareStops stops = watcher().stopListedSpyware();
    EXPECT_EQ(stops.stopped, std::vector<int32_t>{500});
    EXPECT_EQ(stops.notStopped, std::vector<int32_t>{501});
    EXPECT_EQ(terminated(), std::vector<int32_t>{500});
    EXPECT_EQ(watcher().counters().spywareStopped, 1u);
}

// The passes bring the probe up to date themselves only in a cycle whose rules did not (the
// rules run on the flags the previous cycle left), and only when there is something to watch.
TEST_F(WatcherPasses, ThePassesRefreshTheProbeOnlyWhenTheRulesDidNot) {
    auto seenAfterRefresh = [&](int32_t pid, uint32_t flagsNow, bool watchingThreats) {
        add(pid, "started");
        watcher().refreshProbeForPasses(flagsNow, watchingThreats);
        PComputer* root = watcher().probe().getRoot();
        return root && root->getChild(pid) != nullptr;
    };
    EXPECT_FALSE(seenAfterRefresh(600, 0, false)) << "nothing to watch";
    EXPECT_TRUE(seenAfterRefresh(601, RuleSystemTasks, true)) << "the rules did not run in this cycle";
    EXPECT_FALSE(seenAfterRefresh(602, 0, true)) << "the rules ran, on the flags left before";
    EXPECT_TRUE(seenAfterRefresh(603, 0, true));
    writeFileAtomically(watcher().spywareStopListPath(), "vt-spy-demo\r\n");
    watcher().loadSpywareStopList();
    EXPECT_TRUE(seenAfterRefresh(604, 0, false)) << "a stop list to watch";
}

TEST_F(WatcherPasses, EachThreatIsRemovedAndLoggedOnceForTheLifeOfItsProcess) {
    add(700, "vt-threat-demo");
    add(701, "openbox"); // the desktop's own task is never a threat
    add(702, "bash");
    add(704, "vt-threat-demo");
    refusing->ownParent = 704; // the session stands on it: told, never stopped
    watcher().probe().update();
    RecordingThreatView view;
    watcher().watchSecurityThreats(view);
    EXPECT_EQ(terminated(), std::vector<int32_t>{700});
    using Logged = std::vector<std::pair<int32_t, std::string>>;
    EXPECT_EQ(view.logged,
              (Logged{{700, "Security Threat Removed"}, {704, "Security Threat could not be Removed"}}));
    EXPECT_EQ(watcher().counters().threatsStopped, 1u) << "only the stop that happened";

    // The one still running is not told again; a new process is.
    watcher().probe().update();
    watcher().watchSecurityThreats(view);
    EXPECT_EQ(view.removals, 2);
    add(703, "vt-threat-demo");
    watcher().probe().update();
    watcher().watchSecurityThreats(view);
    EXPECT_EQ(view.removals, 3);
    EXPECT_EQ(terminated(), (std::vector<int32_t>{700, 703}));
    EXPECT_EQ(watcher().reportedThreats().size(), 2u);
    watcher().watchSecurityThreats(view);
    EXPECT_EQ(watcher().reportedThreats().size(), 1u) << "the ended process is forgotten at the next pass";
}

TEST_F(WatcherPasses, TheThreatPassWaitsForTheViewAndNeverRunsTwiceAtOnce) {
    add(710, "vt-threat-demo");
    add(711, "vt-threat-demo");
    watcher().probe().update();
    RecordingThreatView view;
    view.mayRun = false; // another operation has the progress dialog
    watcher().watchSecurityThreats(view);
    EXPECT_EQ(view.removals, 0);

    view.mayRun = true;
    view.duringRemoval = [&] {
        EXPECT_TRUE(watcher().threatPassRunning());
        watcher().watchSecurityThreats(view); // a cycle nested in the removal's waits
    };
    watcher().watchSecurityThreats(view);
    EXPECT_EQ(view.removals, 2) << "the nested passes passed at once";
    EXPECT_EQ(terminated(), (std::vector<int32_t>{710, 711}));
    EXPECT_FALSE(watcher().threatPassRunning());

    add(712, "vt-threat-demo");
    watcher().probe().update();
    view.ending = true;
    view.duringRemoval = nullptr;
    watcher().watchSecurityThreats(view);
    EXPECT_EQ(view.removals, 2) << "the end of the program cuts the pass short";
}

TEST_F(WatcherPasses, StopListLeavesTheSessionAlone) {
    run().SystemTasks = ",explorer.exe,openbox,";
    refusing->ownParent = 700;
    add(700, "bash");     // the program's parent
    add(701, "openbox");  // the desktop's own task
    add(1, "systemd", 0); // PID 1
    add(702, "vt-spy-demo");
    writeFileAtomically(watcher().spywareStopListPath(), "bash\r\nopenbox\r\nsystemd\r\nvt-spy-demo\r\n");
    watcher().loadSpywareStopList();
    watcher().probe().update();
    watcher().stopListedSpyware();
    EXPECT_EQ(terminated(), (std::vector<int32_t>{702}));
}

// Two threats seen in one update; while the first is handled the second ends and its id goes
// to an innocent program: that program is left alone. Likewise for the stop list, between the
// update that judged and the stop.
TEST_F(WatcherPasses, AnIdGivenToAnotherProgramMeanwhileIsNeverStopped) {
    add(940, "vt-threat-demo");
    add(941, "miner");
    watcher().probe().update();
    refusing->onEnd = [&](int32_t pid) {
        if (pid == 940) {
            SimProcess innocent;
            innocent.exeFile = "bash";
            refusing->reuse(941, innocent);
        }
    };
    RecordingThreatView view;
    watcher().watchSecurityThreats(view);
    refusing->onEnd = nullptr;
    ASSERT_TRUE(refusing->table.count(941));
    EXPECT_EQ(refusing->table.at(941).exeFile, "bash");

    writeFileAtomically(watcher().spywareStopListPath(), "vt-spy-demo\r\n");
    watcher().loadSpywareStopList();
    add(942, "vt-spy-demo");
    watcher().probe().update();
    SimProcess innocent;
    innocent.exeFile = "bash";
    refusing->reuse(942, innocent);
    watcher().stopListedSpyware();
    ASSERT_TRUE(refusing->table.count(942));
    EXPECT_EQ(refusing->table.at(942).exeFile, "bash");
}

// A process the last update found gone is passed over by both passes, even were its id to
// answer as the same process again.
TEST_F(WatcherPasses, AProcessSeenGoneIsNeverStopped) {
    writeFileAtomically(watcher().spywareStopListPath(), "vt-spy-demo\r\n");
    watcher().loadSpywareStopList();
    add(950, "vt-spy-demo");
    add(951, "vt-threat-demo");
    watcher().probe().update();
    const SimProcess spyware = refusing->table.at(950), threat = refusing->table.at(951);
    refusing->table.erase(950);
    refusing->table.erase(951);
    watcher().probe().update(); // both nodes gone for this update
    refusing->table[950] = spyware;
    refusing->table[951] = threat;
    watcher().stopListedSpyware();
    EXPECT_TRUE(findSecurityThreats(watcher().probe()).empty());
    RecordingThreatView view;
    watcher().watchSecurityThreats(view);
    EXPECT_TRUE(terminated().empty());
}

// The metrics count the stops that happened: a refused stop is logged but not counted.
TEST_F(WatcherPasses, OnlyStopsThatHappenedAreCountedForTheMetrics) {
    const uint64_t spyware = watcher().counters().spywareStopped,
                   threats = watcher().counters().threatsStopped;
    add(920, "vt-spy-demo");
    add(921, "vt-spy-demo");
    refusing->refused.insert(921);
    writeFileAtomically(watcher().spywareStopListPath(), "vt-spy-demo\r\n");
    watcher().loadSpywareStopList();
    watcher().probe().update();
    watcher().stopListedSpyware();
    EXPECT_EQ(watcher().counters().spywareStopped, spyware + 1);

    add(930, "vt-threat-demo");
    add(931, "miner");
    refusing->refused.insert(931);
    watcher().probe().update();
    RecordingThreatView view;
    watcher().watchSecurityThreats(view);
    EXPECT_EQ(watcher().counters().threatsStopped, threats + 1);
}

WindowInfo popupWindow(uint64_t handle, const std::string& title) {
    WindowInfo w;
    w.handle = handle;
    w.title = title;
    w.wmClass = "chromium";
    w.wmInstance = "chromium";
    w.role = "pop-up";
    w.visible = true;
    w.window = {0, 0, 400, 300};
    w.client = {0, 60, 400, 300};
    return w;
}

// The blocker is in service only while a window has opened it; what it blocks is counted.
TEST_F(WatcherPasses, TheBlockerRunsWhileOpenAndCountsWhatItBlocks) {
    auto& desk = sim.simWindows();
    desk.windows = {popupWindow(1, "Win a Free Prize")};
    EXPECT_EQ(watcher().blockPopups(false), 0);
    EXPECT_EQ(watcher().popupBlocker(), nullptr);
    EXPECT_EQ(desk.windows.size(), 1u) << "no blocker, nothing done";

    PopupBlocker& blocker = watcher().openPopupBlocker();
    EXPECT_EQ(&watcher().openPopupBlocker(), &blocker) << "one blocker for the run";
    blocker.LoadAllowed();
    int blocked = watcher().blockPopups(false);
    sim.simClock().advance(PopupBlocker::RestMs);
    blocked += watcher().blockPopups(false);
    EXPECT_EQ(blocked, 1);
    EXPECT_TRUE(desk.windows.empty());
    EXPECT_EQ(watcher().counters().popupsBlocked, 1u);

    // Closing it writes the allowed list: one allowed title is in the file afterwards.
    blocker.AllowBlockedPopup(0);
    watcher().closePopupBlocker();
    EXPECT_EQ(watcher().popupBlocker(), nullptr);
    PopupBlocker& again = watcher().openPopupBlocker();
    ASSERT_TRUE(again.LoadAllowed());
    ASSERT_EQ(again.allowed().size(), 1u);
    EXPECT_EQ(again.allowed()[0].title, "Win a Free Prize");
}

TEST_F(WatcherPasses, TasksStartedAfterTheProgramAreRecordedForCrashRecovery) {
    add(800, "/usr/bin/editor");
    watcher().markRunningKnown();
    add(801, "/usr/bin/late");
    CycleChoices choices;
    choices.crashRecovery = true;
    watcher().runPriorityRules(choices, 0, RuleCrashRecovery);
    EXPECT_EQ(watcher().newTasks().NewTaskIds, std::vector<int32_t>{801});
    EXPECT_TRUE(watcher().newTasks().KnownProcesses[800]);

    // Crash recovery stops the recorded tasks while the machine stays overloaded, and uses them up.
    CrashRecoveryInput in;
    in.ownName = "velocitrone";
    in.cpuLoad = [] { return 81.0; };
    in.memoryLoad = [] { return 10.0; };
    QuietReport report;
    watcher().recoverFromCrash(report, in);
    EXPECT_EQ(terminated(), std::vector<int32_t>{801});
    EXPECT_TRUE(watcher().newTasks().NewTaskIds.empty());
    EXPECT_EQ(watcher().counters().crashRecoveries, 1u);
    EXPECT_EQ(watcher().counters().crashStopped, 1u);
}

// A new run starts a new watcher: nothing of the run before carries over.
TEST_F(WatcherPasses, ANewRunHasAFreshWatcher) {
    add(810, "vt-spy-demo");
    watcher().probe().update();
    watcher().spywareStopList().add("vt-spy-demo");
    watcher().stopListedSpyware();
    ASSERT_EQ(watcher().counters().spywareStopped, 1u);
    startRun(dir.path().toStdString());
    EXPECT_TRUE(watcher().spywareStopList().empty());
    EXPECT_EQ(watcher().counters().spywareStopped, 0u);
    EXPECT_EQ(watcher().probe().getRoot(), nullptr);
    endRun();
    EXPECT_FALSE(run().watching());
    EXPECT_THROW(run().watcher(), std::logic_error);
    startRun(dir.path().toStdString()); // for TearDown
}

} // namespace
