#pragma once
// The security-threat watcher: running processes whose keywords contain "Security" are stopped
// as soon as an update sees them, and each removal is reported and logged.
#include <cstdint>
#include <string>
#include <vector>

#include "optimizers/progress_report.h"

struct SecurityThreat {
    int32_t id = 0;
    std::string path; // as the probe reports it
};

// The running processes the records mark as threats, in the probe's order; the session's and
// the system's own processes are never among them.
std::vector<SecurityThreat> findSecurityThreats();

// One threat's removal as the dialog reports it: "NAME Detected", "Removing Security Threat"
// (the stop, then three probe updates 300 ms apart), and "Security Threat Removed", or
// "Security Threat could not be Removed" standing out when the stop failed.
ResultLines removeSecurityThreat(ProgressReport& report, const SecurityThreat& threat);
