// The Startup page and its optimizer on this machine's autostart folders: entries the store marks
// "Optional" are switched off in their desktop entries and disabled.txt, the list shows them off,
// and a click on a picture gives every byte back.
#include <QTreeWidget>
#include <filesystem>
#include <gtest/gtest.h>

#include "app/main_form.h"
#include "app/pages/startup_page.h"
#include "app/windows/options_form.h"
#include "app/windows/status_form.h"
#include "controls/htedit.h"
#include "monitors/os_name.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/linux/linux_services.h"
#include "platform/linux/registry.h"
#include "platform/sim/sim_platform.h"
#include "probe/pautostart.h"
#include "protection/packing.h"
#include "protection/pdesc.h"
#include "protection/process_store.h"
#include "run/run_context.h"
#include "support/fixture_tree.h"
#include "support/scoped_env.h"

namespace {

// The store is packed with the unpack phrase and then opened with the whole pair, so both steps
// must use this same constant.
const StorePassPhrases phrases{"ab12345678", "cde87654321"};

// Builds the program's main, options and status forms over a fixture tree that stands in for the
// home folder, the system's autostart folder and the program's own folder. The registry, clock and
// process list are replaced, while the rest of the platform is the real Linux one, so the page
// works on actual desktop entries.
class StartupOptimizerHere : public ::testing::Test {
protected:
    // The order matters: the platform is in place before the run starts, and the store file is
    // written before the database is opened from the run's folder. The forms come last, since they
    // are built on all of this.
    void SetUp() override {
        t.mkdir("home/.config/autostart");
        t.mkdir("xdg/autostart");
        t.mkdir("app");
        plat = makeLinuxPlatform();
        plat->registry = makeLinuxRegistry(t.path("registry.hive"));
        // No real waits, and the test's own process keeps its priority.
        plat->clock = std::make_unique<SimClock>();
        plat->processes = std::make_unique<SimProcesses>();
        old = setPlatform(plat.get());
        resetOsName();
        startRun(t.path("app"));
        // Two of the three programs are marked "Optional". The one for bash has an empty mark, so
        // its entry must come through the optimizer untouched.
        writeFileAtomically(t.path("app/pld.dat"),
                            packStoreImage(makeStoreImage({{"gsd-printer", "Offers to set up new printers", "Optional"},
                                                           {"gnome-software", "Installs programs", "Optional"},
                                                           {"bash", "The shell", ""}}),
                                           phrases.unpack, 1000));
        ASSERT_TRUE(OpenProcessDatabase(run().AppDir, "", phrases).ready);
        form = std::make_unique<TMainForm>("");
        options = std::make_unique<TOptionsForm>();
        form->attachOptionsForm(options.get());
        status = std::make_unique<TStatusForm>();
        form->StatusForm = status.get();
        // With both timers stopped, only the calls made by the test change the page or the files.
        form->InitTimer->stop();
        form->TrapTimer->stop();
        page = &form->page<TStartupPage>();
    }
    // Takes things down in the reverse direction: the forms go first, then the database and the
    // run, and the previous platform returns last, while the one made here still exists.
    void TearDown() override {
        form.reset();
        options.reset();
        status.reset();
        CloseProcessDatabase();
        endRun();
        resetOsName();
        setPlatform(old);
    }
    // Finds a row by the full command line in its first column, arguments included, and gives
    // nullptr if there is none. It searches afresh on each call, so callers need not keep pointers
    // to rows across a refill of the list.
    QTreeWidgetItem* row(const std::string& command) {
        for (int i = 0; i < page->startup_apps->topLevelItemCount(); ++i)
            if (page->startup_apps->topLevelItem(i)->text(0).toStdString() == command)
                return page->startup_apps->topLevelItem(i);
        return nullptr;
    }
    void clickPicture(const std::string& command) {
        QTreeWidgetItem* r = row(command);
        ASSERT_TRUE(r) << command;
        // The click goes through the page's own mouse handler at the middle of the picture, so
        // finding the row from the position is tested as well.
        page->startup_appsMouseDown(page->startup_apps->pictureRect(r).center());
    }
    std::string read(const std::string& rel) { return readWholeFile(t.path(rel)); }

    // The tree is declared before the variables that take their paths from it, since members are
    // built in this order. The environment is therefore set before SetUp runs and restored before
    // the tree goes.
    FixtureTree t;
    ScopedEnv home{"HOME", t.path("home").c_str()};
    ScopedEnv config{"XDG_CONFIG_HOME", t.path("home/.config").c_str()};
    ScopedEnv dirs{"XDG_CONFIG_DIRS", t.path("xdg").c_str()};
    std::unique_ptr<Platform> plat;
    Platform* old = nullptr;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<TOptionsForm> options;
    std::unique_ptr<TStatusForm> status;
    // Points into the main form, which owns the page, so it is valid only until the form is reset.
    TStartupPage* page = nullptr;
};

TEST_F(StartupOptimizerHere, OptionalEntriesGoOffAndAClickGivesEveryByteBack) {
    // A user's entry with a comment, a localised name and CR LF ends; a system entry; one that
    // is not optional; and the program's own.
    const std::string printer = "# set up by the session\r\n[Desktop Entry]\r\nType=Application\r\nName=Printer Setup\r\n"
                                "Name[de]=Druckereinrichtung\r\nExec=/usr/libexec/gsd-printer\r\n"
                                "X-GNOME-Autostart-Phase=Initialization\r\n";
    // The comment, the translated name and the CR LF line ends are what a careless rewrite would
    // lose; the same string is compared with the file at the end.
    writeFileAtomically(t.path("home/.config/autostart/printer.desktop"), printer);
    const std::string software = "[Desktop Entry]\nType=Application\nName=GNOME Software\n"
                                 "Exec=/usr/bin/gnome-software --gapplication-service\n";
    writeFileAtomically(t.path("xdg/autostart/org.gnome.Software.desktop"), software);
    writeFileAtomically(t.path("home/.config/autostart/shell.desktop"),
                        "[Desktop Entry]\nType=Application\nName=Shell\nExec=bash -c true\n");
    writeFileAtomically(t.path("home/.config/autostart/Velocitrone.desktop"),
                        "[Desktop Entry]\nType=Application\nName=Velocitrone\nExec=\"/opt/vt/velocitrone\" traybar\n");

    page->showStartupPage();
    // Four entries exist but three are listed, because the program leaves its own out.
    ASSERT_EQ(page->startup_apps->topLevelItemCount(), 3);
    const std::string printerCmd = "/usr/libexec/gsd-printer";
    const std::string softwareCmd = "/usr/bin/gnome-software --gapplication-service";
    // The tooltip is the entry's plain Name, a line break and the command; the German name is not
    // used.
    EXPECT_EQ(row(printerCmd)->toolTip(0).toStdString(), "Printer Setup\n" + printerCmd);
    EXPECT_EQ(row(softwareCmd)->toolTip(0).toStdString(), "GNOME Software\n" + softwareCmd);

    page->OptStartupClick();
    // The messages are counted from the end of the status text, so earlier lines do not matter.
    // The count is 2 because the printer and software entries are optional and bash is not.
    EXPECT_EQ(status->info->line(status->info->lineCount() - 2).toStdString(),
              "2 Autostarted Applications Switched Off");
    EXPECT_EQ(status->info->line(status->info->lineCount() - 1).toStdString(),
              "Your Startup Settings have been Optimized");
    // The user's entry says Hidden; the system's is hidden by a user entry of its name.
    EXPECT_NE(read("home/.config/autostart/printer.desktop").find("Hidden=true"), std::string::npos);
    // The system's file is never edited. A file of the same name in the user's folder overrides
    // it, which is how an entry can be switched off without rights to the system folder.
    EXPECT_EQ(read("xdg/autostart/org.gnome.Software.desktop"), software);
    ASSERT_TRUE(fileExists(t.path("home/.config/autostart/org.gnome.Software.desktop")));
    EXPECT_NE(read("home/.config/autostart/org.gnome.Software.desktop").find("Hidden=true"), std::string::npos);
    // One group is kept for each entry switched off.
    const std::vector<AutostartGroup> groups = readEntryFile(t.path("app/disabled.txt"));
    ASSERT_EQ(groups.size(), 2u);
    // Picture 1 stands for an entry that is off and 2 for one that is on, as the bash row shows.
    EXPECT_EQ(TStartupPage::picture(row(printerCmd)), 1);
    EXPECT_EQ(TStartupPage::picture(row(softwareCmd)), 1);
    EXPECT_EQ(TStartupPage::picture(row("bash -c true")), 2);

    // Shown again, the list still tells them off.
    page->showStartupPage();
    EXPECT_EQ(TStartupPage::picture(row(printerCmd)), 1);
    EXPECT_EQ(TStartupPage::picture(row(softwareCmd)), 1);

    // The user's own file must come back byte for byte, with the Hidden line gone.
    clickPicture(printerCmd);
    EXPECT_EQ(read("home/.config/autostart/printer.desktop"), printer);
    EXPECT_EQ(TStartupPage::picture(row(printerCmd)), 2);
    clickPicture(softwareCmd);
    // Here giving back means removing the overriding file, since the user had none of that name
    // before.
    EXPECT_FALSE(std::filesystem::exists(t.path("home/.config/autostart/org.gnome.Software.desktop")));
    EXPECT_EQ(read("xdg/autostart/org.gnome.Software.desktop"), software);
    EXPECT_EQ(TStartupPage::picture(row(softwareCmd)), 2);
    // Each entry switched on again leaves the list, so after both clicks nothing remains in it.
    EXPECT_TRUE(readEntryFile(t.path("app/disabled.txt")).empty());
}

} // namespace
