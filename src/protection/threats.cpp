#include "protection/threats.h"

#include "metrics/remedy_counters.h"
#include "platform/platform.h"
#include "probe/pcmd.h"
#include "probe/psys_probe.h"
#include "protection/guard.h"
#include "protection/pdesc.h"
#include "run/run_context.h"
#include "text/text_values.h"
#include "text/translated_text.h"

namespace {

// Whether the probe's last update still sees the very process running.
bool stillRunning(const PSysProbe& probe, int32_t id, double startSecsSinceBoot) {
    if (!probe.root)
        return false;
    for (const auto& child : probe.root->children)
        if (child->type == P_PROCESS && child->id == id && child->state != P_GONE &&
            static_cast<const PProcess&>(*child).startSecsSinceBoot == startSecsSinceBoot)
            return true;
    return false;
}

} // namespace

std::vector<SecurityThreat> findSecurityThreats(PSysProbe& probe) {
    std::vector<SecurityThreat> found;
    if (!probe.getRoot())
        return found;
    for (const auto& child : probe.getRoot()->children) {
        // A process the last update found gone keeps its node for one update: its id may
        // already belong to another program.
        if (child->type != P_PROCESS || child->state == P_GONE)
            continue;
        const auto& p = static_cast<const PProcess&>(*child);
        if (GetProcessKeywords(p.path).find("Security") == std::string::npos)
            continue;
        // A wrong record of the desktop's own tasks is no threat to tell the person about.
        if (p.id <= 0 || run().SystemTasks.find("," + lowerCase(getfile(p.path)) + ",") != std::string::npos)
            continue;
        found.push_back({p.id, p.path, p.startSecsSinceBoot, leftAloneByProtection(probe, p.id, p.path)});
    }
    return found;
}

bool ReportedThreats::firstReport(const SecurityThreat& threat) {
    return seen_.insert({threat.id, threat.startSecsSinceBoot}).second;
}

void ReportedThreats::forgetGone(const PSysProbe& probe) {
    std::erase_if(seen_, [&probe](const auto& who) { return !stillRunning(probe, who.first, who.second); });
}

ResultLines removeSecurityThreat(ProgressReport& report, const SecurityThreat& threat, PSysProbe& probe,
                                 RemedyCounters& counters) {
    Clock& clock = *platform().clock;
    report.status();
    report.beginStep(
        withArgument(translatedText("Operations", "%1 Detected"), GetProcessFileName(threat.path)));
    report.stepDone();
    report.beginStep(translatedText("Operations", "Removing Security Threat"));
    const bool stopped =
        !threat.leftAlone && PActionOnProcess("stop", {threat.id, threat.startSecsSinceBoot}, "");
    if (stopped)
        ++counters.threatsStopped;
    probe.update();
    clock.Sleep(300);
    probe.update();
    clock.Sleep(300);
    probe.update();
    report.stepDone();
    if (stopped)
        return {{translatedText("Operations", "Security Threat Removed"), 3}};
    const char* reason =
        threat.leftAlone
            ? VT_TRANSLATE_NOOP("Operations", "The Session or the System Depends on this Program")
        : stillRunning(probe, threat.id, threat.startSecsSinceBoot)
            ? VT_TRANSLATE_NOOP("Operations", "Not Allowed to End this Program")
            : VT_TRANSLATE_NOOP("Operations", "The Program Ended before it could be Stopped");
    return {{translatedText("Operations", "Security Threat could not be Removed"), 2},
            {translatedText("Operations", reason), 2}};
}
