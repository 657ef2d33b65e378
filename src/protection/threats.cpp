/*
 * Finds running processes whose keywords contain "Security", remembers which were reported and
 * stops one on request. A threat is known throughout by its process id together with its start
 * time, so a new process under a reused id is not taken for the old one. The finding and the
 * forgetting read the probe's tree as the last update left it, while the removal updates it
 * itself.
 */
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
bool stillRunning(int32_t id, double startSecsSinceBoot) {
    // Without a probe or a tree nothing counts as running, so forgetGone then empties its whole
    // memory.
    if (!sysProbe || !sysProbe->getRoot())
        return false;
    for (const auto& child : sysProbe->getRoot()->children)
        if (child->type == P_PROCESS && child->id == id && child->state != P_GONE &&
            static_cast<const PProcess&>(*child).startSecsSinceBoot == startSecsSinceBoot)
            return true;
    return false;
}

} // namespace

// SystemTasks has a comma on both sides of each name and the lower-cased file name is wrapped the
// same way, so "i3" matches ",i3," but "i3bar" does not.
std::vector<SecurityThreat> findSecurityThreats() {
    std::vector<SecurityThreat> found;
    if (!sysProbe || !sysProbe->getRoot())
        return found;
    for (const auto& child : sysProbe->getRoot()->children) {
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
        found.push_back({p.id, p.path, p.startSecsSinceBoot, leftAloneByProtection(p.id, p.path)});
    }
    return found;
}

bool ReportedThreats::firstReport(const SecurityThreat& threat) {
    // The insertion succeeds only for a pair not yet held, so asking also records the threat.
    return seen_.insert({threat.id, threat.startSecsSinceBoot}).second;
}

void ReportedThreats::forgetGone() {
    std::erase_if(seen_, [](const auto& who) { return !stillRunning(who.first, who.second); });
}

ResultLines removeSecurityThreat(ProgressReport& report, const SecurityThreat& threat) {
    Clock& clock = *platform().clock;
    report.status();
    report.beginStep(
        withArgument(translatedText("Operations", "%1 Detected"), GetProcessFileName(threat.path)));
    report.stepDone();
    report.beginStep(translatedText("Operations", "Removing Security Threat"));
    // A threat marked leftAlone never reaches the stop action; the mark was set when it was found
    // and is not worked out again here.
    const bool stopped =
        !threat.leftAlone && PActionOnProcess("stop", {threat.id, threat.startSecsSinceBoot}, "");
    if (stopped)
        ++remedyCounters().threatsStopped;
    // The updates do not alter the outcome held in stopped; they refresh the tree that
    // stillRunning reads below to choose the reason.
    sysProbe->update();
    clock.Sleep(300);
    sysProbe->update();
    clock.Sleep(300);
    sysProbe->update();
    report.stepDone();
    if (stopped)
        return {{translatedText("Operations", "Security Threat Removed"), 3}};
    // leftAlone is tested first because such a process normally still runs and would otherwise be
    // given the second reason.
    const char* reason =
        threat.leftAlone
            ? VT_TRANSLATE_NOOP("Operations", "The Session or the System Depends on this Program")
        : stillRunning(threat.id, threat.startSecsSinceBoot)
            ? VT_TRANSLATE_NOOP("Operations", "Not Allowed to End this Program")
            : VT_TRANSLATE_NOOP("Operations", "The Program Ended before it could be Stopped");
    return {{translatedText("Operations", "Security Threat could not be Removed"), 2},
            {translatedText("Operations", reason), 2}};
}
