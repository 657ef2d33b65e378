/*
 * Puts the program's changes back without a window: the optimizers first, then the autostart
 * entries, then the program's own log-on shortcut. restoreMain sets up the run and holds a named
 * mutex while runRestoreMode works. Single failures only turn the status to 1 and the work goes
 * on.
 */
#include "cli/restore_mode.h"

#include <memory>

#include "cli/linux_run.h"
#include "cli/optimize_mode.h"
#include "cli/terminal_args.h"
#include "optimizers/optimizer.h"
#include "platform/app_dir.h"
#include "platform/platform.h"
#include "platform/termination_signals.h"
#include "probe/pautostart.h"
#include "probe/pcmd.h"
#include "probe/psys_probe.h"
#include "run/run_context.h"
#include "startup/startup_loader.h"
#include "text/translated_text.h"
#include "watch/watcher.h"

std::vector<std::string> switchOnDisabledAutostarts(PSysProbe& probe) {
    probe.update();
    // Ids and commands are copied out first, so the walk over the children is finished before
    // PAction works on the same root.
    std::vector<std::pair<int32_t, std::string>> off;
    for (const auto& child : probe.getRoot()->children)
        if (child->type == P_AUTOSTART && !static_cast<const PAutostart&>(*child).enabled)
            off.push_back({child->id, static_cast<const PAutostart&>(*child).command});
    std::vector<std::string> stayed;
    for (const auto& [id, command] : off) {
        bool done = false;
        // An exception counts as "not switched on": the command joins the returned list and the
        // next entry still gets its turn.
        try {
            done = PAction(probe.getRoot(), "enable", id, "");
        } catch (const std::exception&) {
        }
        if (!done)
            stayed.push_back(command);
    }
    return stayed;
}

int runRestoreMode(const std::string& appDir, std::FILE* out, std::FILE* err) {
    int status = 0;
    const std::pair<const char*, const OptimizerDescriptor*> optimizers[] = {{"internet", &InternetOptimizer},
                                                                             {"browser", &BrowserOptimizer}};
    // runOptimizeMode optimizes or restores depending on the present state, so the
    // optimizerIsOptimized check must come first; without it an untouched optimizer would be
    // optimized here.
    for (const auto& [which, d] : optimizers)
        if (optimizerIsOptimized(*d, appDir) && runOptimizeMode(which, appDir, out, err) != 0)
            status = 1;
    if (!writeLine(out, translatedText("Operations", "Switching On Autostart Entries")))
        return 1;
    try {
        for (const std::string& command : switchOnDisabledAutostarts(run().watcher().probe())) {
            std::fprintf(err, "velocitrone: %s\n",
                         withArgument(translatedText("Terminal", "could not switch on %1"), command).c_str());
            status = 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(err, "velocitrone: %s\n", e.what());
        return 1;
    }
    // As the window's restore does: the desktop no longer starts the program at log-on.
    StartupLoader shortcuts;
    shortcuts.Reload();
    shortcuts.RemoveShortcut(OwnShortcutName);
    return status;
}

int restoreMain() {
    // Set up before anything else, as platform() and run() are used below until the mutex is
    // closed.
    LinuxRun machine(LinuxRun::ServicesAndRunContext);
    bool exists = false;
    Mutexes::Handle held = platform().mutexes->CreateMutexA(RestoreModeMutexName, exists);
    // Ctrl+C ends the optimizers' progress animation early; their settings are still put back.
    watchTerminationSignals();
    int status = runRestoreMode(run().AppDir, stdout, stderr);
    platform().mutexes->CloseHandle(held);
    return status;
}
