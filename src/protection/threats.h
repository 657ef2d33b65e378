#pragma once
// The security-threat watcher: running processes whose keywords contain "Security" are stopped
// as soon as an update sees them, and each is reported and logged once.
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "progress/progress_report.h"

struct SecurityThreat {
    int32_t id = 0;
    std::string path;              // as the probe reports it
    double startSecsSinceBoot = 0; // with the id, the very process the probe saw
    // The session or the system stands on it (PID 1, the program's ancestors, as administrator
    // the system's accounts and services): reported as not removed, never stopped.
    bool leftAlone = false;
};

// The running processes the records mark as threats, in the probe's order. The desktop's own
// tasks and the program itself are never among them; processes the session or the system stands
// on are, marked leftAlone.
std::vector<SecurityThreat> findSecurityThreats();

// The threats already reported, by process identity: a threat is reported once for the life of
// its process, and again only when it runs as a new process.
class ReportedThreats {
public:
    // True the first time a process is offered, false after.
    bool firstReport(const SecurityThreat& threat);
    // Forgets the processes the probe no longer sees running, so the memory stays small.
    void forgetGone();
    size_t size() const { return seen_.size(); }

private:
    std::set<std::pair<int32_t, double>> seen_;
};

// One threat's removal as the dialog reports it: "NAME Detected", "Removing Security Threat"
// (the stop, then three probe updates 300 ms apart), and "Security Threat Removed", or
// "Security Threat could not be Removed" standing out when it was not stopped, followed by the
// reason, standing out too.
ResultLines removeSecurityThreat(ProgressReport& report, const SecurityThreat& threat);

// The most rows the threat log keeps; the oldest go first.
constexpr int ThreatLogRows = 300;
