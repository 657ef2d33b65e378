#include "cli/overview_mode.h"

#include "cli/linux_run.h"
#include "optimizers/optimizer.h"
#include "overview/system_overview.h"
#include "platform/files.h"
#include "run/run_context.h"
#include "settings/saved_settings.h"

namespace {

// The choices as the window would show them after reading settings.dat.
OverviewChoices savedChoices(const std::string& appDir) {
    SavedSettings saved = SavedSettings::load(settingsFileFor(appDir));
    OverviewChoices c;
    c.connectionType = saved.listIndex("con_type");
    c.connectionTypeText = saved.listItemText("con_type");
    c.connectionSpeed = saved.text("con_speed");
    c.connectionUnit = saved.listItemText("con_speed_unit");
    c.optTcpipCaption = optimizerCaption(InternetOptimizer, optimizerIsOptimized(InternetOptimizer, appDir));
    c.optHttpCaption = optimizerCaption(BrowserOptimizer, optimizerIsOptimized(BrowserOptimizer, appDir));
    c.alertPage = saved.flag("alert_page");
    c.freeRamAuto = saved.flag("free_ram_auto");
    c.quickKeys = saved.flag("quick_keys");
    c.detSec = saved.flag("det_sec");
    c.startupLogExists = fileExists(appDir + "startup_log.txt");
    return c;
}

} // namespace

int runOverviewMode(const std::string& appDir, std::FILE* out, std::FILE* err) {
    std::string text;
    try {
        OverviewChoices choices = savedChoices(appDir);
        Samplers samplers;
        text = overviewPlainText(composeSystemOverview(readOverviewFacts(samplers, CycleSample{}), choices));
    } catch (const std::exception& e) {
        std::fprintf(err, "velocitrone: %s\n", e.what());
        return 1;
    }
    if (std::fputs(text.c_str(), out) < 0 || std::fflush(out) != 0)
        return 1;
    return 0;
}

int overviewMain(int argc, char** argv) {
    (void)argv;
    if (argc != 2) {
        std::fprintf(stderr, "velocitrone: --overview takes no arguments\n");
        return 2;
    }
    LinuxRun machine(LinuxRun::ServicesAndRunContext);
    return runOverviewMode(run().AppDir, stdout, stderr);
}
