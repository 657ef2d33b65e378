/*
 * Drives the Spyware and Security pages and the watcher behind them against a simulated process
 * table, from the stop list's file through scan and removal to the threat pass and its log. A test
 * puts processes into the table, lets the probe take them over where the code under test does not
 * do so itself, then clicks, ticks the cycle or runs the pass. The outcome is read from the ids
 * that were asked to end, the rows of the lists and the lines left in the status dialog. The
 * description store decides which programs count as spyware or threats, so it is opened before
 * each page test and closed after it.
 */
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTreeWidget>

#include "app/pages/list_header.h"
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
#include "support/refusing_processes.h"
#include "watch/watcher.h"

namespace {

// Used both to pack the store and to open it; the two must agree or SetUp fails.
const StorePassPhrases phrases{"ab12345678", "cde87654321"};

// The main window on the simulated machine with a store that knows a few programs.
struct ProtectionPages : MainFormFixture {
    // Swaps the simulated process source for one that can refuse to end a process. The table is
    // copied before reset destroys the old source, and sim owns the new one from then on. The
    // store file has to be written before it is opened; if opening fails, the fatal assertion
    // keeps the test body from running.
    void SetUp() override {
        MainFormFixture::SetUp();
        auto* procs = new RefusingProcesses;
        procs->table = sim.simProcesses().table;
        sim.processes.reset(procs);
        refusing = procs;
        // The third field puts a program into its groups, and its case counts: "lowcase" is found
        // by neither the scan nor the threat pass. "openbox" is recorded in both groups, yet the
        // threat pass has to spare it.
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
    Watcher& watcher() { return run().watcher(); }
    // The threat pass as the cycle runs it while det_sec is ticked, shown on the Security page.
    void threatPass() { watcher().watchSecurityThreats(*sec); }
    void TearDown() override {
        CloseProcessDatabase();
        MainFormFixture::TearDown();
    }
    // Changes the simulated table only; the probe knows nothing of it until it next updates. An id
    // already in the table is overwritten.
    void add(int32_t pid, const char* exe, int32_t parent = 1) {
        SimProcess p;
        p.exeFile = exe;
        p.parentPid = parent;
        refusing->table[pid] = p;
    }
    // Holds the ids in the order in which ending was tried, including those that were refused, so
    // an id in here does not prove that the process is gone. Nothing empties it between the steps
    // of a test except an explicit clear.
    std::vector<int32_t>& terminated() { return refusing->terminated; }
    // The dialog keeps its lines after it is hidden, so a finished report can still be read here.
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

    // None of these own what they point to. The two pages come from form, so a test that replaces
    // form must not use them afterwards.
    RefusingProcesses* refusing = nullptr;
    TSpywarePage* spy = nullptr;
    TSecurityPage* sec = nullptr;
    // Bound when the fixture is constructed, before SetUp runs; SetUp replaces only the process
    // source of sim, so the reference stays good.
    SimFileVersionInfo& version = sim.simFileVersion();
};

TEST(SpywareStopListFile, KeepsEveryLineOfAnyFileAndMatchesWholeLinesOnly) {
    FixtureTree tree;
    const std::string path = tree.path("spwl.dat");
    const std::string longLine(10 * 1024 * 1024, 'a');
    // The text with a NUL is built with its length, 5 bytes, because a plain literal would stop at
    // the NUL; 3 bytes remain once CR LF is taken off. An end of line at the very end of the file
    // adds no empty line after it.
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
    // A file that is not there loads as an empty list, not as an error.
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
    // Duplicates and the empty line are written too, and the last line also gets its CR LF, so
    // loading the file again gives the same four lines.
    list.save(path);
    EXPECT_EQ(readWholeFile(path), "/usr/bin/bash\r\n\r\nvt-spy-demo\r\nvt-spy-demo\r\n");
}

// Of the five programs only 500 and 504 carry the group in its exact spelling. 502 has a record
// without a group, and the name of 503 is one letter short of a record, so a match on part of a
// name would show up here.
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

    // Making a row current is what fills the name and description fields; row 1 is "miner".
    spy->spy_list->setCurrentItem(spy->spy_list->topLevelItem(1));
    EXPECT_EQ(spy->spy_name->text().toStdString(), "miner");
    EXPECT_EQ(spy->spy_desc->text().toStdString(), "A miner");

    // A line already there stays and the same path is added again.
    writeFileAtomically(watcher().spywareStopListPath(), "miner\r\n");
    // The removal adds to the list in memory and writes all of it back, so the file's line has to
    // be loaded first to survive. That gives the old "miner" followed by the paths of the two
    // rows.
    watcher().loadSpywareStopList();
    spy->remove_spywareClick();
    EXPECT_EQ(spy->spy_list->topLevelItemCount(), 0);
    EXPECT_EQ(readWholeFile(watcher().spywareStopListPath()), "miner\r\nvt-spy-demo\r\nminer\r\n");
    EXPECT_EQ(dialogLines().back(), "2 Spywares Removed");
    EXPECT_EQ(terminated(), (std::vector<int32_t>{500, 504})) << "removed means ended now";
    // Emptied so that the next check sees only what the cycle ends, not the removal's 500 and 504.
    terminated().clear();
    add(505, "vt-spy-demo");
    add(506, "miner");

    // An empty list: the removal does nothing.
    spy->remove_spywareClick();
    EXPECT_EQ(readWholeFile(watcher().spywareStopListPath()), "miner\r\nvt-spy-demo\r\nminer\r\n");

    // 505 and 506 were added after the probe's last look, so it is brought up to date before the
    // tick.
    watcher().probe().update();
    form->cycle().tick();
    EXPECT_EQ(terminated(), (std::vector<int32_t>{505, 506})) << "and the cycles stop new copies";

    // After a restart the list comes back from the file and the first cycle stops them again.
    terminated().clear();
    add(600, "vt-spy-demo");
    // The old form goes before the run it works with is replaced. The simulated machine stays, so
    // 600 is still running when the new run starts.
    form.reset();
    startRun(dir.path().toStdString()); // a new run: the list is only in its file now
    EXPECT_TRUE(watcher().spywareStopList().empty());
    form = std::make_unique<TMainForm>();
    form->attachOptionsForm(options.get());
    form->StatusForm = status.get();
    // With the timers stopped, only the explicit tick below does any work.
    form->InitTimer->stop();
    form->TrapTimer->stop();
    watcher().probe().update();
    form->cycle().tick();
    EXPECT_EQ(terminated(), (std::vector<int32_t>{600}));
}

TEST_F(ProtectionPages, ACycleWithoutRulesStillSeesProgramsStartedSinceTheLastLook) {
    // These two ticked boxes are the rules that are on by default; with both off, ruleFlags is 0.
    form->page<TAntiCrashPage>().crash_recovery->setChecked(false);
    form->page<TCpuPage>().c_pri_system->setChecked(false);
    form->cycle().tick();
    ASSERT_EQ(form->cycle().state.ruleFlags, 0u); // no rule refreshes the probe from now on
    writeFileAtomically(watcher().spywareStopListPath(), "vt-spy-demo\r\n");
    watcher().loadSpywareStopList();
    form->cycle().tick();
    // Started after the previous tick, and the test does not update the probe: with a filled stop
    // list the cycle has to do that itself.
    add(730, "vt-spy-demo");
    form->cycle().tick();
    EXPECT_EQ(terminated(), (std::vector<int32_t>{730}));

    watcher().loadSpywareStopList(); // an empty list and no watcher: the probe is left as it is
    writeFileAtomically(watcher().spywareStopListPath(), "");
    watcher().loadSpywareStopList();
    add(731, "vt-threat-demo");
    // The stop list is empty by now, so the threat watch alone must make the cycle look again. The
    // expected list still holds 730 because it was not cleared.
    sec->det_sec->setChecked(true);
    form->cycle().tick();
    EXPECT_EQ(terminated(), (std::vector<int32_t>{730, 731}));
}

// Ten rows fit at the full title width; the eleventh brings the scroll bar and the narrow title. A
// second scan replaces the rows of the first, so the count is 11 and not 21.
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
    // Lets the pending showing and layout happen, so that the row's rectangle and the picture are
    // final.
    QCoreApplication::processEvents();
    const QRect at = spy->spy_list->visualItemRect(row);
    const QImage shot = spy->spy_list->viewport()->grab(at).toImage();
    // The selection's own colour fills the row; the text and icon differ from it.
    const QColor fill = shot.pixelColor(shot.width() - 2, shot.height() / 2);
    int differing = 0;
    for (int x = 0; x < shot.width() - 60; ++x)
        for (int y = 0; y < shot.height(); ++y) {
            const QColor c = shot.pixelColor(x, y);
            // Only a lightness more than 60 away from the fill, on a scale of 0 to 255, counts, so
            // faint shades at the edges of letters do not. The rightmost 60 pixels of the row are
            // left out.
            differing += std::abs(c.lightness() - fill.lightness()) > 60 ? 1 : 0;
        }
    EXPECT_GT(differing, 40) << "the selected row shows nothing but its fill";
    form->hide();
}

// Empty lists show no horizontal scroll bar, and the threat log's time stands under "Time".
TEST_F(ProtectionPages, EmptyListsFitTheirWidthAndTheTimeStandsUnderItsHeader) {
    form->show();
    // Hides the fixture's pointer of the same name; in this test sec is a reference.
    auto& sec = form->page<TSecurityPage>();
    auto& pops = form->page<TPopupPage>();
    for (QTreeWidget* list : {spy->spy_list, sec.sec_list, pops.pops_log}) {
        SCOPED_TRACE(list->objectName().toStdString());
        list->clear();
        list->window()->show();
        // A scroll bar inside a hidden window never reports itself visible, so without showing the
        // window and the list the check below would pass whatever the widths were.
        list->show();
        QCoreApplication::processEvents();
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        int total = 0;
        for (int c = 0; c < list->columnCount(); ++c)
            total += list->columnWidth(c);
        EXPECT_LE(total, list->width());
    }
    auto* header = qobject_cast<TListHeader*>(sec.sec_title);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->caption(1), "Time");
    // The list's own column and the caption painted in the separate title must start within 4
    // pixels of each other.
    EXPECT_NEAR(sec.sec_list->header()->sectionPosition(1), header->captionRoom(1).left(), 4);
    form->hide();
}

// The scan still runs through to its result line when no store is open. TearDown then closes the
// store a second time, so closing must allow for that.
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
    watcher().probe().update();

    // The cycle runs the pass only while det_sec is ticked.
    sec->det_sec->setChecked(false);
    form->cycle().tick();
    EXPECT_TRUE(terminated().empty());

    sec->det_sec->setChecked(true);
    sec->ask_sec->setChecked(false);
    threatPass();
    // 901 is passed over for its lower-case group and 903 despite its record, so a record alone
    // does not get a program ended. The log puts each new row on top, which is why its order is
    // the reverse of this one.
    EXPECT_EQ(terminated(), (std::vector<int32_t>{900, 902}));
    EXPECT_EQ(column(sec->sec_list, 0), (std::vector<std::string>{"miner", "vt-threat-demo"}));
    EXPECT_EQ(column(sec->sec_list, 2), (std::vector<std::string>{"miner", "vt-threat-demo"}));
    EXPECT_FALSE(column(sec->sec_list, 1)[0].empty());
    // Five lines about "miner" alone: the dialog starts afresh for each threat, so only the last
    // report is left.
    EXPECT_EQ(dialogLines(), (std::vector<std::string>{"Status", "miner Detected", "Removing Security Threat",
                                                       "Results", "Security Threat Removed"}));
    EXPECT_EQ(status->title->text().toStdString(), "Security Threat Detected");
    EXPECT_FALSE(status->isVisible());
    EXPECT_FALSE(watcher().threatPassRunning());

    sec->sec_list->setCurrentItem(sec->sec_list->topLevelItem(1));
    EXPECT_EQ(sec->sec_name->text().toStdString(), "vt-threat-demo");
    EXPECT_EQ(sec->sec_desc->text().toStdString(), "Threat test entry");
}

TEST_F(ProtectionPages, AStopThatFailsIsSaidSoAndStillLogged) {
    add(910, "vt-threat-demo");
    // The attempt is still made and recorded; it is the ending itself that is refused.
    refusing->refused.insert(910);
    watcher().probe().update();
    sec->det_sec->setChecked(true);
    sec->ask_sec->setChecked(true);
    threatPass();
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
    // The probe is updated each time, so every pass really meets the running process again. It
    // must then neither log it, nor open the dialog, nor try to end it a second time.
    for (int pass = 0; pass < 5; ++pass) {
        watcher().probe().update();
        threatPass();
    }
    EXPECT_EQ(sec->sec_list->topLevelItemCount(), 1);
    EXPECT_EQ(status->info->lineCount(), 0) << "no dialog again";
    EXPECT_EQ(terminated().size(), 1u);
    // A new process of that program is a new threat, told again.
    refusing->reuse(910, refusing->table.at(910));
    watcher().probe().update();
    threatPass();
    EXPECT_EQ(sec->sec_list->topLevelItemCount(), 2);
    EXPECT_EQ(watcher().reportedThreats().size(), 1u) << "the ended process is forgotten";
}

// As the administrator, a threat the system stands on is left running, and the person is told
// so once, with the reason.
TEST_F(ProtectionPages, AThreatTheSystemStandsOnIsToldOnceAndLeftRunning) {
    sim.simProcesses().administrator = true;
    add(915, "vt-threat-demo");
    refusing->table.at(915).uid = 105; // a system account's
    refusing->administrator = true;
    watcher().probe().update();
    sec->det_sec->setChecked(true);
    sec->ask_sec->setChecked(false);
    threatPass();
    watcher().probe().update();
    threatPass();
    // Unlike a refused stop, this one is not even tried: the check comes before the attempt. The
    // second pass adds no further row.
    EXPECT_TRUE(terminated().empty());
    EXPECT_EQ(sec->sec_list->topLevelItemCount(), 1);
    const std::vector<std::string> lines = dialogLines();
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (std::vector<std::string>{"Security Threat could not be Removed",
                                        "The Session or the System Depends on this Program"}));
}

// The log keeps the newest rows only.
TEST_F(ProtectionPages, TheThreatLogKeepsAtMostItsRowsNewestFirst) {
    // Fills the log to its limit, so the one new row on top has to push one old row off the end.
    for (int i = 0; i < ThreatLogRows; ++i)
        sec->sec_list->addTopLevelItem(new QTreeWidgetItem({"old", "", "old"}));
    add(916, "vt-threat-demo");
    watcher().probe().update();
    sec->det_sec->setChecked(true);
    sec->ask_sec->setChecked(false);
    threatPass();
    ASSERT_EQ(sec->sec_list->topLevelItemCount(), ThreatLogRows);
    EXPECT_EQ(sec->sec_list->topLevelItem(0)->text(0).toStdString(), "vt-threat-demo");
    EXPECT_EQ(sec->sec_list->topLevelItem(ThreatLogRows - 1)->text(0).toStdString(), "old");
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
    // 960 is missing because ending it is not tried, while 962 is tried and refused. Of the four
    // rows found, 961 and 963 end, which gives the two counts of 2.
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
    // The removal is given a path and not ids, so "vt-spy-demo" stands for both 964, which ends,
    // and 962, which is still refused. 964 was added without updating the probe, so the removal
    // has to look at the processes anew.
    const ResultLines result = removeSpyware(quiet, {"vt-spy-demo"}, list, watcher().spywareStopListPath(),
                                             watcher().probe(), watcher().counters());
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0].text, "1 Spywares Removed");
    EXPECT_EQ(result[1].text, "Unable to Remove 1 Spywares");
    EXPECT_EQ(result[1].font, 2);
}

TEST_F(ProtectionPages, APassNeverRunsTwiceAtOnceAndEndsWithTheProgram) {
    add(920, "vt-threat-demo");
    add(921, "miner");
    watcher().probe().update();
    sec->det_sec->setChecked(true);
    sec->ask_sec->setChecked(false);
    // A cycle nested in a removal's waits starts the pass again: that pass passes at once.
    struct Nesting : ThreatView {
        TSecurityPage& page;
        Watcher& watcher;
        std::vector<int32_t>& terminated;
        Nesting(TSecurityPage& p, Watcher& w, std::vector<int32_t>& t) : page(p), watcher(w), terminated(t) {}
        bool threatPassMayRun() override { return page.threatPassMayRun(); }
        bool endingProgram() override { return page.endingProgram(); }
        ResultLines removeThreat(const std::function<ResultLines(ProgressReport&)>& removal) override {
            EXPECT_TRUE(watcher.threatPassRunning());
            const size_t before = terminated.size();
            watcher.watchSecurityThreats(page);
            // The outer pass has ended nothing for this threat yet, so any growth would come from
            // the nested one. Each threat is then ended and logged once.
            EXPECT_EQ(terminated.size(), before) << "the nested pass stopped nothing";
            return page.removeThreat(removal);
        }
        void threatLogged(const SecurityThreat& t, const ResultLines& r) override { page.threatLogged(t, r); }
    } nesting{*sec, watcher(), terminated()};
    watcher().watchSecurityThreats(nesting);
    EXPECT_EQ(terminated(), (std::vector<int32_t>{920, 921}));
    EXPECT_EQ(sec->sec_list->topLevelItemCount(), 2);
    EXPECT_FALSE(watcher().threatPassRunning());

    terminated().clear();
    add(922, "vt-threat-demo");
    watcher().probe().update();
    // 922 is already known to the probe and would be ended by an ordinary pass. After endSession
    // the pass must leave it alone and still clear its running mark.
    form->endSession();
    threatPass();
    EXPECT_TRUE(terminated().empty());
    EXPECT_FALSE(watcher().threatPassRunning());
}

TEST_F(ProtectionPages, ASelectedLogRowIsLookedUpByItsFileName) {
    version.pathFiles["evince"] = "/usr/bin/evince";
    version.strings["/usr/bin/evince"] = {{"FileDescription", "View documents"}};
    // The name looked up comes from the path in the third column, in lower case:
    // "/opt/Viewer/Evince" gives "evince". The store has no such record, so the description comes
    // from the program file found under that name, and the star marks it as such.
    auto* row = new QTreeWidgetItem({"evince", "", "/opt/Viewer/Evince"});
    sec->sec_list->addTopLevelItem(row);
    sec->sec_list->setCurrentItem(row);
    EXPECT_EQ(sec->sec_name->text().toStdString(), "evince");
    EXPECT_EQ(sec->sec_desc->text().toStdString(), "View documents*");
    // The "x" in the first column is not used. With neither a record nor a known file, the fixed
    // text is shown instead.
    auto* unknown = new QTreeWidgetItem({"x", "", "/usr/bin/unknown-tool"});
    sec->sec_list->addTopLevelItem(unknown);
    sec->sec_list->setCurrentItem(unknown);
    EXPECT_EQ(sec->sec_name->text().toStdString(), "unknown-tool");
    EXPECT_EQ(sec->sec_desc->text().toStdString(), "No description available");
}

} // namespace
