#include "optimizers/optimizer.h"

#include <cstdio>

#include "optimizers/registry_tweaks.h"
#include "optimizers/tweak_lists.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/platform.h"

const OptimizerDescriptor InternetOptimizer = {
    "inet_opt.dat",
    " Internet Settings",
    "Optimize Internet Settings",
    "Restore Internet Settings",
    "Your Internet Settings have been Optimized for: ",
    "Your Original Internet Settings have been Restored",
    "You must restart the computer to use the new settings!",
    internetTweakLines,
};

const OptimizerDescriptor BrowserOptimizer = {
    "http_opt.dat",
    " Browser Settings",
    "Optimize Browser Settings",
    "Restore Browser Settings",
    "Your Browser Settings have been Optimized for: ",
    "Your Original Browser Settings have been Restored",
    "You must restart your Browser to use the new settings!",
    browserTweakLines,
};

const char* const RightsNeededLine = "Administrator rights are needed to change these settings.";

bool optimizerIsOptimized(const OptimizerDescriptor& d, const std::string& appDir) {
    return fileExists(appDir + d.markerFile);
}

std::string optimizerTitle(const OptimizerDescriptor& d, const std::string& appDir) {
    return std::string(optimizerIsOptimized(d, appDir) ? "Restoring" : "Optimizing") + d.area;
}

std::string optimizerCaption(const OptimizerDescriptor& d, bool optimized) {
    return optimized ? d.restoreCaption : d.optimizeCaption;
}

ResultLines RunOptimizer(const OptimizerDescriptor& d, const OptimizerInputs& in, ProgressReport& report,
                         bool& optimized) {
    Clock& clock = *platform().clock;
    const std::string marker = in.appDir + d.markerFile;
    const bool restore = fileExists(marker);
    optimized = restore;
    const std::string mode = restore ? "Restoring" : "Optimizing";

    report.status();
    report.beginStep("Gathering Information");
    report.letMessagesRun();
    clock.Sleep(500);
    report.stepDone();

    report.beginStep(mode + " Settings");
    for (int i = 0; i < 50; ++i) {
        if (report.cancelled())
            break; // ends the animation only; the settings are still changed
        clock.Sleep(20);
        report.progress(mode + " Settings " + std::to_string(2 * i + 2) + "%");
        report.letMessagesRun();
    }
    report.stepDone();

    report.beginStep("Updating Registry Entries");
    report.letMessagesRun();
    clock.Sleep(500);
    TweakRun run = ApplyRegistryTweaks(d.tweakLines(in.osName, in.connectionType, restore), restore,
                                       in.appDir + "reg_old.dat");
    if (run.needsRights()) {
        // Nothing changed: the state stays, so the button and the next run still fit the system.
        report.stepDone();
        return {{RightsNeededLine, 2}};
    }
    if (restore)
        std::remove(marker.c_str());
    else
        writeFileAtomically(marker, "");
    optimized = !restore;
    report.stepDone();

    ResultLines lines;
    lines.push_back({restore ? std::string(d.restoredLine) : d.resultLine + in.connectionText, 3});
    lines.push_back({d.closingLine, 2});
    return lines;
}
