/*
 * Tests crash recovery at two levels: through the main form with its status dialog, and by calling
 * recoverFromCrash() directly with prepared input and a recording report. The simulated clock
 * charges CPU time to chosen processes whenever the code sleeps, which is how a process comes to
 * look busy. Recovery stops busy processes and sets others to normal priority, then stops recently
 * started tasks while the load is high, and can also restart the desktop shell. The tests judge it
 * by the simulated process table, the list of ended processes and the texts reported.
 */
#include <QCheckBox>
#include <QLabel>
#include <QSystemTrayIcon>

#include "app/windows/status_form.h"
#include "controls/htedit.h"
#include "optimizers/crash_recovery.h"
#include "probe/psys_probe.h"
#include "support/main_form_fixture.h"
#include "watch/watcher.h"

namespace {

// The simulated clock, with processes that use CPU while time passes.
struct BusyClock : SimClock {
    // Advances the clock first, then charges each busy process with its share of all processors
    // for the time slept: 0.6 of two processors over 1000 ms adds 1.2 seconds. A pid that has left
    // the table keeps its entry in busy but is charged nothing.
    void Sleep(uint32_t ms) override {
        SimClock::Sleep(ms);
        for (auto& [pid, share] : busy)
            if (auto it = procs->table.find(pid); it != procs->table.end())
                it->second.cpuTimeSec += share * procs->processorCount * ms / 1000.0;
    }
    // Borrowed, not owned. It must be set before a Sleep() with entries in busy, which
    // dereferences it.
    SimProcesses* procs = nullptr;
    std::map<int32_t, double> busy; // pid -> share of all processors
};

struct CrashRecovery : MainFormFixture {
    void SetUp() override {
        // Before the window and its probe, which reads the count once.
        sim.simProcesses().processorCount = processors;
        MainFormFixture::SetUp();
        // sim.clock takes ownership; the member clock is only a borrowed pointer for setting
        // shares and reading ticks. The swap follows the base SetUp(), so the window is built
        // while the previous clock is still in place.
        auto* c = new BusyClock;
        c->procs = &sim.simProcesses();
        sim.clock.reset(c);
        clock = c;
        // Started here so that a test can check that the timer is active after recovery.
        form->UpdateTimer->start();
    }
    // Puts a process in the table, replacing one with the same pid. The default class is high so
    // that a change to normal priority shows. A share of 0 adds no entry to busy, but does not
    // remove an earlier one either.
    int32_t add(int32_t pid, const char* exe, double cpuShare = 0, uint32_t cls = HIGH_PRIORITY_CLASS) {
        SimProcess p;
        p.exeFile = exe;
        p.priorityClass = cls;
        p.parentPid = 1;
        sim.simProcesses().table[pid] = p;
        if (cpuShare > 0)
            clock->busy[pid] = cpuShare;
        return pid;
    }
    // at() throws for a pid that is not in the table, so this serves only processes that are still
    // running.
    uint32_t priorityOf(int32_t pid) { return sim.simProcesses().table.at(pid).priorityClass; }
    // Looks in the list of ended processes, because absence from the table proves nothing: a test
    // may have erased the entry itself.
    bool stopped(int32_t pid) {
        auto& t = sim.simProcesses().terminated;
        return std::find(t.begin(), t.end(), pid) != t.end();
    }
    std::vector<QString> lines() {
        std::vector<QString> out;
        for (int i = 0; i < status->info->lineCount(); ++i)
            out.push_back(status->info->line(i));
        return out;
    }
    BusyClock* clock = nullptr;
    int processors = 2;
};

TEST_F(CrashRecovery, WithBothOptionsOffOnlyTheResultIsShownAndTheDialogClosesByItself) {
    form->page<TAntiCrashPage>().crash_recovery->setChecked(false);
    form->page<TAntiCrashPage>().restart_shell->setChecked(false);
    uint32_t start = clock->GetTickCount();
    press(form->page<TAntiCrashPage>().run_crash_recovery);
    EXPECT_EQ(lines(), (std::vector<QString>{"Status", "Results", "Crash Recovery Completed"}));
    EXPECT_EQ(status->title->text(), "Automatic Crash Recovery");
    // This is simulated time, and all of it is the wait before the dialog closes; with both
    // options off, nothing else adds to it.
    EXPECT_EQ(clock->GetTickCount() - start, 3000u);
    EXPECT_FALSE(status->isVisible());
    EXPECT_TRUE(form->UpdateTimer->isActive());
    EXPECT_EQ(sim.simDesktopShell().restarts, 0);
}

TEST_F(CrashRecovery, BusyProcessesAreStoppedOthersSetToNormalAndTheSessionLeftAlone) {
    form->page<TAntiCrashPage>().restart_shell->setChecked(false);
    // The shares add up to more than 1, which works because the clock charges each process on its
    // own. At 0.6 hog is above the limit of one half and mild is below it; the other four are far
    // above it and are spared for what they are.
    const int32_t hog = add(500, "hog", 0.6), mild = add(501, "mild", 0.4);
    const int32_t shell = add(502, "gnome-shell", 0.9), explorer = add(503, "explorer.exe", 0.9);
    // The temporary byte array lives until the end of the full expression, so its pointer stays
    // valid throughout the add() call.
    const int32_t own =
        add(504, QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8().constData(), 0.9);
    const int32_t init = add(1, "systemd-init", 0.9);
    press(form->page<TAntiCrashPage>().run_crash_recovery);

    EXPECT_TRUE(stopped(hog));
    EXPECT_FALSE(stopped(mild));
    EXPECT_EQ(priorityOf(mild), NORMAL_PRIORITY_CLASS);
    for (int32_t pid : {shell, explorer, own, init}) {
        SCOPED_TRACE(pid);
        EXPECT_FALSE(stopped(pid));
        // An unchanged high priority shows that recovery passed over the process altogether and
        // did not merely refrain from stopping it.
        EXPECT_EQ(priorityOf(pid), HIGH_PRIORITY_CLASS);
    }
    std::vector<QString> l = lines();
    ASSERT_EQ(l.size(), 7u);
    EXPECT_EQ(l[1], "Gathering Information");
    EXPECT_EQ(l[2], "Terminating Suspicious Processes 100%");
    EXPECT_EQ(l[3], "Recovering CPU Resources"); // loads low: nothing to recover
    EXPECT_EQ(l[5], "Stopped hog (500)") << "the result names what was stopped";
    EXPECT_EQ(l[6], "Crash Recovery Completed");
}

// A standstill means the same on any machine: a process is stopped when it keeps more than half
// of all processors busy, however many there are; one processor of many is left alone.
struct CrashRecoveryOnProcessors : CrashRecovery, ::testing::WithParamInterface<int> {
    // GoogleTest constructs the fixture before it calls SetUp(), so the count is in place when
    // SetUp() hands it to the simulation.
    CrashRecoveryOnProcessors() { processors = GetParam(); }
};

TEST_P(CrashRecoveryOnProcessors, AProcessAboveHalfOfAllProcessorsIsStopped) {
    form->page<TAntiCrashPage>().restart_shell->setChecked(false);
    const int n = GetParam();
    struct Case {
        std::string what;
        double share; // of all processors
        bool stopped;
    };
    std::vector<Case> cases = {
        {"every processor", 1.0, true},
        {"just above half", 0.51, true},
        {"just below half", 0.49, false},
        {"idle", 0.0, false},
    };
    // On two processors one of them is half exactly, which only the measurement's noise decides;
    // the two cases around half hold the rule there.
    if (n != 2)
        cases.push_back({"one processor", 1.0 / n, n == 1});
    // The pid encodes the index of the case, 500 + i, which the checks below rely on. The extra
    // case is a share of 1 on one processor and is stopped there; on 16 it is 0.0625 and on 64
    // about 0.016, far below one half.
    for (size_t i = 0; i < cases.size(); ++i)
        add(int32_t(500 + i), ("p" + std::to_string(i)).c_str(), cases[i].share);
    press(form->page<TAntiCrashPage>().run_crash_recovery);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what + " of " + std::to_string(n));
        EXPECT_EQ(stopped(int32_t(500 + i)), cases[i].stopped);
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, CrashRecoveryOnProcessors, ::testing::Values(1, 2, 16, 64));

// As the administrator, crash recovery passes over the system's services however busy they are,
// and still stops a busy process of the session.
TEST_F(CrashRecovery, AsTheAdministratorTheSystemsServicesAreLeftAlone) {
    form->page<TAntiCrashPage>().restart_shell->setChecked(false);
    SimProcesses& procs = sim.simProcesses();
    procs.administrator = true;
    struct Case {
        int32_t pid;
        const char* what;
        ServicePlace place;
        int32_t parent;
        bool stopped;
    };
    // All four are equally busy and run with uid 0, so only place and parent can decide. A known
    // place settles it; where it is unknown, a child of pid 1 is spared, while a child of the
    // program itself is not.
    const Case cases[] = {
        {700, "sshd in system.slice", ServicePlace::SystemService, 1, false},
        {701, "a root build in a user's session scope", ServicePlace::Elsewhere, 1, true},
        {702, "a root daemon without systemd", ServicePlace::Unknown, 1, false},
        {703, "a root child of the program without systemd", ServicePlace::Unknown, procs.ownPid, true},
    };
    for (const Case& c : cases) {
        add(c.pid, "busy", 0.9);
        procs.table[c.pid].uid = 0;
        procs.table[c.pid].parentPid = c.parent;
        procs.servicePlaces[c.pid] = c.place;
    }
    press(form->page<TAntiCrashPage>().run_crash_recovery);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(stopped(c.pid), c.stopped);
        // The log still has the entries of processes that have ended, which priorityOf() could not
        // look up. It shows that the spared services were not set to normal either, while the
        // stopped processes were.
        const bool reniced = std::count(procs.priorityLog.begin(), procs.priorityLog.end(),
                                        std::pair<int32_t, uint32_t>{c.pid, NORMAL_PRIORITY_CLASS});
        EXPECT_EQ(reniced, c.stopped);
    }
}

// Puts step titles and progress texts into one log in the order they arrive, so a test can check
// the sequence. Status texts and finished steps are not recorded.
struct RecordingReport : ProgressReport {
    void status(const std::string&) override {}
    void beginStep(const std::string& t) override { log.push_back(t); }
    void progress(const std::string& t) override { log.push_back(t); }
    void stepDone() override {}
    // Simulates a press of Cancel at the n-th call, where n is cancelAfter. Zero means no press,
    // because the first operand then stops the countdown; once set, cancel stays set.
    void letMessagesRun() override {
        if (cancelAfter && --cancelAfter == 0)
            cancel = true;
    }
    bool cancelled() override { return cancel; }
    std::vector<std::string> log;
    bool cancel = false;
    int cancelAfter = 0;
};

struct CrashRecoverySteps : CrashRecovery {
    void SetUp() override {
        CrashRecovery::SetUp();
        ids = {600, 601, 602};
        names = {"a", "b", "c"};
        for (size_t i = 0; i < ids.size(); ++i)
            add(ids[i], names[i].c_str());
        in.ownName = "velocitrone";
        in.systemTasks = run().SystemTasks;
        in.probe = &run().watcher().probe();
        in.counters = &run().watcher().counters();
        // ids, names and starts are parallel stacks with the newest task at the back: entry i of
        // each describes the same task, so tests fill them together. The input holds pointers, so
        // a test sees what recovery removes.
        in.newTaskIds = &ids;
        in.newTaskNames = &names;
        starts.assign(ids.size(), 0.0);
        in.newTaskStarts = &starts;
        // Reads the member at each call, so a test can change the load after SetUp(). The default
        // of 81 is just above the limit of 80.
        in.cpuLoad = [this] { return cpu; };
        in.memoryLoad = [] { return 10.0; };
        in.showTray = [this](bool on) { tray.push_back(on); };
    }
    std::vector<int32_t> ids;
    std::vector<std::string> names;
    std::vector<double> starts;
    CrashRecoveryInput in;
    RecordingReport report;
    double cpu = 81;
    std::vector<bool> tray;
};

TEST_F(CrashRecoverySteps, NewTasksAreStoppedNewestFirstWhileTheLoadStaysAbove80) {
    // The simulated load stays at 81 however many tasks are stopped, so recovery works through the
    // whole stack. Percentages are truncated: two of three tasks give 66, not 67.
    recoverFromCrash(report, in);
    EXPECT_EQ(sim.simProcesses().terminated, (std::vector<int32_t>{602, 601, 600}));
    std::vector<std::string> tail(report.log.end() - 3, report.log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Recovering CPU Resources 33%", "Recovering CPU Resources 66%",
                                              "Recovering CPU Resources 100%"}));
    EXPECT_TRUE(ids.empty() && names.empty());
}

// The result names each stopped program, newest first as they went; 20 at most, then a count.
TEST_F(CrashRecoverySteps, TheResultNamesWhatWasStopped) {
    ResultLines three = recoverFromCrash(report, in);
    ASSERT_EQ(three.size(), 4u);
    EXPECT_EQ(three[0].text, "Stopped c (602)");
    EXPECT_EQ(three[0].font, 4);
    EXPECT_EQ(three[2].text, "Stopped a (600)");
    EXPECT_EQ(three[3].text, "Crash Recovery Completed");

    // The counts lie at and just above the limit. With 20 there are 20 names and the closing line,
    // 21 in all; with 23 there are 20 names, "and 3 more" and the closing line, 22 in all.
    for (size_t count : {20u, 21u, 23u}) {
        SCOPED_TRACE(count);
        sim.simProcesses().terminated.clear();
        for (size_t i = 0; i < count; ++i) {
            ids.push_back(int32_t(700 + i));
            names.push_back("n" + std::to_string(i));
            starts.push_back(0);
            // The pids from 700 on were ended in the previous round, so each round has to put them
            // into the table again.
            add(ids.back(), names.back().c_str());
        }
        ResultLines lines = recoverFromCrash(report, in);
        const size_t named = std::min<size_t>(count, 20);
        ASSERT_EQ(lines.size(), named + (count > 20 ? 1 : 0) + 1);
        EXPECT_EQ(lines[named - 1].text.rfind("Stopped ", 0), 0u);
        if (count > 20)
            EXPECT_EQ(lines[20].text, "and " + std::to_string(count - 20) + " more");
    }
}

// A process gone meanwhile is not named; one still running that could not be ended is, and
// stands out.
TEST_F(CrashRecoverySteps, WhatCouldNotBeStoppedIsNamedAsSuch) {
    // Only the process goes; its id stays on the stack, so recovery meets a task that no longer
    // exists and leaves it out of the result.
    sim.simProcesses().table.erase(601);
    ResultLines lines = recoverFromCrash(report, in);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "Stopped c (602)");
    EXPECT_EQ(lines[1].text, "Stopped a (600)");

    // The system refuses to end 611, as it would another account's program.
    ids = {610, 611};
    names = {"p", "q"};
    starts = {0, 0};
    add(610, "p");
    add(611, "q");
    sim.simProcesses().mayNotEnd.insert(611);
    lines = recoverFromCrash(report, in);
    ASSERT_EQ(lines.size(), 3u);
    // 611 is the newer task and its turn comes first, yet its line follows this one: failures are
    // listed after the programs that were stopped.
    EXPECT_EQ(lines[0].text, "Stopped p (610)");
    EXPECT_EQ(lines[1].text, "Unable to Stop q (611)");
    EXPECT_EQ(lines[1].font, 2);
    EXPECT_EQ(lines[2].text, "Crash Recovery Completed");
}

// A new task whose id went to another program of the same name since it was recorded is left
// alone; so is a busy process whose id is given out again while the processes before it are
// handled (its stop comes after 50 ms and pending messages per process).
TEST_F(CrashRecoverySteps, AnIdGivenToAnotherProgramIsNeverStopped) {
    SimProcesses& procs = sim.simProcesses();
    SimProcess innocent = procs.table.at(602); // the same name, a later start
    // The new holder of the id differs from the recorded task only in its start time, 1 instead of
    // the recorded 0, so comparing names would not tell them apart.
    procs.reuse(602, innocent);
    recoverFromCrash(report, in);
    ASSERT_TRUE(procs.table.count(602));
    EXPECT_EQ(procs.table.at(602).startSecsSinceBoot, 1.0);
    // The mismatch at 602 does not end the step: the older tasks below it on the stack are still
    // stopped.
    EXPECT_FALSE(procs.table.count(601) || procs.table.count(600));

    add(620, "hog", 0.6);
    add(621, "hog", 0.6);
    // Both hogs are measured as busy before either is stopped. Handing out 621 at the moment 620
    // ends makes that measurement stale, so recovery has to check the identity again right before
    // it acts.
    procs.onEnd = [&](int32_t pid) {
        if (pid == 620) {
            SimProcess other;
            other.exeFile = "editor";
            other.priorityClass = HIGH_PRIORITY_CLASS;
            procs.reuse(621, other);
        }
    };
    // With no new tasks left on the stack, only the step for busy processes can stop anything in
    // this run.
    in.newTaskIds->clear();
    recoverFromCrash(report, in);
    procs.onEnd = nullptr;
    EXPECT_FALSE(procs.table.count(620));
    ASSERT_TRUE(procs.table.count(621));
    EXPECT_EQ(procs.table.at(621).exeFile, "editor");
    EXPECT_EQ(procs.table.at(621).priorityClass, uint32_t(HIGH_PRIORITY_CLASS)) << "nor set to normal";
}

// A shell restart that did not happen is said so, standing out, and its step is not marked done.
TEST_F(CrashRecoverySteps, AShellThatCannotBeRestartedIsSaidSo) {
    // This leaves out the recovery of CPU resources too: the load is 81 and three new tasks are
    // waiting, yet the result has no line about them.
    in.terminateSuspicious = false;
    in.restartShell = true;
    const struct {
        ShellRestart outcome;
        const char* line;
    } cases[] = {
        {ShellRestart::NoShellFound, "No Desktop Shell Found to Restart"},
        {ShellRestart::WouldEndSession, "Desktop Shell not Restarted: it would End the Session"},
        {ShellRestart::StartFailed, "Unable to Restart the Desktop Shell"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        sim.simDesktopShell().outcome = c.outcome;
        const ResultLines lines = recoverFromCrash(report, in);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].text, c.line);
        EXPECT_EQ(lines[0].font, 2);
        EXPECT_EQ(lines[1].text, "Crash Recovery Completed");
    }
    sim.simDesktopShell().outcome = ShellRestart::Restarted;
    // A restart that succeeds adds no line of its own, so only the closing line remains.
    EXPECT_EQ(recoverFromCrash(report, in).size(), 1u);
}

TEST_F(CrashRecoverySteps, ALoadOfExactly80StopsNothingAndKeepsTheStacks) {
    // The limit is exclusive: 81 starts the stopping and 80 does not. The stacks keep their
    // entries, so these tasks remain candidates for a later run.
    cpu = 80;
    recoverFromCrash(report, in);
    EXPECT_TRUE(sim.simProcesses().terminated.empty());
    EXPECT_EQ(ids.size(), 3u);
}

TEST_F(CrashRecoverySteps, CancelDuringTheProcessesSkipsTheRestAndTheShellRestart) {
    in.restartShell = true;
    report.cancelAfter = 1; // pressed while the first process is handled
    recoverFromCrash(report, in);
    // The trailing space in the prefix matches texts with a percentage after the title and not the
    // bare title, so this counts the processes handled before the cancel took effect.
    EXPECT_EQ(std::count_if(
                  report.log.begin(), report.log.end(),
                  [](const std::string& s) { return s.rfind("Terminating Suspicious Processes ", 0) == 0; }),
              1);
    // The next step is still announced after the cancel, but it stops nothing even though the load
    // of 81 would call for it.
    EXPECT_EQ(report.log.back(), "Recovering CPU Resources");
    EXPECT_TRUE(sim.simProcesses().terminated.empty());
    EXPECT_EQ(sim.simDesktopShell().restarts, 0);
}

TEST_F(CrashRecoverySteps, TheShellRestartsWithTheTrayIconHiddenMeanwhile) {
    in.terminateSuspicious = false;
    in.restartShell = true;
    std::vector<bool> trayAtRestart;
    // Copies the tray calls made up to the moment of the restart. The final list alone would not
    // show whether the restart came between hiding and showing the icon.
    sim.simDesktopShell().onRestart = [&] { trayAtRestart = tray; };
    recoverFromCrash(report, in);
    EXPECT_EQ(sim.simDesktopShell().restarts, 1);
    EXPECT_EQ(trayAtRestart, std::vector<bool>{false});
    EXPECT_EQ(tray, (std::vector<bool>{false, true}));
    EXPECT_EQ(report.log, std::vector<std::string>{"Restarting System Shell"});
}

TEST_F(CrashRecovery, ASecondStartWhileItRunsDoesNothing) {
    form->page<TAntiCrashPage>().crash_recovery->setChecked(false);
    int titles = 0;
    QTimer again;
    // A timer with interval 0 fires whenever events are processed, so the second start arrives
    // from inside the first one while that lets messages run.
    QObject::connect(&again, &QTimer::timeout, [&] {
        ++titles;
        form->page<TAntiCrashPage>().run_crash_recoveryClick();
    });
    again.start(0);
    uint32_t start = clock->GetTickCount();
    form->page<TAntiCrashPage>().run_crash_recoveryClick();
    again.stop();
    // Proves that a second start was really attempted; without it the test would also pass if the
    // timer had not fired.
    EXPECT_GT(titles, 0);
    EXPECT_EQ(clock->GetTickCount() - start, 3000u); // one closing wait, not two
}

} // namespace
