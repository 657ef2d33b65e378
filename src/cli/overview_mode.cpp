/*
 * Prints the system overview as plain text. overviewMain turns away extra arguments, sets up the
 * LinuxRun and passes the run's AppDir to runOverviewMode, which loads the saved choices, reads
 * the facts and composes the whole text before writing any of it.
 */
#include "cli/overview_mode.h"

#include "cli/linux_run.h"
#include "optimizers/optimizer.h"
#include "overview/overview_choices.h"
#include "overview/system_overview.h"
#include "platform/files.h"
#include "run/run_context.h"
#include "settings/settings.h"
#include "text/translated_text.h"

namespace {

// The choices as the window would show them after reading settings.dat.
OverviewChoices savedChoices(const std::string& appDir) {
    return overviewChoices(Settings::load(settingsFileFor(appDir)), appDir);
}

} // namespace

int runOverviewMode(const std::string& appDir, std::FILE* out, std::FILE* err) {
    std::string text;
    try {
        OverviewChoices choices = savedChoices(appDir);
        Samplers samplers;
        // Composed in full inside the try block, so an exception leaves out untouched and only err
        // gets a line.
        text = overviewPlainText(composeSystemOverview(readOverviewFacts(samplers, CycleSample{}), choices));
    } catch (const std::exception& e) {
        std::fprintf(err, "velocitrone: %s\n", e.what());
        return 1;
    }
    // The flush makes a closed or full output count here; buffered text could otherwise fail after
    // the status was chosen.
    if (std::fputs(text.c_str(), out) < 0 || std::fflush(out) != 0)
        return 1;
    return 0;
}

int overviewMain(int argc, char** argv) {
    (void)argv;
    if (argc != 2) {
        std::fprintf(stderr, "velocitrone: %s\n",
                     translatedText("Terminal", "--overview takes no arguments").c_str());
        return 2;
    }
    LinuxRun machine(LinuxRun::ServicesAndRunContext);
    return runOverviewMode(run().AppDir, stdout, stderr);
}
