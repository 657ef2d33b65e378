/*
 * Runs one of two optimizers, for the internet settings or the browser, from a terminal.
 * optimizeMain checks the word and sets up the run context, then runOptimizeMode loads the saved
 * inputs, prints the title, runs the optimizer and judges success by whether the optimized state
 * changed.
 */
#include "cli/optimize_mode.h"

#include <memory>

#include "cli/linux_run.h"
#include "cli/terminal_args.h"
#include "cli/terminal_progress.h"
#include "monitors/os_name.h"
#include "optimizers/optimizer.h"
#include "optimizers/optimizer_inputs.h"
#include "platform/app_dir.h"
#include "platform/platform.h"
#include "platform/termination_signals.h"
#include "probe/psys_probe.h"
#include "run/run_context.h"
#include "settings/settings.h"
#include "text/translated_text.h"

namespace {

// The Internet page's connection fields as settings.dat keeps them; nothing chosen without it.
OptimizerInputs savedInputs(const std::string& appDir) {
    return optimizerInputs(Settings::load(settingsFileFor(appDir)), appDir, GetOsName());
}

} // namespace

int runOptimizeMode(const std::string& which, const std::string& appDir, std::FILE* out, std::FILE* err) {
    const OptimizerDescriptor* d = which == "internet"  ? &InternetOptimizer
                                   : which == "browser" ? &BrowserOptimizer
                                                        : nullptr;
    // Must stay ahead of any use of appDir, since optimizeMain passes an empty one for an unknown
    // word.
    if (!d) {
        std::fprintf(err, "velocitrone: %s\n",
                     translatedText("Terminal", "--optimize needs internet or browser").c_str());
        return 2;
    }
    TerminalProgress report(out);
    try {
        OptimizerInputs in = savedInputs(appDir);
        // The title is written before the run, so an output that cannot be written ends the mode
        // with nothing changed.
        if (!writeLine(out, translatedText("Operations", optimizerTitle(*d, appDir).c_str())))
            return 1;
        const bool before = optimizerIsOptimized(*d, appDir);
        // Starts equal to before and is passed to RunOptimizer, which is expected to flip it:
        // false to true, or true to false. An unchanged value therefore means failure.
        bool optimized = before;
        ResultLines lines = RunOptimizer(*d, in, report, optimized);
        report.results(lines);
        if (optimized == before)
            return 1; // the run could not do its work; its result line says why
    } catch (const std::exception& e) {
        std::fprintf(err, "velocitrone: %s\n", e.what());
        return 1;
    }
    // The run has done its work here; 1 says just that its report could not be printed.
    return report.written() ? 0 : 1;
}

int optimizeMain(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "velocitrone: %s\n",
                     translatedText("Terminal", "--optimize needs internet or browser").c_str());
        return 2;
    }
    std::string which = argv[2];
    // An unknown word gets its message and status 2 from runOptimizeMode without a run context
    // being started.
    if (which != "internet" && which != "browser")
        return runOptimizeMode(which, "", stdout, stderr);
    LinuxRun machine(LinuxRun::ServicesAndRunContext);
    // Ctrl+C ends the progress animation early; the settings are still changed whole.
    watchTerminationSignals();
    return runOptimizeMode(which, run().AppDir, stdout, stderr);
}
