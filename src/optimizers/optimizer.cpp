#include "optimizers/optimizer.h"

#include <cstdio>

#include "optimizers/registry_tweaks.h"
#include "optimizers/tweak_lists.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "text/translated_text.h"

const OptimizerDescriptor InternetOptimizer = {
    "inet_opt.dat",
    " Internet Settings",
    VT_TRANSLATE_NOOP("Pages", "Optimize Internet Settings"),
    VT_TRANSLATE_NOOP("Pages", "Restore Internet Settings"),
    VT_TRANSLATE_NOOP("Operations", "Your Internet Settings have been Optimized for: %1"),
    VT_TRANSLATE_NOOP("Operations", "Your Original Internet Settings have been Restored"),
    // The kernel takes the live values at once; no restart is needed here.
    VT_TRANSLATE_NOOP("Operations", "The new settings are in effect now."),
    internetTweakLines,
    nullptr,
    internetValuesAlreadyBetter,
    // The kernel's network settings (sysctl), not a registry.
    VT_TRANSLATE_NOOP("Operations", "Updating Network Settings"),
};

const OptimizerDescriptor BrowserOptimizer = {
    "http_opt.dat",
    " Browser Settings",
    VT_TRANSLATE_NOOP("Pages", "Optimize Browser Settings"),
    VT_TRANSLATE_NOOP("Pages", "Restore Browser Settings"),
    VT_TRANSLATE_NOOP("Operations", "Your Browser Settings have been Optimized for: %1"),
    VT_TRANSLATE_NOOP("Operations", "Your Original Browser Settings have been Restored"),
    VT_TRANSLATE_NOOP("Operations", "You must restart your Browser to use the new settings!"),
    browserTweakLines,
    browserUnavailable,
    nullptr,
    VT_TRANSLATE_NOOP("Operations", "Updating Firefox Settings"),
};

const char* const RightsNeededLine =
    VT_TRANSLATE_NOOP("Operations", "Administrator rights are needed to change these settings.");
const char* const ChooseConnectionLine =
    VT_TRANSLATE_NOOP("Operations", "Choose your connection type on the Internet page first.");

namespace {

// The titles of the runs, whole for the translations; the progress window and the terminal
// show them in the user's language.
[[maybe_unused]] const char* const OptimizerTitles[] = {
    VT_TRANSLATE_NOOP("Operations", "Optimizing Internet Settings"),
    VT_TRANSLATE_NOOP("Operations", "Restoring Internet Settings"),
    VT_TRANSLATE_NOOP("Operations", "Optimizing Browser Settings"),
    VT_TRANSLATE_NOOP("Operations", "Restoring Browser Settings"),
};

} // namespace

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
    // Without a backslash rfind gives npos, and adding 1 wraps to 0, so the whole name is
    // returned.
    return name.substr(name.rfind('\\') + 1);
}

// Why a run that changed the system's values anyway could not switch the state.
std::string failureOf(const TweakRun& run, bool restore) {
    if (run.needsRights())
        return translatedText("Operations", RightsNeededLine);
    if (!run.refused.empty()) {
        if (!platform().processes->RunsAsAdministrator())
            return translatedText("Operations", RightsNeededLine);
        const std::string value = valueNameOf(run.refused);
        return withArgument(
            restore
                ? translatedText("Operations",
                                 "The system refused to put back %1; the next restore tries again.")
                : translatedText("Operations", "The system refused to change %1, so no setting was changed."),
            value);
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

    report.status();
    report.beginStep(translatedText("Operations", "Gathering Information"));
    report.letMessagesRun();
    clock.Sleep(500);
    report.stepDone();
    // The lists depend on the connection; without one an optimisation would change nothing and
    // still claim success.
    const bool typeChosen = in.connectionType >= ConModem && in.connectionType <= ConLanFiber;
    if (!restore && !typeChosen)
        return {{translatedText("Operations", ChooseConnectionLine), 2}};
    const std::vector<std::string> tweaks = d.tweakLines(in.osName, in.connectionType, restore);
    // Read before the tweaks change anything: what was already better stays as it was.
    std::vector<std::string> kept;
    if (!restore && d.alreadyBetter)
        kept = d.alreadyBetter(in.osName, in.connectionType);
    if (!restore && !tweaks.empty() && d.unavailable)
        if (std::string why = d.unavailable(in.osName); !why.empty())
            return {{why, 2}};

    report.beginStep(restore ? translatedText("Operations", "Restoring Settings")
                             : translatedText("Operations", "Optimizing Settings"));
    const std::string step = restore ? translatedText("Operations", "Restoring Settings %1%")
                                     : translatedText("Operations", "Optimizing Settings %1%");
    for (int i = 0; i < 50; ++i) {
        if (report.cancelled())
            break; // ends the animation only; the settings are still changed
        clock.Sleep(20);
        report.progress(withArgument(step, std::to_string(2 * i + 2)));
        report.letMessagesRun();
    }
    report.stepDone();

    report.beginStep(translatedText("Operations", d.updateStep));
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
    lines.push_back({restore ? translatedText("Operations", d.restoredLine)
                             : withArgument(translatedText("Operations", d.resultLine), in.connectionText),
                     3});
    for (const std::string& k : kept)
        lines.push_back({k, 3});
    lines.push_back({translatedText("Operations", d.closingLine), 2});
    return lines;
}
