// The start-up time log, the Startup page's autostart list and the startup optimizer on the
// simulated machine.
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>

#include "app/pages/overview_page.h"
#include "app/pages/startup_page.h"
#include "app/windows/status_form.h"
#include "controls/htedit.h"
#include "monitors/os_name.h"
#include "platform/app_dir.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/sim/sim_file_version.h"
#include "probe/pautostart.h"
#include "probe/psys_probe.h"
#include "protection/packing.h"
#include "protection/pdesc.h"
#include "protection/process_store.h"
#include "startup/startup_list.h"
#include "startup/startup_log.h"
#include "support/main_form_fixture.h"
#include "support/refusing_registry.h"
#include "text/text_values.h"
#include "watch/watcher.h"

namespace {

// The same path is used below HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE; the tests choose the root
// for each entry.
const char* const RunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// The test stores are packed with the unpack phrase and opened with the whole pair, so both steps
// must use this one object.
const StorePassPhrases phrases{"ab12345678", "cde87654321"};

// Gives an empty text for an empty list, so a missing result fails the comparison instead of
// calling back() on an empty vector.
std::string lastLine(const std::vector<std::string>& lines) {
    return lines.empty() ? std::string() : lines.back();
}

TEST(StartupLogText, SecondsRoundToHundredthsHalvesToEven) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "0"},        {1.5, "1.5"}, {12.34, "12.34"}, {0.125, "0.12"}, // a half rounds to even
        {0.375, "0.38"}, {0.004, "0"}, {-0.001, "0"},    {86400.5, "86400.5"}, {123456.789, "123456.79"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(startupSecondsText(c.seconds), c.text) << c.seconds;
}

TEST(StartupLogText, TheNewestFiveLinesOfAnyFile) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("startup_log.txt").toStdString();
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    } files[] = {
        {"CR LF ends", "a=1\r\nb=2\r\n", {"a=1", "b=2"}},
        {"LF ends, no last end", "a=1\nb=2", {"a=1", "b=2"}},
        {"NUL bytes kept", std::string("a\0=1\r\n", 6), {std::string("a\0=1", 4)}},
        {"empty", "", {}},
    };
    for (const auto& f : files) {
        writeFileAtomically(path, f.text);
        EXPECT_EQ(readStartupFileLines(path), f.lines) << f.what;
    }
    EXPECT_TRUE(readStartupFileLines(dir.filePath("missing.txt").toStdString()).empty());
    // A folder in the file's place reads as nothing.
    std::filesystem::create_directory(dir.filePath("folder.txt").toStdString());
    EXPECT_TRUE(readStartupFileLines(dir.filePath("folder.txt").toStdString()).empty());

    const std::vector<std::string> log{
        "16.12.2026 08:00:01=95", "no sign", "=7", "x=a=b", "e=5", "f=6", "g=7", "h=8"};
    const std::vector<StartupLogRow> rows = recentStartups(log);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].moment, "16.12.2026 08:00:01");
    EXPECT_EQ(rows[0].time, "95 Seconds");
    EXPECT_EQ(rows[1].moment, "");
    EXPECT_EQ(rows[1].time, "no sign Seconds");
    EXPECT_EQ(rows[2].moment, "");
    EXPECT_EQ(rows[2].time, "7 Seconds");
    EXPECT_EQ(rows[3].moment, "x");
    EXPECT_EQ(rows[3].time, "a=b Seconds");
    EXPECT_EQ(recentStartups({"a=1"}).size(), 1u);
}

// The window built as a start with arg at a tick since boot, on a fresh simulated machine.
struct BuiltStart {
    // Prepares the machine but does not build the window, so a test can still put files into the
    // folder before it calls build().
    explicit BuiltStart(uint32_t tick) {
        startRun(dir.path().toStdString());
        resetOsName();
        SimProcess agent;
        agent.exeFile = "agent";
        agent.cpuTimeSec = 1.5;
        plat.sim.simProcesses().table[300] = agent;
        SimProcess idle;
        idle.exeFile = "idle";
        plat.sim.simProcesses().table[301] = idle;
        plat.sim.simClock().setTick(tick);
        // Taken after the tick is set, so waited() counts only the simulated time that passes from
        // here on, mainly while the window is built.
        before = plat.sim.simClock().GetTickCount();
    }
    void build(const char* arg) { form = std::make_unique<TMainForm>(arg); }
    std::string file(const char* name) const { return dir.filePath(name).toStdString(); }
    // Unsigned subtraction, so the difference stays right even if the 32-bit tick count wraps in
    // between.
    uint32_t waited() { return plat.sim.simClock().GetTickCount() - before; }

    // Members are destroyed in reverse order: the window goes first, while the simulated platform
    // and the folder it works with still exist.
    QTemporaryDir dir;
    ScopedSimPlatform plat;
    uint32_t before = 0;
    std::unique_ptr<TMainForm> form;
};

TEST(StartupLogRecord, OnlyATraybarStartWithinTenMinutesOfBootIsRecorded) {
    const struct {
        const char* arg;
        uint32_t tick;
        bool recorded;
        uint32_t wait; // the start-up record's 10 s, then the tray start's own 10 s
    } cases[] = {
        {"traybar", 95000, true, 20000},
        {"traybar", 599999, true, 20000},
        {"traybar", 600000, false, 10000},
        {"traybar", 601000, false, 10000},
        {"", 95000, false, 0},
        {"Traybar", 95000, false, 0},
    };
    for (const auto& c : cases) {
        BuiltStart s(c.tick);
        // An older log with LF ends stays below the new line.
        writeFileAtomically(s.file("startup_log.txt"), "old=42\nolder=41");
        s.build(c.arg);
        EXPECT_EQ(s.waited(), c.wait) << c.arg << " " << c.tick;
        const std::vector<std::string> log = readStartupFileLines(s.file("startup_log.txt"));
        if (!c.recorded) {
            EXPECT_EQ(log, (std::vector<std::string>{"old=42", "older=41"})) << c.tick;
            EXPECT_FALSE(fileExists(s.file("startup_apps.txt"))) << c.tick;
            continue;
        }
        ASSERT_EQ(log.size(), 3u);
        const std::string seconds = "=" + std::to_string(c.tick / 1000);
        EXPECT_EQ(log[0].substr(log[0].size() - seconds.size()), seconds);
        EXPECT_EQ(log[0].find('='), log[0].size() - seconds.size()) << "the moment holds no =";
        EXPECT_EQ(log[1], "old=42");
        EXPECT_EQ(readWholeFile(s.file("startup_log.txt")).substr(log[0].size(), 2), "\r\n");
        // The programs' processor times once the other start-up programs got going.
        // The program itself last: the probe leaves it out of its tree.
        const std::vector<std::string> apps = readStartupFileLines(s.file("startup_apps.txt"));
        ASSERT_EQ(apps.size(), 6u);
        EXPECT_EQ(std::vector<std::string>(apps.begin(), apps.begin() + 4),
                  (std::vector<std::string>{"agent", "1.5", "idle", "0"}));
        EXPECT_EQ(apps[4], getfile(executablePath()));
        EXPECT_GE(StrToFloatDef(apps[5], -1), 0.0) << apps[5];
        EXPECT_EQ(readWholeFile(s.file("startup_apps.txt")).substr(0, 13), "agent\r\n1.5\r\ni");
    }
}

TEST(StartupLogRecord, AnUnreadableLogIsKeptAndTheTimesStillWritten) {
    BuiltStart s(95000);
    // A folder gives no lines, just as an empty log does, so readStartupFileLines could not show
    // whether it survived; the test looks at the disk instead.
    std::filesystem::create_directory(s.file("startup_log.txt"));
    s.build("traybar");
    EXPECT_TRUE(std::filesystem::is_directory(s.file("startup_log.txt")));
    EXPECT_TRUE(fileExists(s.file("startup_apps.txt")));
}

TEST(StartupProgram, TheProgramAnEntryStartsIsItsFirstWordAfterEnv) {
    // The path keeps its case and loses its quotes; the name is the part after the last slash or
    // backslash in lower case. A leading env, with or without a folder, is skipped together with
    // the assignments after it, so "env" alone leaves nothing. An unclosed quote gives no program
    // at all.
    const struct {
        const char* command;
        const char* path;
        const char* name;
    } cases[] = {
        {"/usr/bin/bash -c 'sleep 5'", "/usr/bin/bash", "bash"},
        {"sh -c x", "sh", "sh"},
        {"env LANG=C FOO=1 /opt/Tool/Agent --tray", "/opt/Tool/Agent", "agent"},
        {"/usr/bin/env A=1 prog", "prog", "prog"},
        {"env", "", ""},
        {"\"/opt/My Tools/Agent.EXE\" /min", "/opt/My Tools/Agent.EXE", "agent.exe"},
        {"C:\\Tools\\Agent.exe /tray", "C:\\Tools\\Agent.exe", "agent.exe"},
        {"A=1 prog", "A=1", "a=1"}, // without env nothing sets a variable
        {"\"unclosed", "", ""},
        {"   ", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(startupProgramPath(c.command), c.path) << c.command;
        EXPECT_EQ(startupProgramName(c.command), c.name) << c.command;
    }
}

// The main window on the simulated machine with a store that knows which programs are optional.
struct StartupPage : MainFormFixture {
    // The base class builds the window first, and the store is opened afterwards. If the store
    // does not open, the fatal failure keeps the test body from running, so no test meets the null
    // page.
    void SetUp() override {
        MainFormFixture::SetUp();
        // Each row is a program name, its description and its keywords. "Optional Spy" checks that
        // the optional mark counts among other keywords, and bash is known to the store without
        // being optional.
        const std::string image = makeStoreImage({{"agent", "Tray agent", "Optional"},
                                                  {"updater", "Update checker", "Optional Spy"},
                                                  {"bash", "The shell", ""},
                                                  {"sh", "The small shell", "Optional"}});
        writeFileAtomically(file("pld.dat"), packStoreImage(image, phrases.unpack, 1000));
        ASSERT_TRUE(OpenProcessDatabase(run().AppDir, "", phrases).ready);
        page = &form->page<TStartupPage>();
        simRegistry = &sim.simRegistry();
    }
    void TearDown() override {
        CloseProcessDatabase();
        MainFormFixture::TearDown();
    }
    // Opens the key on the simulated registry itself, creating it if needed. A refusing registry
    // put in front later does not stand in the way of a test's own changes.
    std::unique_ptr<RegistryKey> key(RegRoot root) {
        return simRegistry->tree.openKey(root, RunKey, RegAccess::Full, true);
    }
    void entry(RegRoot root, const std::string& name, const std::string& command) {
        key(root)->WriteString(name, command);
    }
    // Does not ask for the key to be created and uses the result directly, so an entry must have
    // been written below this root before.
    bool valueExists(RegRoot root, const std::string& name) {
        return simRegistry->tree.openKey(root, RunKey, RegAccess::Read, false)->ValueExists(name);
    }
    // Compares the whole command line shown in the first column and gives null when no row has it.
    QTreeWidgetItem* row(const std::string& command) {
        for (int i = 0; i < page->startup_apps->topLevelItemCount(); ++i)
            if (page->startup_apps->topLevelItem(i)->text(0).toStdString() == command)
                return page->startup_apps->topLevelItem(i);
        return nullptr;
    }
    // Calls the handler directly with a point inside the picture, so no mouse event is sent and
    // the selection stays as it was. The ASSERT leaves only this helper; the calling test goes on.
    void clickPicture(QTreeWidgetItem* r) {
        const QRect pic = page->startup_apps->pictureRect(r);
        ASSERT_FALSE(pic.isEmpty());
        page->startup_appsMouseDown(pic.center());
    }
    // The status window keeps its text after a run, even once hidden, so the lines can be read
    // when OptStartupClick has returned.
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
    // Refuses every change of the Run keys from now on.
    RefusingRegistry* refuseRunKeys() {
        // The wrapper has to take over the old registry before reset() runs, otherwise the object
        // simRegistry points to would be destroyed. The returned pointer owns nothing;
        // sim.registry keeps the wrapper alive.
        auto* r = new RefusingRegistry(std::move(sim.registry), RunKey);
        sim.registry.reset(r);
        return r;
    }

    TStartupPage* page = nullptr;
    SimRegistry* simRegistry = nullptr; // also behind a refusing registry
};

TEST_F(StartupPage, ListsEveryEntryButItsOwnWithTheTimesOfItsProgramOnly) {
    entry(HKEY_CURRENT_USER, "Velocitrone", "\"/opt/vt/velocitrone\" traybar");
    entry(HKEY_CURRENT_USER, "shell-job", "/usr/bin/bash -c 'sleep 5'");
    entry(HKEY_CURRENT_USER, "small", "sh -c true");
    entry(HKEY_LOCAL_MACHINE, "agent", "env LANG=C /opt/Tool/Agent --tray");
    entry(HKEY_LOCAL_MACHINE, "self", "\"" + executablePath() + "\" traybar");
    writeFileAtomically(file("startup_apps.txt"),
                        "sh\r\n0.5\r\nbash\r\n1.25\r\nAGENT\r\n2\nagent\r\n3\r\nagen\r\n9\r\ntrailing");
    writeFileAtomically(file("startup_log.txt"), "a=1\r\nb=2\r\nc=3\r\nd=4\r\ne=5\r\nf=6\r\ng=7\r\nh=8\r\n");
    page->showStartupPage();

    EXPECT_EQ(column(page->startup_log, 0), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(column(page->startup_log, 1),
              (std::vector<std::string>{"1 Seconds", "2 Seconds", "3 Seconds", "4 Seconds", "5 Seconds"}));
    EXPECT_EQ(page->startup_log->columnWidth(0), 300);
    EXPECT_EQ(page->startup_log->columnWidth(1), 154);
    EXPECT_EQ(column(page->startup_apps, 0),
              (std::vector<std::string>{"/usr/bin/bash -c 'sleep 5'", "sh -c true",
                                        "env LANG=C /opt/Tool/Agent --tray"}));
    // "sh" is part of "/usr/bin/bash" but not its program.
    EXPECT_EQ(column(page->startup_apps, 1),
              (std::vector<std::string>{"1.25 Seconds", "0.5 Seconds", "2 Seconds"}));
    EXPECT_EQ(row("env LANG=C /opt/Tool/Agent --tray")->text(2).toStdString(), "3 Seconds");
    for (int i = 0; i < page->startup_apps->topLevelItemCount(); ++i) {
        QTreeWidgetItem* r = page->startup_apps->topLevelItem(i);
        EXPECT_EQ(TStartupPage::picture(r), 2);
        EXPECT_EQ(TStartupPage::entryId(r), commandId(r->text(0).toStdString()));
    }
    EXPECT_EQ(page->startup_apps->columnWidth(1), 154);
    EXPECT_EQ(page->titl2->width(), 456);
}

TEST_F(StartupPage, MoreThanSevenRowsNarrowTheTimeColumnAndTheHeader) {
    // The second pass writes the first seven entries again with the same values and adds one, so
    // the page shows 8 rows and not 15. This also checks that showing it again replaces the old
    // rows and sets the widths anew.
    for (int rows : {7, 8}) {
        for (int i = 0; i < rows; ++i)
            entry(HKEY_CURRENT_USER, "e" + std::to_string(i), "prog" + std::to_string(i));
        page->showStartupPage();
        EXPECT_EQ(page->startup_apps->topLevelItemCount(), rows);
        EXPECT_EQ(page->startup_apps->columnWidth(1), rows > 7 ? 138 : 154) << rows;
        EXPECT_EQ(page->titl2->width(), rows > 7 ? 439 : 456) << rows;
    }
}

TEST_F(StartupPage, TheEntrysDesktopNameShowsBesideItsCommandLine) {
    SimStartupShortcuts& shortcuts = sim.simStartupShortcuts();
    const std::string folder = *platform().startupShortcuts->StartupFolder("tester");
    shortcuts.put(folder, "agent.desktop", ShortcutTarget{"/opt/agent", "--tray", "Tray Agent"});
    entry(HKEY_CURRENT_USER, "agent", "/opt/agent --tray");
    entry(HKEY_CURRENT_USER, "../agent", "/opt/other");
    // Entries whose file cannot tell a name: unreadable, without a Name, missing.
    shortcuts.put(folder, "binary.desktop", std::nullopt);
    entry(HKEY_CURRENT_USER, "binary", "/opt/b");
    shortcuts.put(folder, "nameless.desktop", ShortcutTarget{"/opt/n", ""});
    entry(HKEY_CURRENT_USER, "nameless", "/opt/n");
    entry(HKEY_LOCAL_MACHINE, "missing", "/opt/m");
    entry(HKEY_CURRENT_USER, std::string(300, 'n'), "/opt/long"); // a name no file can have
    page->showStartupPage();
    EXPECT_EQ(row("/opt/agent --tray")->toolTip(0).toStdString(), "Tray Agent\n/opt/agent --tray");
    for (const char* command : {"/opt/other", "/opt/b", "/opt/n", "/opt/m", "/opt/long"})
        EXPECT_EQ(row(command)->toolTip(0).toStdString(), command);
}

// A 16 x 16 picture of one colour (0xAARRGGBB), as an icon file gives it.
IconImage square(uint32_t argb) {
    return IconImage{16, 16, std::vector<uint32_t>(16 * 16, argb)};
}

TEST_F(StartupPage, EachEntryShowsItsIconBesideItsSwitch) {
    SimFileVersionInfo& versions = sim.simFileVersion();
    SimStartupShortcuts& shortcuts = sim.simStartupShortcuts();
    const std::string folder = *platform().startupShortcuts->StartupFolder("tester");
    shortcuts.icons["tray-agent"] = square(0xFFFF0000);
    shortcuts.icons["backup-tool"] = square(0xFF0000FF);
    shortcuts.icons["syncer"] = square(0xFF00FF00);
    shortcuts.icons["/sim/share/elsewhere/own.png"] = square(0xFFFFFF00);
    // The icon the entry names, by name and by file.
    shortcuts.put(folder, "agent.desktop", ShortcutTarget{"/opt/agent", "", "Agent", "tray-agent"});
    entry(HKEY_CURRENT_USER, "agent", "/opt/agent");
    shortcuts.put(folder, "own.desktop", ShortcutTarget{"/opt/own", "", "", "/sim/share/elsewhere/own.png"});
    entry(HKEY_CURRENT_USER, "own", "/opt/own");
    // None named: the program's own, from its desktop entry, else by its file name.
    shortcuts.put(folder, "backup.desktop", ShortcutTarget{"/opt/backup", "", "", "no-such-icon"});
    entry(HKEY_CURRENT_USER, "backup", "/opt/backup");
    versions.strings["/opt/backup"]["Icon"] = "backup-tool";
    entry(HKEY_CURRENT_USER, "sync", "syncer --quiet");
    versions.pathFiles["syncer"] = "/usr/bin/syncer";
    entry(HKEY_CURRENT_USER, "plain", "/opt/plain");
    page->showStartupPage();

    // The picture at the pixel ratio of a dense screen: the switch, then the icon 20 pixels on.
    auto at = [&](const std::string& command, int x) {
        QTreeWidgetItem* r = row(command);
        EXPECT_TRUE(r) << command;
        if (!r)
            return QColor();
        const QImage img = r->icon(0).pixmap(QSize(36, 16), 2).toImage();
        return img.pixelColor(2 * x, 16);
    };
    EXPECT_EQ(at("/opt/agent", 28), QColor(Qt::red));
    EXPECT_EQ(at("/opt/own", 28), QColor(Qt::yellow));
    EXPECT_EQ(at("/opt/backup", 28), QColor(Qt::blue));
    EXPECT_EQ(at("syncer --quiet", 28), QColor(Qt::green));
    EXPECT_EQ(at("/opt/plain", 28).alpha(), 0) << "room left clear";
    EXPECT_EQ(at("/opt/agent", 18).alpha(), 0) << "the gap";
    EXPECT_EQ(at("/opt/agent", 8), at("/opt/plain", 8)) << "the same switch picture";
    EXPECT_GT(at("/opt/agent", 8).alpha(), 0);

    // Only the switch switches: a press on the icon selects.
    QTreeWidgetItem* r = row("/opt/agent");
    const QRect pic = page->startup_apps->pictureRect(r);
    EXPECT_EQ(pic.width(), pic.height());
    page->startup_appsMouseDown(QPoint(pic.right() + 12, pic.center().y()));
    EXPECT_TRUE(valueExists(HKEY_CURRENT_USER, "agent"));
    clickPicture(r);
    EXPECT_FALSE(valueExists(HKEY_CURRENT_USER, "agent"));
    EXPECT_EQ(page->startup_apps->pictureRect(r), pic);
}

TEST_F(StartupPage, APictureSwitchesItsEntryAndTheTextOnlySelects) {
    entry(HKEY_CURRENT_USER, "agent", "/opt/agent --tray");
    page->showStartupPage();
    QTreeWidgetItem* r = row("/opt/agent --tray");
    ASSERT_TRUE(r);

    // A press on the text selects the row and switches nothing.
    const QRect text = page->startup_apps->visualItemRect(r);
    const QRect pic = page->startup_apps->pictureRect(r);
    // The handler is called directly in the next step, so the selection that a real press would
    // make has to be set by hand.
    page->startup_apps->setCurrentItem(r);
    // 40 pixels right of the picture lies on the text, at the height of the same row.
    page->startup_appsMouseDown(QPoint(pic.right() + 40, text.center().y()));
    EXPECT_TRUE(valueExists(HKEY_CURRENT_USER, "agent"));
    EXPECT_EQ(TStartupPage::picture(r), 2);
    EXPECT_EQ(page->app_name->text().toStdString(), "agent");
    EXPECT_EQ(page->app_desc->text().toStdString(), "Tray agent");

    // Switching off takes the value out of the Run key and keeps it in disabled.txt; switching on
    // moves it back. The same row pointer is used throughout, so a switch has to change the row in
    // place and not rebuild the list.
    clickPicture(r);
    EXPECT_FALSE(valueExists(HKEY_CURRENT_USER, "agent"));
    EXPECT_EQ(TStartupPage::picture(r), 1);
    EXPECT_EQ(readEntryFile(file("disabled.txt")).size(), 1u);
    clickPicture(r);
    EXPECT_TRUE(valueExists(HKEY_CURRENT_USER, "agent"));
    EXPECT_EQ(TStartupPage::picture(r), 2);
    EXPECT_TRUE(readEntryFile(file("disabled.txt")).empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(StartupPage, SpaceSwitchesTheChosenEntryAndTheSwitchReadsAsText) {
    entry(HKEY_CURRENT_USER, "agent", "/opt/agent --tray");
    entry(HKEY_CURRENT_USER, "other", "/opt/other");
    page->showStartupPage();
    QTreeWidgetItem* r = row("/opt/agent --tray");
    ASSERT_TRUE(r);
    auto description = [](QTreeWidgetItem* item) {
        return item->data(0, Qt::AccessibleDescriptionRole).toString().toStdString();
    };
    EXPECT_EQ(description(r), "Switched on");
    auto space = [&](bool repeat = false) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", repeat);
        QCoreApplication::sendEvent(page->startup_apps, &e);
    };
    page->startup_apps->setCurrentItem(r);
    space();
    EXPECT_FALSE(valueExists(HKEY_CURRENT_USER, "agent"));
    EXPECT_TRUE(valueExists(HKEY_CURRENT_USER, "other")) << "only the chosen row switches";
    EXPECT_EQ(TStartupPage::picture(r), 1);
    EXPECT_EQ(description(r), "Switched off");
    // A held key switches once, not back and forth.
    space(true);
    EXPECT_FALSE(valueExists(HKEY_CURRENT_USER, "agent"));
    space();
    EXPECT_TRUE(valueExists(HKEY_CURRENT_USER, "agent"));
    EXPECT_EQ(description(r), "Switched on");
    EXPECT_TRUE(messages.empty());
}

TEST_F(StartupPage, APictureFollowsTheEntryWhenTheSwitchFailsOrTheEntryVanished) {
    entry(HKEY_LOCAL_MACHINE, "agent", "/opt/agent --tray");
    entry(HKEY_LOCAL_MACHINE, "gone", "/opt/gone");
    page->showStartupPage();
    RefusingRegistry* refusing = refuseRunKeys();
    clickPicture(row("/opt/agent --tray"));
    EXPECT_EQ(refusing->log, (std::vector<std::string>{"delete agent (refused)"}));
    EXPECT_EQ(TStartupPage::picture(row("/opt/agent --tray")), 2) << "the entry is still on";
    EXPECT_TRUE(readEntryFile(file("disabled.txt")).empty());

    // The entry vanished and the probe has let it go: the click does nothing and breaks nothing.
    refusing->refuse = false;
    key(HKEY_LOCAL_MACHINE)->DeleteValue("gone");
    run().watcher().probe().update();
    run().watcher().probe().update();
    clickPicture(row("/opt/gone"));
    EXPECT_EQ(TStartupPage::picture(row("/opt/gone")), 2);
    EXPECT_TRUE(messages.empty());
}

TEST_F(StartupPage, TheOptimizerSwitchesOffTheOptionalEntriesThatAreOnAndSaysHowMany) {
    entry(HKEY_CURRENT_USER, "agent", "/opt/agent --tray");
    entry(HKEY_CURRENT_USER, "shell", "/usr/bin/bash -c 'sleep 5'");
    entry(HKEY_CURRENT_USER, "updater", "env A=1 updater");
    entry(HKEY_CURRENT_USER, "unknown", "/opt/unknown");
    page->showStartupPage();
    clickPicture(row("env A=1 updater")); // off already: stays off, not counted
    page->OptStartupClick();

    EXPECT_EQ(status->title->text().toStdString(), "Optimizing Startup Settings");
    const std::vector<std::string> lines = dialogLines();
    EXPECT_EQ(lines, (std::vector<std::string>{"Status", "Gathering Information", "Optimizing Settings 100%",
                                               "Updating Autostart Entries", "Results",
                                               "1 Autostarted Applications Switched Off",
                                               "Your Startup Settings have been Optimized"}));
    EXPECT_FALSE(valueExists(HKEY_CURRENT_USER, "agent"));
    EXPECT_TRUE(valueExists(HKEY_CURRENT_USER, "shell"));
    EXPECT_TRUE(valueExists(HKEY_CURRENT_USER, "unknown"));
    EXPECT_EQ(TStartupPage::picture(row("/opt/agent --tray")), 1);
    EXPECT_EQ(TStartupPage::picture(row("/usr/bin/bash -c 'sleep 5'")), 2);
    EXPECT_EQ(readEntryFile(file("disabled.txt")).size(), 2u);
    EXPECT_TRUE(form->UpdateTimer->isActive());
    EXPECT_FALSE(status->isVisible());

    // Switched on again from the list, and the next run finds it once more.
    clickPicture(row("/opt/agent --tray"));
    EXPECT_TRUE(valueExists(HKEY_CURRENT_USER, "agent"));
    page->OptStartupClick();
    EXPECT_FALSE(valueExists(HKEY_CURRENT_USER, "agent"));
    EXPECT_EQ(dialogLines()[5], "1 Autostarted Applications Switched Off");
}

TEST_F(StartupPage, TheOptimizerSaysWhatItCouldNotSwitchOffAndLeavesTheProgramRunning) {
    entry(HKEY_LOCAL_MACHINE, "agent", "/opt/agent --tray");
    entry(HKEY_LOCAL_MACHINE, "gone", "sh -c true");
    page->showStartupPage();
    // One entry's file vanished and the probe let it go; the other cannot be written.
    key(HKEY_LOCAL_MACHINE)->DeleteValue("gone");
    run().watcher().probe().update();
    run().watcher().probe().update();
    refuseRunKeys();
    page->OptStartupClick();
    const std::vector<std::string> lines = dialogLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "0 Autostarted Applications Switched Off");
    EXPECT_EQ(lines[lines.size() - 2], "Unable to Switch Off 1 Autostarted Applications");
    EXPECT_EQ(lastLine(lines), "Your Startup Settings have been Optimized");
    EXPECT_EQ(TStartupPage::picture(row("/opt/agent --tray")), 2);
    EXPECT_TRUE(form->UpdateTimer->isActive());
    EXPECT_TRUE(messages.empty());
    // Not left busy: a second run runs.
    status->info->Clear();
    page->OptStartupClick();
    EXPECT_EQ(lastLine(dialogLines()), "Your Startup Settings have been Optimized");
}

TEST_F(StartupPage, AnEmptyListStillShowsEveryStep) {
    page->OptStartupClick(); // the page was never shown
    EXPECT_EQ(dialogLines(),
              (std::vector<std::string>{"Status", "Gathering Information", "Optimizing Settings 100%",
                                        "Updating Autostart Entries", "Results",
                                        "0 Autostarted Applications Switched Off",
                                        "Your Startup Settings have been Optimized"}));
}

TEST_F(StartupPage, ClicksWhileTheOptimizerRunsAreLeftAlone) {
    entry(HKEY_CURRENT_USER, "agent", "/opt/agent --tray");
    entry(HKEY_CURRENT_USER, "shell", "/usr/bin/bash");
    page->showStartupPage();
    int entered = 0;
    // Runs in the first message pass of the optimizer.
    QTimer::singleShot(0, [&] {
        ++entered;
        clickPicture(row("/usr/bin/bash"));
        page->OptStartupClick();
        form->page<TOverviewPage>().system_infoLinkClick("opt startup");
    });
    page->OptStartupClick();
    // Shows that the timer did fire; otherwise the checks below would pass without testing
    // anything.
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(valueExists(HKEY_CURRENT_USER, "shell")) << "the click during the run switched nothing";
    EXPECT_FALSE(valueExists(HKEY_CURRENT_USER, "agent"));
    int results = 0;
    // A run writes one "Results" line, so a second one would reveal a run nested in the first.
    for (const std::string& l : dialogLines())
        results += l == "Results";
    EXPECT_EQ(results, 1);
    EXPECT_TRUE(form->UpdateTimer->isActive());
}

TEST_F(StartupPage, TheOverviewLinkRunsTheOptimizerAndComposesTheOverviewAgain) {
    entry(HKEY_CURRENT_USER, "agent", "/opt/agent --tray");
    page->showStartupPage();
    auto& overview = form->page<TOverviewPage>();
    // Emptied first, so that more than one line afterwards can only come from composing the
    // overview again.
    overview.system_info->Clear();
    overview.system_infoLinkClick("opt startup");
    EXPECT_FALSE(valueExists(HKEY_CURRENT_USER, "agent"));
    EXPECT_EQ(dialogLines()[5], "1 Autostarted Applications Switched Off");
    EXPECT_GT(overview.system_info->lineCount(), 1);
}

TEST(StartupOptimizerRule, OnlyProgramsTheStoreCallsOptionalMayBeSwitchedOff) {
    QTemporaryDir dir;
    ScopedSimPlatform plat;
    startRun(dir.path().toStdString());
    EXPECT_FALSE(MayDisableAtStartup("agent")) << "no store: cannot say, so no";
    writeFileAtomically(
        dir.filePath("pld.dat").toStdString(),
        packStoreImage(
            makeStoreImage({{"agent", "", "Optional"}, {"lower", "", "optional"}, {"spy", "", "Spy"}}),
            phrases.unpack, 1000));
    ASSERT_TRUE(OpenProcessDatabase(run().AppDir, "", phrases).ready);
    EXPECT_TRUE(MayDisableAtStartup("agent"));
    EXPECT_TRUE(MayDisableAtStartup("AGENT"));
    EXPECT_FALSE(MayDisableAtStartup("lower")); // the keyword as the store writes it
    EXPECT_FALSE(MayDisableAtStartup("spy"));
    EXPECT_FALSE(MayDisableAtStartup("agen"));
    CloseProcessDatabase();
}

} // namespace
