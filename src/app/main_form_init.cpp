// The one-shot initialisation that runs 100 ms after the message loop starts, and the
// restore sequence of a start with "restore".
#include <QCheckBox>
#include <QCoreApplication>
#include <QSystemTrayIcon>
#include <QTimer>
#include <cstdio>

#include "app/main_form.h"
#include "app/pages/internet_page.h"
#include "app/product.h"
#include "app/settings.h"
#include "app/ui_support.h"
#include "app/windows/options_form.h"
#include "app/windows/status_form.h"
#include "cli/restore_mode.h"
#include "controls/smenu.h"
#include "platform/app_dir.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "probe/pcmd.h"
#include "probe/psys_probe.h"
#include "protection/store_startup.h"
#include "run/run_context.h"
#include "startup/startup_log.h"
#include "text/translated_text.h"
#include "watch/watcher.h"

void TMainForm::InitTimerTimer() {
    InitTimer->stop();
    if (fileExists(run().SettingsPath))
        LoadSettingsFile(*this);
    settingsRead_ = true;
    // Processes present now are never taken for tasks started after the program.
    run().watcher().markRunningKnown();
    UpdateStartupShortcut();
    page<TInternetPage>().showOptimizerCaptions();
    PageMenu->setItemIndex(0);
    PageMenu->update();
    // A "traybar" start lives behind the tray icon; where none can be shown the window shows,
    // so the program is never out of reach.
    bool trayWillShow =
        OptionsForm && settings_.flag(setting::show_tray) && QSystemTrayIcon::isSystemTrayAvailable();
    if (startArg_ != "traybar" || !trayWillShow)
        PageMenuClick();
    if (startArg_ == "restore")
        restoreSequence();
    openProcessDatabase();
    UpdateTimer->start();
}

void TMainForm::restoreSequence() {
    hide();
    bool exists = false;
    platform().mutexes->CreateMutexA(RestoreModeMutexName, exists); // held until this process ends
    platform().clock->Sleep(1000);
    if (StatusForm)
        StatusForm->setCancelVisible(false);
    if (page<TInternetPage>().offersRestore())
        runRestoreOptimizers();
    enableDisabledAutostarts();
    settings_.setFlag(setting::load_at_startup, false);
    UpdateStartupShortcut();
    // The program ends once control is back in the message loop.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
}

// Steps of other subsystems. Each is connected when its subsystem is built; until then it
// leaves the program as it is.
void TMainForm::recordWindowsStartup() {
    RecordWindowsStartup(run().AppDir, run().watcher().probe());
}
void TMainForm::enableDisabledAutostarts() {
    switchOnDisabledAutostarts(run().watcher().probe());
}

// The built-in addresses, each replaced by a non-empty value of links.ini: the program's folder
// first, then the file delivered with the program.
void TMainForm::readProductConstants() {
    std::string ini = run().ConfigDir + "links.ini";
    if (!fileExists(ini))
        ini = findDeliveredFile("links.ini");
    Links = readProductLinks(productWebHost(), ini);
}

void TMainForm::runRestoreOptimizers() {
    page<TInternetPage>().restoreOptimizedSettings();
}
// The process description store: unpacked when a new one was delivered, then opened read-only.
// A store that cannot be read leaves every lookup answering that the database is unavailable.
// What went wrong is printed, as the terminal's --describe prints it, and a store that is there
// but cannot be used (damaged, of another pass phrase, in a folder that cannot be written) is
// also shown to the person: whether lookups are unavailable or the former store stays in use.
// A copy delivered without any store only prints it: every lookup already says so.
void TMainForm::openProcessDatabase() {
    const StoreOpening opening = openProgramProcessDatabase(run().CacheDir);
    if (opening.problem.empty())
        return;
    if (opening.problem == ProcessDatabaseMissing) {
        std::fprintf(stderr, "velocitrone: %s\n", translatedText("Messages", ProcessDatabaseMissing).c_str());
        return;
    }
    std::fprintf(stderr, "velocitrone: %s\n", opening.problem.c_str());
    showErrorMessage(opening.ready
                         ? opening.problem
                         : translatedText("Messages", ProcessDatabaseUnavailable) + "\n" + opening.problem);
}
void TMainForm::UpdateStartupShortcut() {
    if (!OptionsForm)
        return;
    StartupList.Reload();
    if (!settings_.flag(setting::load_at_startup)) {
        StartupList.RemoveShortcut(OwnShortcutName);
        return;
    }
    // The desktop starts this very executable, hidden behind the tray icon.
    const std::string exe = executablePath();
    const size_t slash = exe.rfind('/');
    StartupList.AddShortcut({OwnShortcutName, exe.substr(slash + 1), exe.substr(0, slash),
                             platform().startupShortcuts->currentUser(), "traybar"});
}
