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
    // The kernel takes the live values at once; no restart is needed here.
    "The new settings are in effect now.",
    internetTweakLines,
    nullptr,
    internetValuesAlreadyBetter,
    // The kernel's network settings (sysctl), not a registry.
    "Updating Network Settings",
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
    browserUnavailable,
    nullptr,
    "Updating Firefox Settings",
};

const char* const RightsNeededLine = "Administrator rights are needed to change these settings.";
const char* const ChooseConnectionLine = "Choose your connection type on the Internet page first.";

bool optimizerIsOptimized(const OptimizerDescriptor& d, const std::string& appDir) {
    return fileExists(appDir + d.markerFile);
}

std::string optimizerTitle(const OptimizerDescriptor& d, const std::string& appDir) {
    return std::string(optimizerIsOptimized(d, appDir) ? "Restoring" : "Optimizing") + d.area;
}

std::string optimizerCaption(const OptimizerDescriptor& d, bool optimized) {
    return optimized ? d.restoreCaption : d.optimizeCaption;
}

namespace {

// The value's own name in a tweak line's name: what follows its last backslash.
std::string valueNameOf(const std::string& name) {
    return name.substr(name.rfind('\\') + 1);
}

// Why a run that changed the system's values anyway could not switch the state.
std::string failureOf(const TweakRun& run, bool restore) {
    if (run.needsRights())
        return RightsNeededLine;
    if (!run.refused.empty()) {
        if (!platform().processes->RunsAsAdministrator())
            return RightsNeededLine;
        std::string value = valueNameOf(run.refused);
        return restore ? "The system refused to put back " + value + "; the next restore tries again."
                       : "The system refused to change " + value + ", so no setting was changed.";
    }
    return run.waitReason;
}

} // namespace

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
    // The lists depend on the connection; without one an optimisation would change nothing and
    // still claim success.
    const bool typeChosen = in.connectionType >= ConModem && in.connectionType <= ConLanFiber;
    if (!restore && !typeChosen)
        return {{ChooseConnectionLine, 2}};
    const std::vector<std::string> tweaks = d.tweakLines(in.osName, in.connectionType, restore);
    // Read before the tweaks change anything: what was already better stays as it was.
    std::vector<std::string> kept;
    if (!restore && d.alreadyBetter)
        kept = d.alreadyBetter(in.osName, in.connectionType);
    if (!restore && !tweaks.empty() && d.unavailable)
        if (std::string why = d.unavailable(in.osName); !why.empty())
            return {{why, 2}};

    report.beginStep(mode + " Settings");
    for (int i = 0; i < 50; ++i) {
        if (report.cancelled())
            break; // ends the animation only; the settings are still changed
        clock.Sleep(20);
        report.progress(mode + " Settings " + std::to_string(2 * i + 2) + "%");
        report.letMessagesRun();
    }
    report.stepDone();

    report.beginStep(d.updateStep);
    report.letMessagesRun();
    clock.Sleep(500);
    TweakRun run = ApplyRegistryTweaks(tweaks, restore, in.appDir + "reg_old.dat");
    if (std::string failure = failureOf(run, restore); !failure.empty()) {
        // The state stays, so the button and the next run still fit the system.
        report.stepDone();
        return {{failure, 2}};
    }
    if (restore)
        std::remove(marker.c_str());
    else
        writeFileAtomically(marker, "");
    optimized = !restore;
    report.stepDone();

    ResultLines lines;
    lines.push_back({restore ? std::string(d.restoredLine) : d.resultLine + in.connectionText, 3});
    for (const std::string& k : kept)
        lines.push_back({k, 3});
    lines.push_back({d.closingLine, 2});
    return lines;
}
