#include "optimizers/crash_recovery.h"

#include "metrics/remedy_counters.h"
#include "monitors/mem_info.h"
#include "platform/desktop_shell.h"
#include "platform/platform.h"
#include "probe/pcmd.h"
#include "probe/psys_probe.h"
#include "text/text_values.h"
#include "text/translated_text.h"

namespace {

struct Candidate {
    ProcessIdentity who;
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
            // A process the last update found gone keeps its node for one update only.
            out.push_back(
                {p.state == P_GONE ? ProcessIdentity{} : p.identity(), p.path, p.cpuUsage, p.memUsage});
        } else {
            out.push_back({{}, "", -1, -1});
        }
    return out;
}

bool leftAlone(const CrashRecoveryInput& in, int32_t id, const std::string& path) {
    // The commas around the name allow whole entries only, so "host.exe" does not match
    // ",svchost.exe,". The list must be in lower case with a comma at both ends.
    return path == in.ownName || in.systemTasks.find("," + lowerCase(path) + ",") != std::string::npos ||
           sysProbe->isSessionProtected(id);
}

// The running node of the very process who names, or null.
const PProcess* runningProcess(const ProcessIdentity& who) {
    for (const auto& child : sysProbe->getRoot()->children)
        if (child->type == P_PROCESS && child->id == who.pid && child->state != P_GONE) {
            const auto& p = static_cast<const PProcess&>(*child);
            if (p.startSecsSinceBoot == who.startSecsSinceBoot)
                return &p;
        }
    return nullptr;
}

using Named = std::vector<std::pair<std::string, int32_t>>;

// Programs by name and id under a heading word (the first 20, then how many more), so the person
// knows what went and what is still there.
void listPrograms(ResultLines& lines, const Named& programs, const char* line, int font) {
    const size_t shown = 20;
    const std::string each = translatedText("Operations", line);
    for (size_t i = 0; i < programs.size() && i < shown; ++i)
        lines.push_back({withArguments(each, {programs[i].first, std::to_string(programs[i].second)}), font});
    if (programs.size() > shown)
        lines.push_back(
            {translatedText("Operations", "and %n more", nullptr, int(programs.size() - shown)), font});
}

// What a shell restart that did not happen tells the person; empty when it happened.
std::string shellNotRestarted(ShellRestart outcome) {
    switch (outcome) {
    case ShellRestart::Restarted:
        return "";
    case ShellRestart::NoShellFound:
        return translatedText("Operations", "No Desktop Shell Found to Restart");
    case ShellRestart::WouldEndSession:
        return translatedText("Operations", "Desktop Shell not Restarted: it would End the Session");
    case ShellRestart::StartFailed:
        break;
    }
    return translatedText("Operations", "Unable to Restart the Desktop Shell");
}

// A step's line with its "%1" replaced by how far it has got.
std::string percentText(const std::string& step, size_t done, size_t of) {
    return withArgument(step, std::to_string(of ? (done * 100) / of : 100));
}

} // namespace

ResultLines recoverFromCrash(ProgressReport& report, CrashRecoveryInput& in) {
    Clock& clock = *platform().clock;
    Named stopped, notStopped;
    // A stop that failed on a process still running (not this user's to end): named as such.
    auto stop = [&](const ProcessIdentity& who, const std::string& name) {
        if (PActionOnProcess("stop", who, "")) {
            stopped.push_back({name, who.pid});
            ++remedyCounters().crashStopped;
        } else if (runningProcess(who)) {
            notStopped.push_back({name, who.pid});
        }
    };
    std::string shellLine;
    ++remedyCounters().crashRecoveries;
    report.status();
    if (in.terminateSuspicious) {
        // A process's first sample only sets its baseline: three updates give every process a
        // measured CPU use.
        report.beginStep(translatedText("Operations", "Gathering Information"));
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                clock.Sleep(200);
            sysProbe->update();
        }
        report.stepDone();

        report.beginStep(translatedText("Operations", "Terminating Suspicious Processes"));
        const std::string terminating = translatedText("Operations", "Terminating Suspicious Processes %1%");
        const double memoryLimit = 0.8 * GetTotalPhys();
        const std::vector<Candidate> all = processesNow();
        for (size_t i = 0; i < all.size() && !report.cancelled(); ++i) {
            const Candidate& p = all[i];
            if (p.who.pid > 0 && !leftAlone(in, p.who.pid, p.path)) {
                PActionOnProcess("priority", p.who, "normal");
                if (p.cpuUsage > 50 || double(p.memUsage) > memoryLimit)
                    stop(p.who, p.path);
            }
            report.progress(percentText(terminating, i + 1, all.size()));
            report.letMessagesRun();
            clock.Sleep(50);
        }
        report.stepDone();

        report.beginStep(translatedText("Operations", "Recovering CPU Resources"));
        const std::string recovering = translatedText("Operations", "Recovering CPU Resources %1%");
        clock.Sleep(500);
        auto& ids = *in.newTaskIds;
        auto& names = *in.newTaskNames;
        std::vector<double> noStarts;
        auto& starts = in.newTaskStarts ? *in.newTaskStarts : noStarts;
        const size_t n = ids.size();
        for (size_t k = 0; (in.cpuLoad() > 80 || in.memoryLoad() > 80) && !report.cancelled() &&
                           !ids.empty() && !names.empty() && !starts.empty();
             ++k) {
            const ProcessIdentity who{ids.back(), starts.back()};
            const std::string name = names.back();
            ids.pop_back();
            names.pop_back();
            starts.pop_back();
            // The process may have gone, its id perhaps taken by another program.
            const PProcess* node = runningProcess(who);
            if (node && node->path == name && !leftAlone(in, who.pid, name)) {
                stop(who, name);
                clock.Sleep(500);
            }
            report.progress(percentText(recovering, k + 1, n));
            report.letMessagesRun();
        }
        report.stepDone();
    }

    if (in.restartShell && !report.cancelled()) {
        if (in.showTray)
            in.showTray(false);
        report.beginStep(translatedText("Operations", "Restarting System Shell"));
        report.letMessagesRun();
        sysProbe->update();
        shellLine = shellNotRestarted(platform().desktopShell->RestartShell());
        if (shellLine.empty())
            clock.Sleep(1000);
        if (in.showTray)
            in.showTray(true);
        // A restart that did not happen is not a step done: its line stays in its place and the
        // results say why.
        if (shellLine.empty())
            report.stepDone();
    }
    ResultLines lines;
    listPrograms(lines, stopped, VT_TRANSLATE_NOOP("Operations", "Stopped %1 (%2)"), 4);
    listPrograms(lines, notStopped, VT_TRANSLATE_NOOP("Operations", "Unable to Stop %1 (%2)"), 2);
    if (!shellLine.empty())
        lines.push_back({shellLine, 2});
    lines.push_back({translatedText("Operations", "Crash Recovery Completed"), 3});
    return lines;
}
