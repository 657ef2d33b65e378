#include "app/entry.h"

#include <QApplication>
#include <QMessageBox>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/accessible_names.h"
#include "app/main_form.h"
#include "app/product.h"
#include "app/qt_shell_host.h"
#include "app/translations.h"
#include "app/tray/tray_info.h"
#include "app/windows/about_form.h"
#include "app/windows/design_palette.h"
#include "app/windows/options_form.h"
#include "app/windows/status_form.h"
#include "cli/action_modes.h"
#include "cli/command_line.h"
#include "cli/describe_mode.h"
#include "cli/disk_test_mode.h"
#include "cli/free_ram_mode.h"
#include "cli/linux_run.h"
#include "cli/metrics_mode.h"
#include "cli/monitor_mode.h"
#include "cli/optimize_mode.h"
#include "cli/overview_mode.h"
#include "cli/processes_mode.h"
#include "cli/restore_mode.h"
#include "cli/speed_test_mode.h"
#include "cli/terminal_args.h"
#include "controls/accessible_controls.h"
#include "platform/app_dir.h"
#include "platform/display.h"
#include "platform/platform.h"
#include "platform/termination_signals.h"
#include "run/run_context.h"
#include "text/translated_text.h"

namespace {

// Writes to standard error first, so the message is already there while the modal box waits for an
// answer. The box needs a living QApplication, which is why velocitroneMain makes its application
// outside the try block. The text is read as UTF-8.
void reportFatal(const char* what) {
    std::fprintf(stderr, "velocitrone: %s\n", what);
    QMessageBox::critical(nullptr, "Velocitrone", QString::fromUtf8(what));
}

void runWindows(QApplication& app, const std::string& startArg) {
    applyDesignPalette(app);
    installAccessibleControls();
    installWindowRoles();
    auto* mainForm = new TMainForm(startArg);
    mainForm->attachOptionsForm(new TOptionsForm);
    mainForm->AboutForm = new TAboutForm;
    mainForm->StatusForm = new TStatusForm;
    mainForm->TrayInfo = new TTrayInfo;

    // The end of the desktop session and termination signals save the settings and end, even
    // when the save is refused.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, mainForm,
                     [mainForm](QSessionManager&) { mainForm->endSession(); });
    int fd = watchTerminationSignals();
    if (fd >= 0) {
        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, mainForm);
        QObject::connect(notifier, &QSocketNotifier::activated, mainForm, [mainForm, fd] {
            char buf[16];
            while (read(fd, buf, sizeof buf) > 0) {
            }
            mainForm->endSession();
        });
    }

    app.exec();
    delete mainForm->TrayInfo;
    delete mainForm->StatusForm;
    delete mainForm->AboutForm;
    delete mainForm->OptionsForm;
    delete mainForm;
}

} // namespace

namespace {

// A terminal mode's own reading of its arguments, as it reads them from a command line of the
// form "velocitrone MODE ARGS...".
int runTerminalMode(const CommandLine& line) {
    std::vector<std::string> words = {"velocitrone", line.mode};
    words.insert(words.end(), line.modeArgs.begin(), line.modeArgs.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const int argc = int(words.size());
    const std::string& m = line.mode;
    if (m == "--monitor")
        return monitorMain(argc, argv.data());
    if (m == "--processes")
        return processesMain(argc, argv.data());
    if (m == "--autostart")
        return autostartMain(argc, argv.data());
    if (m == "--action")
        return actionMain(argc, argv.data());
    if (m == "--optimize")
        return optimizeMain(argc, argv.data());
    if (m == "--free-ram")
        return freeRamMain(argc, argv.data());
    if (m == "--describe")
        return describeMain(argc, argv.data());
    if (m == "--disk-test")
        return diskTestMain(argc, argv.data());
    if (m == "--speed-test")
        return speedTestMain(argc, argv.data());
    if (m == "--overview")
        return overviewMain(argc, argv.data());
    return metricsMain(argc, argv.data()); // --metrics and --metrics-textfile
}

int runWindowProgram(int argc, char** argv, const std::string& first) {
    // Without a display (an administrator over ssh) the restore runs its steps in the terminal;
    // the window itself cannot start, which the toolkit would answer with an abort.
    if (!displayAvailable()) {
        if (first == "restore")
            return restoreMain();
        installTerminalTranslations();
        std::fprintf(stderr, "velocitrone: %s\n",
                     translatedText("Terminal",
                                    "no display found (DISPLAY and WAYLAND_DISPLAY unset or unreachable); "
                                    "without one, use a terminal mode such as --monitor, --processes or "
                                    "restore (see --help)")
                         .c_str());
        return 1;
    }

    LinuxRun machine(LinuxRun::ServicesAndRunContext);
    if (first != "restore") {
        bool exists = false;
        platform().mutexes->CreateMutexA(InstanceMutexName, exists); // held for the whole run
        if (exists) {
            // Another instance runs in this session: ask it to show itself and leave without a
            // window, saying so to a person who started this one from a terminal.
            if (isatty(STDERR_FILENO)) {
                installTerminalTranslations();
                std::fprintf(stderr, "velocitrone: %s\n",
                             translatedText("Terminal", "already running in this session; showing its window")
                                 .c_str());
            }
            bool ignored = false;
            platform().mutexes->CreateMutexA(ShowRequestMutexName, ignored);
            platform().clock->Sleep(1000);
            return 0;
        }
    }

    // Caught from here on: a signal while the windows are being made, or during the start-up
    // waits, ends the program once its event loop runs, without writing settings it never read.
    watchTerminationSignals();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velocitrone");
    QApplication::setQuitOnLastWindowClosed(false);
    installTranslations(app);
    // The desktop's default programs and its kind of tray are the toolkit's to reach.
    platform().shell = makeLinuxShell(makeQtShellHost());
    try {
        runWindows(app, first);
    } catch (const std::exception& e) {
        reportFatal(e.what());
    } catch (...) {
        reportFatal("");
    }
    return 0;
}

} // namespace

int velocitroneMain(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine line = parseCommandLine(args);
    const bool window = line.mode.empty() || line.mode == "traybar" || line.mode == "restore";
    // A terminal mode, the help or the version whose reader went away (--monitor | head -2)
    // sees its write fail and ends with its own status instead of being killed by SIGPIPE.
    if (!window || line.help || line.version || !line.error.empty())
        std::signal(SIGPIPE, SIG_IGN);
    // The terminal's texts in the user's language; the window installs its own translators.
    // Read again once they are there, so a mistake is told in that language too.
    if (!window || line.help || line.version || !line.error.empty())
        if (!installTerminalTranslations().empty() && !line.error.empty())
            line = parseCommandLine(args);
    if (!line.error.empty()) {
        std::fprintf(stderr, "velocitrone: %s\n", line.error.c_str());
        return 2;
    }
    if (line.help) {
        std::fputs(modeUsage(line.mode).c_str(), stdout);
        // Where Help finds the manual: beside the program, or in the installed share folder.
        if (line.mode.empty())
            if (std::string manual = findDeliveredFile(ManualFile); !manual.empty())
                std::printf("\n%s\n", QString::fromStdString(translatedText("Help", "Manual: %1"))
                                          .arg(QString::fromStdString(manual))
                                          .toUtf8()
                                          .constData());
        return 0;
    }
    if (line.version) {
        std::printf("%s %s\n%s\n%s\n", ProductName, ProductVersion, ProductCopyright, ProductLicence);
        return 0;
    }
    setTableHeaders(line.header);
    try {
        if (window)
            return runWindowProgram(argc, argv, line.mode);
        return runTerminalMode(line);
    } catch (const std::exception& e) {
        // Before the windows: a run that cannot start (no folder for its files) says why.
        std::fprintf(stderr, "velocitrone: %s\n", e.what());
        return 1;
    }
}
