/*
 * Finds running processes marked as security threats and stops them one at a time. The search
 * reads the probe's tree as the last update left it and hands out copies of id and path, so the
 * updates made during a removal cannot change them. A removal sends the stop first and refreshes
 * the probe afterwards.
 */
#include "protection/threats.h"

#include "metrics/remedy_counters.h"
#include "platform/platform.h"
#include "probe/pcmd.h"
#include "probe/psys_probe.h"
#include "protection/guard.h"
#include "protection/pdesc.h"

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
        // The search is case-sensitive and also matches inside a longer word.
        if (GetProcessKeywords(p.path).find("Security") != std::string::npos && !leftAloneByProtection(p.id, p.path))
            found.push_back({p.id, p.path});
    }
    return found;
}

ResultLines removeSecurityThreat(ProgressReport& report, const SecurityThreat& threat) {
    Clock& clock = *platform().clock;
    report.status();
    report.beginStep(GetProcessFileName(threat.path) + " Detected");
    report.stepDone();
    report.beginStep("Removing Security Threat");
    const bool stopped = PAction("stop", threat.id, "");
    if (stopped)
        ++remedyCounters().threatsStopped;
    sysProbe->update();
    clock.Sleep(300);
    sysProbe->update();
    clock.Sleep(300);
    sysProbe->update();
    report.stepDone();
    // The outcome rests on what the stop returned; the updates do not alter it.
    if (stopped)
        return {{"Security Threat Removed", 3}};
    return {{"Security Threat could not be Removed", 2}};
}
