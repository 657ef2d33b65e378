/*
 * Checks a probe that builds a tree of the machine, its processes and their windows, against a
 * simulated platform whose registry, clock, process table and windows the tests edit directly.
 * Each test puts its machine in place, constructs the probe, then alternates clock steps with
 * calls of update and reads the tree in between. Node states tell what the last update did: new,
 * changed, unchanged, or gone for one update before removal. Because a first CPU sample is itself
 * a change, a process settles only in its third update, and many expectations rest on that count.
 */
#include <functional>
#include <gtest/gtest.h>
#include <random>

#include "monitors/os_name.h"
#include "platform/sim/sim_platform.h"
#include "probe/psys_probe.h"

namespace {

// An empty text and a Windows text outside the known list both give 0, while the Linux texts share
// kind 6 with Windows XP. The bare version "4.0" counts as NT.
TEST(ProbeHelpers, OsKindOfProductTexts) {
    struct Case {
        const char* product;
        int32_t kind;
    } cases[] = {{"Microsoft Windows XP", 6},
                 {"Microsoft Windows 2000", 5},
                 {"4.0", 4},
                 {"Microsoft Windows NT", 4},
                 {"Microsoft Windows ME", 3},
                 {"Microsoft Windows 98", 2},
                 {"Microsoft Windows 95", 1},
                 {"Microsoft Windows Server 2003", 0},
                 {"", 0},
                 {"Debian GNU/Linux 12 (bookworm)", 6},
                 {"Ubuntu 24.04 LTS (Linux)", 6},
                 {"GNOME OS Nightly (Linux)", 6}};
    for (const Case& c : cases)
        EXPECT_EQ(osKindOfProductText(c.product), c.kind) << c.product;
}

// The name starts after the last separator of either kind, so "a/b\c" gives "c". A path that ends
// in a separator gives an empty name, and one without any is returned whole.
TEST(ProbeHelpers, Getfile) {
    struct Case {
        const char* path;
        const char* file;
    } cases[] = {{"c:\\windows\\explorer.exe", "explorer.exe"},
                 {"/usr/bin/gedit", "gedit"},
                 {"gedit", "gedit"},
                 {"a/b\\c", "c"},
                 {"dir/", ""},
                 {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(getfile(c.path), c.file) << c.path;
}

class Probe : public ::testing::Test {
protected:
    // The thinning counter and the OS name outlive a single probe, so they are reset here;
    // otherwise a test would depend on those run before it. The clock counts days, and the .5 is
    // noon.
    void SetUp() override {
        PStats::thinningCounter = 0;
        resetOsName();
        procs.table[100] = process("bash", 10);
        procs.table[200] = process("/usr/bin/gedit", 20);
        clock.setNow(46000.5);
    }

    SimProcess process(const std::string& exe, double start) {
        SimProcess p;
        p.exeFile = exe;
        p.startSecsSinceBoot = start;
        p.residentBytes = 5000000;
        return p;
    }
    // A probe on a machine whose product text is the given one.
    std::unique_ptr<PSysProbe> makeProbe(const char* product = "Debian GNU/Linux 12 (bookworm)") {
        // The product text has to be written before the probe is constructed: tests read osKind
        // straight after makeProbe, with no update in between.
        plat.sim.simRegistry()
            .tree
            .openKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", RegAccess::Full,
                     true)
            ->WriteString("ProductName", product);
        return std::make_unique<PSysProbe>();
    }
    // Half a second later.
    void tick() { clock.advance(500); }
    // Call this only after a first update, as the root is null until then. Series and the log are
    // children of the root too, so the type is checked before the cast. Where two nodes share a
    // pid, tests walk the children themselves.
    PProcess* proc(PSysProbe& p, int32_t pid) {
        PInfo* n = p.getRoot()->getChild(pid);
        return n && n->type == P_PROCESS ? static_cast<PProcess*>(n) : nullptr;
    }

    // The platform must stay declared ahead of the two references below, since members are
    // initialised in declaration order and both are taken from it.
    ScopedSimPlatform plat;
    SimClock& clock = plat.sim.simClock();
    SimProcesses& procs = plat.sim.simProcesses();
};

TEST_F(Probe, FirstUpdateBuildsTheTree) {
    auto probe = makeProbe();
    EXPECT_EQ(probe->osKind, 6);
    EXPECT_EQ(probe->cpuCount, 2);
    EXPECT_EQ(probe->getRoot(), nullptr);
    probe->update();
    PComputer* root = probe->getRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->state, P_NEW);
    EXPECT_EQ(root->name, "SIMPC");
    EXPECT_EQ(root->osKind, 6);
    EXPECT_EQ(root->totalMemory, 100000000u);
    ASSERT_EQ(root->children.size(), 5u) << "two series, the log and two processes, not the program itself";
    EXPECT_EQ(root->children[0]->name, "CPU Usage");
    // The series start out as unchanged even though the computer node that holds them is new.
    EXPECT_EQ(root->children[0]->state, P_UNCHANGED);
    EXPECT_EQ(root->children[1]->id, P_ID_MEM_USAGE);
    EXPECT_EQ(root->children[2]->name, "Log");
    // The log is born in the gone state, so it is visible for exactly one update; the next test
    // sees it removed.
    EXPECT_EQ(root->children[2]->state, P_GONE);
    PProcess* gedit = proc(*probe, 200);
    ASSERT_NE(gedit, nullptr);
    EXPECT_EQ(gedit->state, P_NEW);
    EXPECT_EQ(gedit->name, "gedit");
    EXPECT_EQ(gedit->path, "/usr/bin/gedit");
    // -1 stands for "no sample yet". The second update turns it into 0, and that counts as a
    // change.
    EXPECT_EQ(gedit->cpuUsage, -1.0f);
    EXPECT_EQ(gedit->mainWindow, -1);
    ASSERT_EQ(gedit->children.size(), 2u);
    EXPECT_EQ(gedit->children[0]->id, P_ID_CPU_USAGE);
    EXPECT_EQ(gedit->children[1]->id, P_ID_MEM_USAGE);
    // Created 20 s after a boot at 2026-01-01 00:00 (the simulated machine keeps UTC).
    EXPECT_NEAR(gedit->time, 46023.0 + 20.0 / 86400, 1e-9);
    // The two processes started 10 s and 20 s after boot, so the smaller one, 46023 + 10/86400
    // days, is taken as the boot time.
    EXPECT_NEAR(probe->bootTime, 46023.0 + 10.0 / 86400, 1e-9) << "the earliest creation time";
    EXPECT_EQ(proc(*probe, 4242), nullptr);
}

TEST_F(Probe, SecondUpdateSamplesAndDropsTheLog) {
    auto probe = makeProbe();
    probe->update();
    tick();
    probe->update();
    PComputer* root = probe->getRoot();
    EXPECT_EQ(root->state, P_UNCHANGED);
    EXPECT_EQ(root->getChild(P_ID_LOG), nullptr);
    PProcess* bash = proc(*probe, 100);
    EXPECT_EQ(bash->state, P_CHANGED);
    EXPECT_EQ(bash->cpuUsage, 0.0f);
    EXPECT_EQ(bash->memUsage, 5000000);
    auto& cpu = static_cast<PStats&>(*bash->getChild(P_ID_CPU_USAGE));
    // The first update only creates the series; the first value is stored by the second.
    ASSERT_EQ(cpu.values.size(), 1u);
    EXPECT_EQ(cpu.values[0].value, 0.0f);

    // Half a processor-second in half a second on two processors: 50 %.
    procs.table[100].cpuTimeSec = 0.5;
    tick();
    probe->update();
    // 0.5 s of CPU time over 0.5 s times 2 processors is 0.5, hence 50 %.
    EXPECT_NEAR(bash->cpuUsage, 50.0f, 0.01);
    EXPECT_EQ(bash->state, P_CHANGED);
    EXPECT_EQ(cpu.values.size(), 2u);
    // With no more CPU time used, the fall from 50 to 0 is still a change, so one further update
    // is needed before the state can be unchanged.
    tick();
    probe->update();
    EXPECT_EQ(bash->cpuUsage, 0.0f);
    tick();
    probe->update();
    EXPECT_EQ(bash->state, P_UNCHANGED) << "nothing moved";
    // A CPU time past a whole day still counts.
    procs.table[100].cpuTimeSec = 86400.5;
    tick();
    probe->update();
    // The time grows from 0.5 to 86400.5 s. Were whole days dropped, the difference would be 0 and
    // the usage 0 %.
    EXPECT_GT(bash->cpuUsage, 1000.0f) << "a whole day of CPU time in half a second";
}

TEST_F(Probe, AProcessThatEndsIsGoneThenRemoved) {
    auto probe = makeProbe();
    probe->update();
    procs.table.erase(100);
    tick();
    probe->update();
    // The node outlives its process by one update, marked as gone, and is taken out by the next.
    ASSERT_NE(proc(*probe, 100), nullptr);
    EXPECT_EQ(proc(*probe, 100)->state, P_GONE);
    tick();
    probe->update();
    EXPECT_EQ(proc(*probe, 100), nullptr);
    EXPECT_NE(proc(*probe, 200), nullptr);
}

// The session's protection answers from the machine as the last update saw it, its parents and
// the program's own parent alike, until the next update sees the change.
TEST_F(Probe, SessionProtectionGoesByTheLastUpdate) {
    auto probe = makeProbe();
    // This makes a chain: the program's parent is 100, whose parent is 200. Both are protected for
    // as long as the chain holds.
    procs.ownParent = 100;
    procs.table[100].parentPid = 200;
    probe->update();
    struct Case {
        const char* what;
        std::function<void()> change;
        bool protect100, protect200; // before the next update, then after it
        bool after100, after200;
    };
    // The cases are not independent: each starts from the machine and the probe state the one
    // before left. In the third, 200 is unprotected before the update because the second had moved
    // the program under PID 1, and 100 stays unprotected because it has ended.
    const Case cases[] = {
        {"as set up: the parent and grandparent", [] {}, true, true, true, true},
        {"the program's parent ends and it is taken in by PID 1",
         [&] {
             procs.table.erase(100);
             procs.ownParent = 1;
         },
         true, true, false, false},
        {"a new parent", [&] { procs.ownParent = 200; }, false, false, false, true},
        {"as the administrator, a system account's process",
         [&] {
             procs.administrator = true;
             procs.table[300] = process("daemon", 30);
             procs.table[300].uid = 105;
         },
         false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // Asked before the update, the answers must still be those of the previous case's end,
        // although the machine has already changed.
        EXPECT_EQ(probe->isSessionProtected(100), c.protect100);
        EXPECT_EQ(probe->isSessionProtected(200), c.protect200);
        tick();
        probe->update();
        EXPECT_EQ(probe->isSessionProtected(100), c.after100);
        EXPECT_EQ(probe->isSessionProtected(200), c.after200);
    }
    EXPECT_TRUE(probe->isSessionProtected(300)) << "the administrator's view once updated";
    EXPECT_TRUE(probe->isSessionProtected(1));
}

TEST_F(Probe, AReusedPidIsANewProcess) {
    auto probe = makeProbe();
    probe->update();
    // Same pid, but another name and a start at 99 s instead of 10 s.
    procs.table[100] = process("python3", 99);
    tick();
    probe->update();
    // Two nodes now carry id 100, so all children are walked rather than looked up by id. The
    // ended process comes first and the new one after it.
    auto& top = probe->getRoot()->children;
    std::vector<PProcess*> named;
    for (auto& n : top)
        if (n->id == 100)
            named.push_back(static_cast<PProcess*>(n.get()));
    ASSERT_EQ(named.size(), 2u);
    EXPECT_EQ(named[0]->name, "bash");
    EXPECT_EQ(named[0]->state, P_GONE);
    EXPECT_EQ(named[1]->name, "python3");
    EXPECT_EQ(named[1]->state, P_NEW);
    tick();
    probe->update();
    ASSERT_NE(proc(*probe, 100), nullptr);
    EXPECT_EQ(proc(*probe, 100)->name, "python3");
    EXPECT_EQ(proc(*probe, 100)->state, P_CHANGED) << "its first sample";
}

// The nodes and the previous snapshot are walked along in pid order; a snapshot in another order
// (other process trees, pid wrap-around) still finds each process's node and its earlier entry.
TEST_F(Probe, ASnapshotInAnyOrderFindsEachProcessOnce) {
    struct Shuffled : SimProcesses {
        bool Snapshot(std::vector<ProcessEntry>& out) override {
            if (!SimProcesses::Snapshot(out))
                return false;
            // The generator lives in the object, so each snapshot comes in a different order,
            // while its fixed seed makes every run of the test see the same ones.
            std::shuffle(out.begin(), out.end(), random);
            return true;
        }
        std::mt19937 random{43};
    };
    // The reference is taken before ownership moves to the platform and stays valid, as only the
    // pointer moves. The table is copied from procs before the exchange, and afterwards the test
    // works through machine alone.
    auto shuffled = std::make_unique<Shuffled>();
    Shuffled& machine = *shuffled;
    machine.table = procs.table;
    // 60 workers join bash and gedit, each with its pid as start time, so there are enough entries
    // for a shuffle to part the snapshot from pid order.
    for (int32_t pid = 300; pid < 360; ++pid)
        machine.table[pid] = process("worker" + std::to_string(pid), pid);
    plat.sim.processes = std::move(shuffled);
    auto nodesOf = [](PSysProbe& p, int32_t pid) {
        std::vector<PProcess*> found;
        for (auto& n : p.getRoot()->children)
            if (n->type == P_PROCESS && n->id == pid)
                found.push_back(static_cast<PProcess*>(n.get()));
        return found;
    };
    auto probe = makeProbe();
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        if (round == 2) {
            // The start time 1000 differs from the old worker's 330, so the pid is the same but
            // the process is not.
            machine.table[330] = process("reused", 1000); // a new process under an old pid
            machine.table.erase(310);
        }
        probe->update();
        for (const auto& [pid, p] : machine.table) {
            if (pid == machine.ownPid)
                continue;
            const std::vector<PProcess*> nodes = nodesOf(*probe, pid);
            if (round == 2 && pid == 330) {
                ASSERT_EQ(nodes.size(), 2u);
                EXPECT_EQ(nodes[0]->state, P_GONE);
                EXPECT_EQ(nodes[1]->state, P_NEW);
                EXPECT_EQ(nodes[1]->name, "reused");
                continue;
            }
            ASSERT_EQ(nodes.size(), 1u) << pid;
            // Its first sample changes a process; the reused pid's new process has it a round later.
            const bool firstSample = round == 1 || (round == 3 && pid == 330);
            // Round 0 creates the nodes, round 1 gives the first sample, and with no CPU time used
            // later rounds leave them unchanged. Pid 330 runs one cycle behind: new in round 2,
            // changed in round 3.
            EXPECT_EQ(nodes[0]->state, round == 0 ? P_NEW : firstSample ? P_CHANGED : P_UNCHANGED) << pid;
        }
        // The loop above goes over the machine's table, where 310 no longer is, so its gone node
        // has to be checked apart.
        if (round == 2) {
            ASSERT_EQ(nodesOf(*probe, 310).size(), 1u);
            EXPECT_EQ(nodesOf(*probe, 310)[0]->state, P_GONE);
        }
        tick();
    }
}

TEST_F(Probe, BootTimeOnlyMovesEarlierAndPlacesOldProcesses) {
    auto probe = makeProbe();
    probe->update();
    double boot = probe->bootTime;
    procs.table[300] = process("late", 500);
    tick();
    probe->update();
    // A start at 500 s is later than the 10 s already found, so the boot time stays; the process
    // started at 1 s then pulls it back.
    EXPECT_EQ(probe->bootTime, boot);
    procs.table[400] = process("early", 1);
    tick();
    probe->update();
    EXPECT_LT(probe->bootTime, boot);
    // A process whose creation time cannot be placed after 2000 shows the boot time.
    procs.bootTime = 0;
    procs.table[500] = process("idle", 0);
    tick();
    probe->update();
    // 36526 is 2000-01-01 in days. The first update shows the raw creation time, and the boot time
    // replaces it only in the following one.
    EXPECT_LT(proc(*probe, 500)->time, 36526.0);
    tick();
    probe->update();
    EXPECT_EQ(proc(*probe, 500)->time, probe->bootTime);
}

TEST_F(Probe, Windows9xClassKeepsNoSeries) {
    auto probe = makeProbe("Microsoft Windows 98");
    EXPECT_EQ(probe->osKind, 2);
    probe->update();
    tick();
    probe->update();
    PProcess* bash = proc(*probe, 100);
    EXPECT_TRUE(bash->children.empty());
    EXPECT_EQ(bash->cpuUsage, -1.0f);
    // Without series there is no first sample to change the node, so the second update already
    // leaves it unchanged, unlike on the other systems.
    EXPECT_EQ(bash->state, P_UNCHANGED);
    EXPECT_DOUBLE_EQ(bash->time, 46000.5) << "when it was first seen";
}

TEST_F(Probe, ChangesOfPriorityAndFailuresAreReported) {
    auto probe = makeProbe();
    probe->update();
    tick();
    probe->update();
    // The third update lets the first sample settle, so that the changed state below can come only
    // from the priority.
    tick();
    probe->update();
    procs.SetPriorityClass(200, BELOW_NORMAL_PRIORITY_CLASS);
    tick();
    probe->update();
    EXPECT_EQ(proc(*probe, 200)->basePriority, 6);
    EXPECT_EQ(proc(*probe, 200)->state, P_CHANGED);
    procs.listUnreadable = true;
    try {
        probe->update();
        // FAIL records the failure and returns from the test; by default it throws nothing, so the
        // handler below does not catch it.
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "PSysProbe::update, section 6, the process list cannot be read");
    }
    procs.listUnreadable = false;
    probe->update();
    EXPECT_NE(proc(*probe, 200), nullptr) << "the next update goes on";
}

// Windows and naming.
class Naming : public Probe {
protected:
    // The rectangle holds edges, not a size: the default spans 100 to 700 and 100 to 500, which is
    // 600 x 400.
    WindowInfo window(uint64_t handle, int32_t pid, const std::string& title,
                      WindowRect r = {100, 100, 700, 500}) {
        WindowInfo w;
        w.handle = handle;
        w.pid = pid;
        w.title = title;
        w.visible = true;
        w.window = r;
        return w;
    }
    std::vector<WindowInfo>& windows() { return plat.sim.simWindows().windows; }
    // A window's node has the window handle as its id and hangs below its process, not below the
    // root.
    PWindow* win(PProcess* p, int32_t handle) {
        PInfo* n = p->getChild(handle);
        return n && n->type == P_WINDOW ? static_cast<PWindow*>(n) : nullptr;
    }
};

TEST_F(Naming, Scores) {
    auto probe = makeProbe();
    probe->update();
    // The sums show the parts: 35 in each visible case, the width, a hundredth of the height, and
    // 10 off for the position. The maximised window is 1288 wide and 1032 high, so 35 + 1288 + 10
    // = 1333; 2500 of width earns no size points, leaving 25.
    struct Case {
        WindowRect r;
        bool visible;
        int32_t score;
        const char* what;
    } cases[] = {{{100, 100, 700, 500}, true, 35 + 600 + 4 - 10, "600 x 400 at 100,100"},
                 {{-4, -4, 1284, 1028}, true, 35 + 1288 + 10, "maximised at -4"},
                 {{100, 100, 2600, 500}, true, 35 - 10, "2500 wide: no size points"},
                 {{0, 0, 600, 400}, true, 35 + 600 + 4, "at 0,0: no deduction"},
                 {{100, 100, 700, 500}, false, 0, "not visible"}};
    for (const Case& c : cases) {
        // Clearing keeps a higher score from an earlier case from standing in for this one.
        probe->nameScores.clear();
        WindowInfo w = window(77, 100, "Console", c.r);
        w.visible = c.visible;
        probe->PWindowCallback(w);
        EXPECT_EQ(probe->nameScores[100].score, c.score) << c.what;
    }
}

TEST_F(Naming, ANewProcessIsNamedAfterItsWindowInItsFirstUpdate) {
    IconImage icon;
    icon.width = icon.height = 16;
    icon.pixels.assign(256, 0xff102030);
    plat.sim.simWindows().icons[0x600001] = icon;
    // Only the first window may leave a trace: the second has too short a title, and no process
    // has pid 999.
    windows() = {window(0x600001, 200, "  Notes - gedit\t"), window(0x600002, 200, "x"),
                 window(0x600003, 999, "A window of no known process")};
    auto probe = makeProbe();
    probe->update();
    PProcess* gedit = proc(*probe, 200);
    EXPECT_EQ(gedit->name, "Notes - gedit") << "blanks and control characters trimmed";
    EXPECT_EQ(gedit->state, P_NEW);
    EXPECT_EQ(gedit->mainWindow, 2) << "after its two series";
    ASSERT_EQ(gedit->children.size(), 3u) << "a one-character title makes no node";
    PWindow* w = win(gedit, 0x600001);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->state, P_NEW);
    EXPECT_EQ(w->showState, 1);
    ASSERT_TRUE(w->icon);
    EXPECT_EQ(w->icon->pixels[0], 0xff102030u);
}

// The scores are made afresh in each update, so the pids of processes that ended (thousands an
// hour on a busy machine) are not kept; a named process keeps its name.
TEST_F(Naming, NoScoreIsKeptBetweenUpdates) {
    windows() = {window(0x600001, 200, "Notes - gedit")};
    auto probe = makeProbe();
    for (int i = 0; i < 2; ++i) {
        probe->update();
        EXPECT_EQ(proc(*probe, 200)->name, "Notes - gedit") << "update " << i;
        // The scores are already dropped when update returns, so Scores above has to call the
        // callback itself to see them.
        EXPECT_TRUE(probe->nameScores.empty()) << "update " << i;
        tick();
    }
}

TEST_F(Naming, ChangesOfWindowsAndTheirTitles) {
    windows() = {window(0x600001, 200, "Notes - gedit")};
    auto probe = makeProbe();
    probe->update();
    PProcess* gedit = proc(*probe, 200);
    tick();
    probe->update();
    EXPECT_EQ(win(gedit, 0x600001)->state, P_UNCHANGED);

    // The title changes: the window is changed and the process renamed in the same update.
    windows()[0].title = "Todo - gedit";
    // Minimising turns the show state from 1 to 0.
    windows()[0].iconic = true;
    tick();
    probe->update();
    EXPECT_EQ(win(gedit, 0x600001)->state, P_CHANGED);
    EXPECT_EQ(win(gedit, 0x600001)->showState, 0);
    EXPECT_EQ(gedit->name, "Todo - gedit");
    EXPECT_EQ(gedit->state, P_CHANGED);

    // A second window of the same size and title length does not win the tie; a larger one
    // does. A new window comes last, in state 2.
    windows().push_back(window(0x600002, 200, "Help - gedit"));
    tick();
    probe->update();
    EXPECT_EQ(win(gedit, 0x600002)->state, P_NEW);
    EXPECT_EQ(gedit->children.back()->id, 0x600002);
    EXPECT_EQ(gedit->name, "Todo - gedit");
    // The window grows to 800 x 600. By the scoring above that is 806 size points against 604,
    // enough to take over the name.
    windows()[1].window = {100, 100, 900, 700};
    tick();
    probe->update();
    EXPECT_EQ(gedit->name, "Help - gedit");
    // Position 3 follows the two series and the first window.
    EXPECT_EQ(gedit->mainWindow, 3);

    // Invisible windows never win: the last main window's title stays.
    for (auto& w : windows())
        w.visible = false;
    // Invisible windows score 0, so none can replace the name found earlier.
    tick();
    probe->update();
    EXPECT_EQ(gedit->name, "Help - gedit");
}

TEST_F(Naming, LongTitlesAreCutAtTheBufferWithoutSplittingACharacter) {
    std::string title;
    for (int i = 0; i < 6000; ++i)
        title += "\xc3\xa9"; // é
    title += std::string(6000, 'a');
    windows() = {window(0x600001, 200, title)};
    auto probe = makeProbe();
    probe->update();
    const std::string& name = proc(*probe, 200)->name;
    // The limit counts characters, not bytes: all 6,000 two-byte characters and 3,999 of the
    // single-byte ones remain, 15,999 bytes. A cut after 9,999 bytes would fall inside the 5,000th
    // character.
    EXPECT_EQ(name.size(), 6000u * 2 + 3999u) << "9,999 characters";
    EXPECT_EQ(name.substr(0, 2), "\xc3\xa9");
}

} // namespace
