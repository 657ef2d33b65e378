#include "app/entry.h"

#include <QApplication>
#include <QMessageBox>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "app/accessible_names.h"
#include "app/main_form.h"
#include "app/product.h"
#include "app/tray/tray_info.h"
#include "app/windows/about_form.h"
#include "app/windows/design_palette.h"
#include "app/windows/options_form.h"
#include "app/windows/status_form.h"
#include "cli/action_modes.h"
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
#include "controls/accessible_controls.h"
#include "platform/app_dir.h"
#include "platform/platform.h"
#include "platform/termination_signals.h"
#include "run/run_context.h"

namespace {

const char* const usage =
    "Usage: velocitrone [traybar | restore]\n"
    "       velocitrone --monitor [--interval MS] [--count N]\n"
    "       velocitrone --processes [--interval MS]\n"
    "       velocitrone --autostart\n"
    "       velocitrone --action CMD ID [ARG]\n"
    "       velocitrone --optimize internet|browser\n"
    "       velocitrone --free-ram [--deep]\n"
    "       velocitrone --disk-test [DIR]\n"
    "       velocitrone --speed-test\n"
    "       velocitrone --overview\n"
    "       velocitrone --metrics [--listen ADDR:PORT] [--interval MS] [--token-file F]\n"
    "                             [--metrics-textfile PATH]\n"
    "       velocitrone --metrics-textfile PATH [--interval MS]\n"
    "       velocitrone --describe NAME...\n"
    "       velocitrone --help | --version\n"
    "\n"
    "  (no argument)  start, or show the running instance\n"
    "  traybar        start hidden behind the tray icon (used by the autostart entry)\n"
    "  restore        undo the program's system changes and end\n"
    "  --monitor      print the smoothed loads every MS milliseconds (default 500), N times or\n"
    "                 until ended, without a window: milliseconds since start, CPU, RAM, PAGE\n"
    "                 (RAM and swap together), NET, DISK_R, DISK_W, DISK_T in percent,\n"
    "                 received bits per second, and the read and write peaks in bytes per\n"
    "                 second, separated by tabs; status 1 when the output is closed\n"
    "  --processes    look at the processes twice, MS milliseconds apart (default 500), and\n"
    "                 print one line per process: PID, STATE (2 new, 1 changed, 0 unchanged),\n"
    "                 PRIORITY, THREADS, CPU in percent of all processors, MEM (resident\n"
    "                 bytes), STARTED (local time), WINDOWS, PATH and NAME, separated by tabs\n"
    "  --autostart    print the programs started at log-on and those switched off: ID, ENABLED,\n"
    "                 ROOT (user or system), KEY (the autostart folder), VALUE, COMMAND\n"
    "  --action       act once: CMD is start, stop, priority, inc, dec (ID a process; ARG\n"
    "                 realtime, high, normal or low for priority), close, max, norm, min,\n"
    "                 show, hide (ID a window), disable, enable, remove (ID an autostart\n"
    "                 entry) or add (ARG a command line)\n"
    "  --optimize     optimize the Internet (TCP/IP) or browser (Firefox) settings for the\n"
    "                 connection chosen in the window, or restore them when they were\n"
    "                 optimized, and print the steps and results; status 1 when it failed or\n"
    "                 needs administrator rights\n"
    "  --free-ram     recover RAM as the window's \"Free RAM\" does (three passes with --deep)\n"
    "                 and print each finished step and \"RAM Recovered: N MB\"; Ctrl+C stops it\n"
    "                 early (memory is given back and the result printed), status 1 then\n"
    "  --describe     print, for each program name or path, its file name, description and\n"
    "                 keywords from the process description database (a description the\n"
    "                 program's own files give ends with \"*\"), separated by tabs; status 1\n"
    "                 when the database cannot be read\n"
    "  --disk-test    write a 256 MB file in DIR (default: the program's folder), push it out of\n"
    "                 the file cache and read it back; print each step, then \"Write speed: N\n"
    "                 MB/s\" and \"Read speed: N MB/s\"; status 1 when the test could not run\n"
    "  --speed-test   measure the download speed from the speed-test server of links.ini (or\n"
    "                 the built-in one) as the window's \"Detect Internet Speed\" does; print each\n"
    "                 step, then \"Current Bandwidth: N Kbps\" or \"Unable to Connect to Server\"\n"
    "                 (status 1)\n"
    "  --overview     print the System Overview as the Overview page shows it: the system, its\n"
    "                 memory, processor and connections, and up to three recommended actions\n"
    "                 for the choices saved in settings.dat\n"
    "  --metrics      serve the loads, memory, disk peaks, processes and the program's own use\n"
    "                 in Prometheus' text format at http://ADDR:PORT/metrics (default\n"
    "                 127.0.0.1:9587), sampled every MS milliseconds (default 500), until ended;\n"
    "                 an address other than loopback needs --token-file, a file whose first\n"
    "                 line is the bearer token every request must bring; status 2 when it\n"
    "                 cannot listen\n"
    "  --metrics-textfile  write the same text to PATH after every cycle (atomically, for\n"
    "                 node_exporter's textfile collector)\n";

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

int velocitroneMain(int argc, char** argv) {
    std::string first = argc > 1 ? argv[1] : "";
    if (first == "-h")
        first = "--help";
    // A terminal mode whose reader went away (--monitor | head -2) sees its write fail and ends
    // with its own status instead of being killed by SIGPIPE.
    if (!first.empty() && first[0] == '-')
        std::signal(SIGPIPE, SIG_IGN);
    if (first == "--help") {
        std::fputs(usage, stdout);
        // Where Help finds the manual: beside the program, or in the installed share folder.
        if (std::string manual = findDeliveredFile(ManualFile); !manual.empty())
            std::printf("\nManual: %s\n", manual.c_str());
        return 0;
    }
    if (first == "--version") {
        std::printf("%s %s\n", ProductName, ProductVersion);
        return 0;
    }
    if (first == "--monitor")
        return monitorMain(argc, argv);
    if (first == "--processes")
        return processesMain(argc, argv);
    if (first == "--autostart")
        return autostartMain(argc, argv);
    if (first == "--action")
        return actionMain(argc, argv);
    if (first == "--optimize")
        return optimizeMain(argc, argv);
    if (first == "--free-ram")
        return freeRamMain(argc, argv);
    if (first == "--describe")
        return describeMain(argc, argv);
    if (first == "--disk-test")
        return diskTestMain(argc, argv);
    if (first == "--speed-test")
        return speedTestMain(argc, argv);
    if (first == "--overview")
        return overviewMain(argc, argv);
    if (first == "--metrics" || first == "--metrics-textfile")
        return metricsMain(argc, argv);
    // Anything else that looks like an option is a mistake, not a start: a plain word still
    // starts the program as before.
    if (!first.empty() && first[0] == '-') {
        std::fprintf(stderr, "velocitrone: unknown option %s\n", first.c_str());
        std::fputs(usage, stderr);
        return 2;
    }

    // Without a display (an administrator over ssh) the restore runs its steps in the terminal.
    if (first == "restore" && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("QT_QPA_PLATFORM"))
        return restoreMain();

    LinuxRun machine(LinuxRun::ServicesAndRunContext);

    if (first != "restore") {
        bool exists = false;
        platform().mutexes->CreateMutexA(InstanceMutexName, exists); // held for the whole run
        if (exists) {
            // Another instance runs in this session: ask it to show itself and leave without a
            // window, saying so to a person who started this one from a terminal.
            if (isatty(STDERR_FILENO))
                std::fputs("velocitrone: already running in this session; showing its window\n", stderr);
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
    try {
        runWindows(app, first);
    } catch (const std::exception& e) {
        reportFatal(e.what());
    } catch (...) {
        reportFatal("");
    }
    return 0;
}
