/*
 * Runs RAM recovery from a terminal: freeRamMain reads the arguments, installs the platform and
 * prints what recoverRam reports.
 */
#include "cli/free_ram_mode.h"

#include <cstdio>
#include <string>

#include "cli/linux_run.h"
#include "cli/terminal_progress.h"
#include "optimizers/ram_recovery.h"
#include "platform/platform.h"
#include "platform/termination_signals.h"
#include "text/translated_text.h"

int freeRamMain(int argc, char** argv) {
    bool deep = false;
    for (int i = 2; i < argc; ++i) {
        // A second --deep is refused like an unknown word, since deep is already set by then.
        if (std::string(argv[i]) == "--deep" && !deep) {
            deep = true;
        } else {
            std::fprintf(stderr, "velocitrone: %s\n",
                         withArguments(translatedText("Terminal", "%1: unexpected argument \"%2\""),
                                       {"--free-ram", argv[i]})
                             .c_str());
            return 2;
        }
    }
    LinuxRun machine(LinuxRun::ServicesOnly);
    // Ctrl+C stops the touching; the blocks are still given back before the program ends.
    watchTerminationSignals();
    TerminalProgress report(stdout);
    ResultLines lines = recoverRam(report, deep);
    report.results(lines);
    if (!report.written())
        return 1;
    // Asked after the results are printed, so an interrupted run still shows them and then ends
    // with 1.
    return terminationRequested() ? 1 : 0;
}
