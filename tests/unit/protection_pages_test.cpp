#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTreeWidget>
#include <set>

#include "app/pages/popup_page.h"
#include "app/pages/security_page.h"
#include "app/pages/spyware_page.h"
#include "app/windows/status_form.h"
#include "controls/htedit.h"
#include "metrics/remedy_counters.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/sim/sim_file_version.h"
#include "probe/psys_probe.h"
#include "protection/packing.h"
#include "protection/pdesc.h"
#include "protection/process_store.h"
#include "protection/spyware.h"
#include "protection/threats.h"
#include "support/fixture_tree.h"
#include "support/main_form_fixture.h"

namespace {

// Processes whose end this user may not ask for (another account's).
struct RefusingProcesses : SimProcesses {
    bool TerminateProcess(int32_t pid) override {
        if (refused.count(pid)) {
            terminated.push_back(pid);
            return false;
        }
        return SimProcesses::TerminateProcess(pid);
    }
    bool TerminateIdentified(const ProcessIdentity& who) override {
        if (refused.count(who.pid)) {
            terminated.push_back(who.pid);
            return false;
        }
        return SimProcesses::TerminateIdentified(who);
    }
    std::set<int32_t> refused;
};

const StorePassPhrases phrases{"ab12345678", "cde87654321"};

// The main window on the simulated machine with a store that knows a few programs.
struct ProtectionPages : MainFormFixture {
    void SetUp() override {
        MainFormFixture::SetUp();
        auto* procs = new RefusingProcesses;
        procs->table = sim.simProcesses().table;
        sim.processes.reset(procs);
        refusing = procs;
        const std::string image = makeStoreImage({{"vt-spy-demo", "A test entry", "Spy"},
                                                  {"vt-threat-demo", "Threat test entry", "Security"},
                                                  {"miner", "A miner", "Security Spy"},
                                                  {"lowcase", "Only lower case", "spyware security"},
                                                  {"openbox", "A window manager", "Security Spy"},
                                                  {"bash", "The shell", ""}});
        writeFileAtomically(file("pld.dat"), packStoreImage(image, phrases.unpack, 1000));
        ASSERT_TRUE(OpenProcessDatabase(run().AppDir, "", phrases).ready);
        spy = &form->page<TSpywarePage>();
        sec = &form->page<TSecurityPage>();
    }
    void TearDown() override {
        CloseProcessDatabase();
        MainFormFixture::TearDown();
    }
    void add(int32_t pid, const char* exe, int32_t parent = 1) {
        SimProcess p;
        p.exeFile = exe;
        p.parentPid = parent;
        refusing->table[pid] = p;
    }
    std::vector<int32_t>& terminated() { return refusing->terminated; }
    std::vector<std::string> dialogLines() {
        std::vector<std::string> out;
        for (int i = 0; i < status->info->lineCount(); ++i)
            out.push_back(status->info->line(i).toStdString());
        return out;
    }
    std::vector<std::string> column(QTreeWidget* list, int c) {
        std::vector<std::string> out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out.push_back(list->topLevelItem(i)->text(c).toStdString());
        return out;
    }

    RefusingProcesses* refusing = nullptr;
    TSpywarePage* spy = nullptr;
    TSecurityPage* sec = nullptr;
    SimFileVersionInfo& version = sim.simFileVersion();
};

TEST(SpywareStopListFile, KeepsEveryLineOfAnyFileAndMatchesWholeLinesOnly) {
    FixtureTree tree;
    const std::string path = tree.path("spwl.dat");
    const std::string longLine(10 * 1024 * 1024, 'a');
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR LF ends", "/usr/bin/a\r\nb\r\n", {"/usr/bin/a", "b"}},
        {"LF ends and no last end", "a\nb", {"a", "b"}},
        {"an empty line kept", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"NUL bytes", std::string("x\0y\r\n", 5), {std::string("x\0y", 3)}},
        {"a 10 MB line", longLine + "\r\nz", {longLine, "z"}},
        {"empty file", "", {}},
    };
    for (const auto& c : cases) {
        tree.write("spwl.dat", c.text);
        SpywareStopList list;
        list.load(path);
        EXPECT_EQ(list.lines(), c.lines) << c.what;
    }
    SpywareStopList list;
    list.load(tree.path("missing.dat"));
    EXPECT_TRUE(list.empty());
    list.add("/usr/bin/bash");
    list.add("");
    list.add("vt-spy-demo");
    list.add("vt-spy-demo");
    EXPECT_TRUE(list.lists("/usr/bin/bash"));
    EXPECT_TRUE(list.lists("vt-spy-demo"));
    EXPECT_FALSE(list.lists("/usr/bin/ba"));    // a part of a listed line
    EXPECT_FALSE(list.lists("/usr/bin/bash2")); // a longer path
    EXPECT_FALSE(list.lists("VT-SPY-DEMO"));
    EXPECT_FALSE(list.lists("")); // the empty line matches nothing
    list.save(path);
    EXPECT_EQ(readWholeFile(path), "/usr/bin/bash\r\n\r\nvt-spy-demo\r\nvt-spy-demo\r\n");
}

TEST_F(ProtectionPages, ScanFindsSpyRecordsAndRemovalStopsThemInEveryCycleAndAfterARestart) {
    add(500, "vt-spy-demo");
    add(501, "lowcase");
    add(502, "bash");
    add(503, "vt-spy-dem");
    add(504, "miner");
    spy->scan_spywareClick();
    EXPECT_EQ(column(spy->spy_list, 0), (std::vector<std::string>{"vt-spy-demo", "miner"}));
    EXPECT_EQ(column(spy->spy_list, 1), (std::vector<std::string>{"vt-spy-demo", "miner"}));
    EXPECT_EQ(column(spy->spy_list, 2), (std::vector<std::string>{"500", "504"}));
    EXPECT_EQ(dialogLines().back(), "2 Spywares Found");
    EXPECT_EQ(dialogLines()[2], "Identifying Spywares 100%");
    EXPECT_FALSE(status->isVisible());
    EXPECT_TRUE(form->UpdateTimer->isActive());
    EXPECT_TRUE(terminated().empty()); // a scan stops nothing

    spy->spy_list->setCurrentItem(spy->spy_list->topLevelItem(1));
    EXPECT_EQ(spy->spy_name->text().toStdString(), "miner");
    EXPECT_EQ(spy->spy_desc->text().toStdString(), "A miner");

    // A line already there stays and the same path is added again.
    writeFileAtomically(spy->stopListPath(), "miner\r\n");
    spy->loadStopList();
    spy->remove_spywareClick();
    EXPECT_EQ(spy->spy_list->topLevelItemCount(), 0);
    EXPECT_EQ(readWholeFile(spy->stopListPath()), "miner\r\nvt-spy-demo\r\nminer\r\n");
    EXPECT_EQ(dialogLines().back(), "2 Spywares Removed");
    EXPECT_EQ(terminated(), (std::vector<int32_t>{500, 504})) << "removed means ended now";
    terminated().clear();
    add(505, "vt-spy-demo");
    add(506, "miner");

    // An empty list: the removal does nothing.
    spy->remove_spywareClick();
    EXPECT_EQ(readWholeFile(spy->stopListPath()), "miner\r\nvt-spy-demo\r\nminer\r\n");

    sysProbe->update();
    form->cycle().tick();
    EXPECT_EQ(terminated(), (std::vector<int32_t>{505, 506})) << "and the cycles stop new copies";

    // After a restart the list comes back from the file and the first cycle stops them again.
    terminated().clear();
    add(600, "vt-spy-demo");
    form.reset();
    form = std::make_unique<TMainForm>();
    form->attachOptionsForm(options.get());
    form->StatusForm = status.get();
    form->InitTimer->stop();
    form->TrapTimer->stop();
    sysProbe->update();
    form->cycle().tick();
    EXPECT_EQ(terminated(), (std::vector<int32_t>{600}));
}

TEST_F(ProtectionPages, ACycleWithoutRulesStillSeesProgramsStartedSinceTheLastLook) {
    form->page<TAntiCrashPage>().crash_recovery->setChecked(false);
    form->page<TCpuPage>().c_pri_system->setChecked(false);
    form->cycle().tick();
    ASSERT_EQ(form->cycle().state.ruleFlags, 0u); // no rule refreshes the probe from now on
    writeFileAtomically(spy->stopListPath(), "vt-spy-demo\r\n");
    spy->loadStopList();
    form->cycle().tick();
    add(730, "vt-spy-demo");
    form->cycle().tick();
    EXPECT_EQ(terminated(), (std::vector<int32_t>{730}));

    spy->loadStopList(); // an empty list and no watcher: the probe is left as it is
    writeFileAtomically(spy->stopListPath(), "");
    spy->loadStopList();
    add(731, "vt-threat-demo");
    sec->det_sec->setChecked(true);
    form->cycle().tick();
    EXPECT_EQ(terminated(), (std::vector<int32_t>{730, 731}));
}

TEST_F(ProtectionPages, StopListLeavesTheSessionAlone) {
    run().SystemTasks = ",explorer.exe,openbox,";
    sim.simProcesses().ownParent = 700;
    add(700, "bash");     // the program's parent
    add(701, "openbox");  // the desktop's own task
    add(1, "systemd", 0); // PID 1
    add(702, "vt-spy-demo");
    writeFileAtomically(spy->stopListPath(), "bash\r\nopenbox\r\nsystemd\r\nvt-spy-demo\r\n");
    spy->loadStopList();
    sysProbe->update();
    spy->StopListedSpyware();
    EXPECT_EQ(terminated(), (std::vector<int32_t>{702}));
}

TEST_F(ProtectionPages, TheListHeaderNarrowsBesideAScrollBar) {
    for (int i = 0; i < 10; ++i)
        add(800 + i, "vt-spy-demo");
    spy->scan_spywareClick();
    EXPECT_EQ(spy->spy_list->topLevelItemCount(), 10);
    EXPECT_EQ(spy->spy_list_title->width(), TSpywarePage::TitleWidth);
    add(810, "miner");
    spy->scan_spywareClick();
    EXPECT_EQ(spy->spy_list->topLevelItemCount(), 11);
    EXPECT_EQ(spy->spy_list_title->width(), TSpywarePage::NarrowTitleWidth);
}

// Two processes of one program are two rows told apart by their ids; a selected row still
// shows its icon and texts (they are drawn in a colour of their own on the selection).
TEST_F(ProtectionPages, RowsOfOneProgramShowTheirIdsAndASelectedRowStaysReadable) {
    add(820, "vt-spy-demo");
    add(821, "vt-spy-demo");
    spy->scan_spywareClick();
    EXPECT_EQ(column(spy->spy_list, 0), (std::vector<std::string>{"vt-spy-demo", "vt-spy-demo"}));
    EXPECT_EQ(column(spy->spy_list, 2), (std::vector<std::string>{"820", "821"}));
    EXPECT_TRUE(spy->spy_list_title->text().endsWith("PID"));

    form->show();
    form->page<TSpywarePage>().spy_list->window()->show();
    spy->spy_list->show();
    QTreeWidgetItem* row = spy->spy_list->topLevelItem(0);
    spy->spy_list->setCurrentItem(row);
    QCoreApplication::processEvents();
    const QRect at = spy->spy_list->visualItemRect(row);
    const QImage shot = spy->spy_list->viewport()->grab(at).toImage();
    // The selection's own colour fills the row; the text and icon differ from it.
    const QColor fill = shot.pixelColor(shot.width() - 2, shot.height() / 2);
    int differing = 0;
    for (int x = 0; x < shot.width() - 60; ++x)
        for (int y = 0; y < shot.height(); ++y) {
            const QColor c = shot.pixelColor(x, y);
            differing += std::abs(c.lightness() - fill.lightness()) > 60 ? 1 : 0;
        }
    EXPECT_GT(differing, 40) << "the selected row shows nothing but its fill";
    form->hide();
}

// Empty lists show no horizontal scroll bar, and the threat log's time stands under "Time".
TEST_F(ProtectionPages, EmptyListsFitTheirWidthAndTheTimeStandsUnderItsHeader) {
    form->show();
    auto& sec = form->page<TSecurityPage>();
    auto& pops = form->page<TPopupPage>();
    for (QTreeWidget* list : {spy->spy_list, sec.sec_list, pops.pops_log}) {
        SCOPED_TRACE(list->objectName().toStdString());
        list->clear();
        list->window()->show();
        list->show();
        QCoreApplication::processEvents();
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        int total = 0;
        for (int c = 0; c < list->columnCount(); ++c)
            total += list->columnWidth(c);
        EXPECT_LE(total, list->width());
    }
    const QString caption = sec.sec_title->text();
    const int timeX = sec.sec_title->fontMetrics().horizontalAdvance(caption.left(caption.indexOf("Time")));
    EXPECT_NEAR(sec.sec_list->header()->sectionPosition(1), timeX, 4);
    form->hide();
}

TEST_F(ProtectionPages, AScanWithoutTheStoreFindsNothing) {
    CloseProcessDatabase();
    add(500, "vt-spy-demo");
    spy->scan_spywareClick();
    EXPECT_EQ(spy->spy_list->topLevelItemCount(), 0);
    EXPECT_EQ(dialogLines().back(), "0 Spywares Found");
}

TEST_F(ProtectionPages, WatcherStopsAndLogsThreatsNewestFirst) {
    add(900, "vt-threat-demo");
    add(901, "lowcase");
    add(902, "miner");
    add(903, "openbox"); // the desktop's window manager, wrongly recorded as a threat
    sysProbe->update();

    sec->det_sec->setChecked(false);
    sec->WatchSecurityThreats();
    EXPECT_TRUE(terminated().empty());

    sec->det_sec->setChecked(true);
    sec->ask_sec->setChecked(false);
    sec->WatchSecurityThreats();
    EXPECT_EQ(terminated(), (std::vector<int32_t>{900, 902}));
    EXPECT_EQ(column(sec->sec_list, 0), (std::vector<std::string>{"miner", "vt-threat-demo"}));
    EXPECT_EQ(column(sec->sec_list, 2), (std::vector<std::string>{"miner", "vt-threat-demo"}));
    EXPECT_FALSE(column(sec->sec_list, 1)[0].empty());
    EXPECT_EQ(dialogLines(), (std::vector<std::string>{"Status", "miner Detected", "Removing Security Threat",
                                                       "Results", "Security Threat Removed"}));
    EXPECT_EQ(status->title->text().toStdString(), "Security Threat Detected");
    EXPECT_FALSE(status->isVisible());
    EXPECT_FALSE(sec->ThreatPassRunning);

    sec->sec_list->setCurrentItem(sec->sec_list->topLevelItem(1));
    EXPECT_EQ(sec->sec_name->text().toStdString(), "vt-threat-demo");
    EXPECT_EQ(sec->sec_desc->text().toStdString(), "Threat test entry");
}

TEST_F(ProtectionPages, AStopThatFailsIsSaidSoAndStillLogged) {
    add(910, "vt-threat-demo");
    refusing->refused.insert(910);
    sysProbe->update();
    sec->det_sec->setChecked(true);
    sec->ask_sec->setChecked(true);
    sec->WatchSecurityThreats();
    EXPECT_EQ(terminated(), (std::vector<int32_t>{910}));
    const std::vector<std::string> told{"Security Threat could not be Removed",
                                        "Not Allowed to End this Program"};
    const std::vector<std::string> lines = dialogLines();
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()), told);
    ASSERT_EQ(sec->sec_list->topLevelItemCount(), 1);
    EXPECT_EQ(sec->sec_list->topLevelItem(0)->toolTip(0).toStdString(), told[0] + ": " + told[1]);
    EXPECT_TRUE(form->UpdateTimer->isActive()); // started again after the shown report
    EXPECT_FALSE(status->isVisible());
    // Still running at the next passes: told once, not every few seconds.
    status->info->Clear();
    for (int pass = 0; pass < 5; ++pass) {
        sysProbe->update();
        sec->WatchSecurityThreats();
    }
    EXPECT_EQ(sec->sec_list->topLevelItemCount(), 1);
    EXPECT_EQ(status->info->lineCount(), 0) << "no dialog again";
    EXPECT_EQ(terminated().size(), 1u);
    // A new process of that program is a new threat, told again.
    refusing->reuse(910, refusing->table.at(910));
    sysProbe->update();
    sec->WatchSecurityThreats();
    EXPECT_EQ(sec->sec_list->topLevelItemCount(), 2);
    EXPECT_EQ(sec->Reported.size(), 1u) << "the ended process is forgotten";
}

// As the administrator, a threat the system stands on is left running, and the person is told
// so once, with the reason.
TEST_F(ProtectionPages, AThreatTheSystemStandsOnIsToldOnceAndLeftRunning) {
    sim.simProcesses().administrator = true;
    add(915, "vt-threat-demo");
    refusing->table.at(915).uid = 105; // a system account's
    refusing->administrator = true;
    sysProbe->update();
    sec->det_sec->setChecked(true);
    sec->ask_sec->setChecked(false);
    sec->WatchSecurityThreats();
    sysProbe->update();
    sec->WatchSecurityThreats();
    EXPECT_TRUE(terminated().empty());
    EXPECT_EQ(sec->sec_list->topLevelItemCount(), 1);
    const std::vector<std::string> lines = dialogLines();
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (std::vector<std::string>{"Security Threat could not be Removed",
                                        "The Session or the System Depends on this Program"}));
}

// The log keeps the newest rows only.
TEST_F(ProtectionPages, TheThreatLogKeepsAtMostItsRowsNewestFirst) {
    for (int i = 0; i < ThreatLogRows; ++i)
        sec->sec_list->addTopLevelItem(new QTreeWidgetItem({"old", "", "old"}));
    add(916, "vt-threat-demo");
    sysProbe->update();
    sec->det_sec->setChecked(true);
    sec->ask_sec->setChecked(false);
    sec->WatchSecurityThreats();
    ASSERT_EQ(sec->sec_list->topLevelItemCount(), ThreatLogRows);
    EXPECT_EQ(sec->sec_list->topLevelItem(0)->text(0).toStdString(), "vt-threat-demo");
    EXPECT_EQ(sec->sec_list->topLevelItem(ThreatLogRows - 1)->text(0).toStdString(), "old");
}

// Two threats seen in one update; while the first is handled the second ends and its id goes
// to an innocent program: that program is left alone. Likewise for the stop list, between the
// update that judged and the stop.
TEST_F(ProtectionPages, AnIdGivenToAnotherProgramMeanwhileIsNeverStopped) {
    add(940, "vt-threat-demo");
    add(941, "miner");
    sysProbe->update();
    refusing->onEnd = [&](int32_t pid) {
        if (pid == 940) {
            SimProcess innocent;
            innocent.exeFile = "bash";
            refusing->reuse(941, innocent);
        }
    };
    sec->det_sec->setChecked(true);
    sec->ask_sec->setChecked(false);
    sec->WatchSecurityThreats();
    refusing->onEnd = nullptr;
    ASSERT_TRUE(refusing->table.count(941));
    EXPECT_EQ(refusing->table.at(941).exeFile, "bash");

    writeFileAtomically(spy->stopListPath(), "vt-spy-demo\r\n");
    spy->loadStopList();
    add(942, "vt-spy-demo");
    sysProbe->update();
    SimProcess innocent;
    innocent.exeFile = "bash";
    refusing->reuse(942, innocent);
    spy->StopListedSpyware();
    ASSERT_TRUE(refusing->table.count(942));
    EXPECT_EQ(refusing->table.at(942).exeFile, "bash");
}

// A process the last update found gone is passed over by both passes, even were its id to
// answer as the same process again.
TEST_F(ProtectionPages, AProcessSeenGoneIsNeverStopped) {
    writeFileAtomically(spy->stopListPath(), "vt-spy-demo\r\n");
    spy->loadStopList();
    add(950, "vt-spy-demo");
    add(951, "vt-threat-demo");
    sysProbe->update();
    const SimProcess spyware = refusing->table.at(950), threat = refusing->table.at(951);
    refusing->table.erase(950);
    refusing->table.erase(951);
    sysProbe->update(); // both nodes gone for this update
    refusing->table[950] = spyware;
    refusing->table[951] = threat;
    spy->StopListedSpyware();
    EXPECT_TRUE(findSecurityThreats().empty());
    sec->det_sec->setChecked(true);
    sec->WatchSecurityThreats();
    EXPECT_TRUE(terminated().empty());
}

// What the removal could not end is said so, and not counted as removed.
TEST_F(ProtectionPages, SpywareThatStillRunsIsNotCountedAsRemoved) {
    sim.simProcesses().ownParent = 960;
    add(960, "miner"); // the program's own parent: the session stands on it
    add(961, "vt-spy-demo");
    add(962, "vt-spy-demo");
    refusing->refused.insert(962); // another account's
    add(963, "vt-spy-demo");
    spy->scan_spywareClick();
    spy->remove_spywareClick();
    EXPECT_EQ(terminated(), (std::vector<int32_t>{961, 962, 963}));
    const std::vector<std::string> lines = dialogLines();
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (std::vector<std::string>{"2 Spywares Removed", "Unable to Remove 2 Spywares"}));

    // The same removal's result lines as the operation gives them: what still runs stands out.
    struct Quiet : ProgressReport {
        void status(const std::string&) override {}
        void beginStep(const std::string&) override {}
        void progress(const std::string&) override {}
        void stepDone() override {}
        void letMessagesRun() override {}
        bool cancelled() override { return false; }
    } quiet;
    add(964, "vt-spy-demo");
    SpywareStopList list;
    const ResultLines result = removeSpyware(quiet, {"vt-spy-demo"}, list, spy->stopListPath());
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0].text, "1 Spywares Removed");
    EXPECT_EQ(result[1].text, "Unable to Remove 1 Spywares");
    EXPECT_EQ(result[1].font, 2);
}

TEST_F(ProtectionPages, APassNeverRunsTwiceAtOnceAndEndsWithTheProgram) {
    add(920, "vt-threat-demo");
    add(921, "miner");
    sysProbe->update();
    sec->det_sec->setChecked(true);
    sec->ThreatPassRunning = true;
    sec->WatchSecurityThreats();
    EXPECT_TRUE(terminated().empty());
    sec->ThreatPassRunning = false;

    form->endSession();
    sec->WatchSecurityThreats();
    EXPECT_TRUE(terminated().empty());
    EXPECT_FALSE(sec->ThreatPassRunning);
}

TEST_F(ProtectionPages, ASelectedLogRowIsLookedUpByItsFileName) {
    version.pathFiles["evince"] = "/usr/bin/evince";
    version.strings["/usr/bin/evince"] = {{"FileDescription", "View documents"}};
    auto* row = new QTreeWidgetItem({"evince", "", "/opt/Viewer/Evince"});
    sec->sec_list->addTopLevelItem(row);
    sec->sec_list->setCurrentItem(row);
    EXPECT_EQ(sec->sec_name->text().toStdString(), "evince");
    EXPECT_EQ(sec->sec_desc->text().toStdString(), "View documents*");
    auto* unknown = new QTreeWidgetItem({"x", "", "/usr/bin/unknown-tool"});
    sec->sec_list->addTopLevelItem(unknown);
    sec->sec_list->setCurrentItem(unknown);
    EXPECT_EQ(sec->sec_name->text().toStdString(), "unknown-tool");
    EXPECT_EQ(sec->sec_desc->text().toStdString(), "No description available");
}

// The metrics count the stops that happened: a refused stop is logged but not counted.
TEST_F(ProtectionPages, OnlyStopsThatHappenedAreCountedForTheMetrics) {
    const uint64_t spyware = remedyCounters().spywareStopped, threats = remedyCounters().threatsStopped;
    add(920, "vt-spy-demo");
    add(921, "vt-spy-demo");
    refusing->refused.insert(921);
    writeFileAtomically(spy->stopListPath(), "vt-spy-demo\r\n");
    spy->loadStopList();
    sysProbe->update();
    spy->StopListedSpyware();
    EXPECT_EQ(remedyCounters().spywareStopped, spyware + 1);

    add(930, "vt-threat-demo");
    add(931, "miner");
    refusing->refused.insert(931);
    sysProbe->update();
    sec->det_sec->setChecked(true);
    sec->ask_sec->setChecked(false);
    sec->WatchSecurityThreats();
    EXPECT_EQ(remedyCounters().threatsStopped, threats + 1);
}

} // namespace
