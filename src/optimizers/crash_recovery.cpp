/*
 * Stops processes that load the machine heavily, restarts the shell if asked, and returns the list
 * of what was stopped. With terminateSuspicious set, it updates the probe, stops processes over
 * the CPU or memory limit, then works through the caller's new tasks until both loads are at most
 * 80. leftAlone is asked before each stop, and successful stops from both passes go into one list
 * for resultLines. Cancelling is checked between items and before the shell restart, so programs
 * already stopped are still reported.
 */
#include "optimizers/crash_recovery.h"

#include "metrics/remedy_counters.h"
#include "monitors/mem_info.h"
#include "platform/platform.h"
#include "probe/pcmd.h"
#include "probe/psys_probe.h"
#include "text/text_values.h"

namespace {

struct Candidate {
    int32_t id;
    std::string path;
    float cpuUsage;
    int64_t memUsage;
};

// The processes as the last probe update saw them. Copied, because letting messages run
// between the processes may let something else update the probe's tree.
std::vector<Candidate> processesNow() {
    std::vector<Candidate> out;
    for (const auto& child : sysProbe->getRoot()->children)
        if (child->type == P_PROCESS) {
            const auto& p = static_cast<const PProcess&>(*child);
            out.push_back({p.id, p.path, p.cpuUsage, p.memUsage});
        } else {
            // Other nodes keep a place with id 0: the stopping loop skips them, but they count
            // towards its progress.
            out.push_back({0, "", -1, -1});
        }
    return out;
}

bool leftAlone(const CrashRecoveryInput& in, int32_t id, const std::string& path) {
    // The commas around the name allow whole entries only, so "host.exe" does not match
    // ",svchost.exe,". The list must be in lower case with a comma at both ends.
    return path == in.ownName || in.systemTasks.find("," + lowerCase(path) + ",") != std::string::npos ||
           sysProbe->isSessionProtected(id);
}

// The result: each program stopped, by name and id (the first 20, then how many more), so the
// person knows what went, then the closing line.
ResultLines resultLines(const std::vector<std::pair<std::string, int32_t>>& stopped) {
    const size_t shown = 20;
    ResultLines lines;
    for (size_t i = 0; i < stopped.size() && i < shown; ++i)
        lines.push_back({"Stopped " + stopped[i].first + " (" + std::to_string(stopped[i].second) + ")", 4});
    // With 23 stopped, 20 are named and this line says "and 3 more".
    if (stopped.size() > shown)
        lines.push_back({"and " + std::to_string(stopped.size() - shown) + " more", 4});
    lines.push_back({"Crash Recovery Completed", 3});
    return lines;
}

std::string percentText(const std::string& step, size_t done, size_t of) {
    // An empty list counts as finished, which also avoids dividing by zero; 1 of 3 gives 33.
    return step + " " + std::to_string(of ? (done * 100) / of : 100) + "%";
}

} // namespace

ResultLines recoverFromCrash(ProgressReport& report, CrashRecoveryInput& in) {
    Clock& clock = *platform().clock;
    std::vector<std::pair<std::string, int32_t>> stopped;
    ++remedyCounters().crashRecoveries;
    report.status();
    if (in.terminateSuspicious) {
        // A process's first sample only sets its baseline: three updates give every process a
        // measured CPU use.
        report.beginStep("Gathering Information");
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                clock.Sleep(200);
            sysProbe->update();
        }
        report.stepDone();

        const std::string terminating = "Terminating Suspicious Processes";
        report.beginStep(terminating);
        const double memoryLimit = 0.8 * GetTotalPhys();
        const std::vector<Candidate> all = processesNow();
        for (size_t i = 0; i < all.size() && !report.cancelled(); ++i) {
            const Candidate& p = all[i];
            if (p.id > 0 && !leftAlone(in, p.id, p.path)) {
                // Priority goes back to normal for every process not left alone, even one that
                // then stays below the limits.
                PAction("priority", p.id, "normal");
                // The stop comes last in the condition, so it is tried only above a limit and
                // recorded only when it succeeds.
                if ((p.cpuUsage > 50 || double(p.memUsage) > memoryLimit) && PAction("stop", p.id, "")) {
                    stopped.push_back({p.path, p.id});
                    ++remedyCounters().crashStopped;
                }
            }
            report.progress(percentText(terminating, i + 1, all.size()));
            report.letMessagesRun();
            clock.Sleep(50);
        }
        report.stepDone();

        const std::string recovering = "Recovering CPU Resources";
        report.beginStep(recovering);
        clock.Sleep(500);
        auto& ids = *in.newTaskIds;
        auto& names = *in.newTaskNames;
        // Taken before the loop shortens the caller's list, so progress is measured against the
        // original length.
        const size_t n = ids.size();
        // Both loads are asked again before each task, so stopping ends as soon as neither is
        // above 80. The two lists run in parallel and are emptied from the back.
        for (size_t k = 0; (in.cpuLoad() > 80 || in.memoryLoad() > 80) && !report.cancelled() &&
                           !ids.empty() && !names.empty();
             ++k) {
            const int32_t id = ids.back();
            const std::string name = names.back();
            ids.pop_back();
            names.pop_back();
            // The id may have gone, or now belong to another program.
            PInfo* node = sysProbe->getRoot()->getChild(id);
            if (node && node->type == P_PROCESS && static_cast<PProcess*>(node)->path == name &&
                !leftAlone(in, id, name)) {
                if (PAction("stop", id, "")) {
                    stopped.push_back({name, id});
                    ++remedyCounters().crashStopped;
                }
                // Gives the loads time to react before they are measured again; skipped entries
                // need no wait.
                clock.Sleep(500);
            }
            report.progress(percentText(recovering, k + 1, n));
            report.letMessagesRun();
        }
        report.stepDone();
    }

    if (in.restartShell && !report.cancelled()) {
        // The callback is optional. The tray is hidden before the restart and shown again a second
        // after it.
        if (in.showTray)
            in.showTray(false);
        report.beginStep("Restarting System Shell");
        report.letMessagesRun();
        sysProbe->update();
        platform().desktopShell->RestartShell();
        clock.Sleep(1000);
        if (in.showTray)
            in.showTray(true);
        report.stepDone();
    }
    return resultLines(stopped);
}
