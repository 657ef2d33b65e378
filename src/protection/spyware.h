#pragma once
// The spyware scanner: running processes whose keywords contain "Spy" are findings; removing
// them puts their paths on the stop list, and every update stops each process whose path is on
// it, after restarts too.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "progress/progress_report.h"

// The stop list kept in spwl.dat: one executable path per line, in the order added, duplicates
// kept, nothing ever removed by the program.
class SpywareStopList {
public:
    // Reads the file's lines (ended by CR LF or LF; any bytes, NULs included, are kept). A
    // missing file gives an empty list; an unreadable one throws std::runtime_error.
    void load(const std::string& path);
    // Writes every line ended by CR LF, replacing the file in one step. Throws when it cannot.
    void save(const std::string& path) const;
    void add(const std::string& path);
    const std::vector<std::string>& lines() const { return lines_; }
    bool empty() const { return lines_.empty(); }
    // Whether path equals a listed line exactly; an empty path or line matches nothing.
    bool lists(const std::string& path) const;

private:
    std::vector<std::string> lines_;
    std::unordered_set<std::string> set_;
};

// What one pass over the stop list did: the processes it ended, and the listed ones it found
// running but could not end (the session or the system stands on them, or they are not this
// user's to end).
struct SpywareStops {
    std::vector<int32_t> stopped;
    std::vector<int32_t> notStopped;
};

// The update's step: each running process whose path the list holds is stopped, unless the
// session or the system stands on it. Every stop acts on the very process the probe saw.
SpywareStops StopListedSpyware(const SpywareStopList& list);

// What the scan tells its page: the list is emptied, a finding is added (the process's path).
struct SpywareFindings {
    std::function<void()> clear;
    // A running spyware's path and process id (two processes of one program are two rows).
    std::function<void(const std::string& path, int32_t id)> add;
    std::function<size_t()> count;
};

// The scan: three probe updates 200 ms apart, then each running process's keywords, with the
// progress in percent and a 50 ms pause after each; stops early when the report is cancelled.
// Results: "N Spywares Found".
ResultLines scanForSpyware(ProgressReport& report, const SpywareFindings& findings);

// The removal: each finding's path joins the list (with a 50 ms pause after each), the list is
// saved to listPath, and the listed processes running now are stopped. Results: "N Spywares
// Removed", N the processes really ended, and "Unable to Remove N Spywares" standing out for
// those still running.
ResultLines removeSpyware(ProgressReport& report, const std::vector<std::string>& findings,
                          SpywareStopList& list, const std::string& listPath);

// The file name a selected row stands for: its path's part after the last folder, in lower case.
std::string selectedProgramName(const std::string& path);
