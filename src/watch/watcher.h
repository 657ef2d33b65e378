#pragma once
// The watcher: what the program does by itself, without any window. It owns the system probe,
// the priority rules, the spyware and threat passes, the pop-up blocker, the record of tasks
// started after the program and the remedies' counters; a window shows what it reports and
// forwards the user's clicks.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cycle/update_cycle.h"
#include "metrics/remedy_counters.h"
#include "optimizers/crash_recovery.h"
#include "probe/psys_probe.h"
#include "protection/popups.h"
#include "protection/spyware.h"
#include "protection/threats.h"
#include "watch/threat_view.h"

// The tasks started after the program, newest last, as crash recovery offers them; and the
// processes the program found at its start, which never count as new.
struct NewTaskRecord {
    std::vector<std::string> NewTaskNames;
    std::vector<int32_t> NewTaskIds;
    std::vector<double> NewTaskStarts; // their start times, with the ids what names each process
    std::map<int32_t, bool> KnownProcesses;
};

class Watcher {
public:
    // The probe on the installed platform; the user's lists are read from the run's folders.
    Watcher();
    // What it hid is given back by the window that goes first (see showHiddenWindows and
    // closePopupBlocker): the watcher may outlive the machine's services.
    ~Watcher();
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    PSysProbe& probe() { return *probe_; }
    RemedyCounters& counters() { return counters_; }
    NewTaskRecord& newTasks() { return newTasks_; }

    // Brings the probe up to date; the processes running now are never taken for tasks started
    // after the program.
    void markRunningKnown();

    // The process priority rules on the rule flags of the previous cycle, the choices now and the
    // smoothed CPU load; they record the tasks started since, for crash recovery.
    void runPriorityRules(const CycleChoices& choices, float cpuLoad, uint32_t ruleFlags);
    // Shows again every window the low-priority rule hid.
    void showHiddenWindows();
    // The windows the low-priority rule hid, and the program they were hidden for.
    const std::vector<unsigned long>& hiddenWindows() const { return hiddenWindows_; }
    const std::string& hiddenFor() const { return hiddenFor_; }

    // The programs the spyware pass stops (spwl.dat of the user's folder).
    SpywareStopList& spywareStopList() { return spywareStopList_; }
    std::string spywareStopListPath() const;
    // Reads the stop list of earlier runs. A file that cannot be read leaves the list empty
    // (false): the program starts all the same.
    bool loadSpywareStopList();
    // The Spywares page's buttons: the scan, which shows its findings through findings, and the
    // removal, which adds the findings' paths to the stop list, saves it and stops them.
    ResultLines scanForSpyware(ProgressReport& report, const SpywareFindings& findings);
    ResultLines removeSpyware(ProgressReport& report, const std::vector<std::string>& findings);
    // Brings the probe up to date for the stop list and the threat pass when something is to
    // watch and the rules did not update it in this cycle (they ran when the flags the previous
    // call was given were set); ruleFlagsNow are this cycle's.
    void refreshProbeForPasses(uint32_t ruleFlagsNow, bool watchingThreats);
    // Stops every process whose path is on the stop list.
    SpywareStops stopListedSpyware();

    // Crash recovery from the page's options in `in`, on the run's probe and the tasks started
    // after the program (which it consumes), counted with the other remedies.
    ResultLines recoverFromCrash(ProgressReport& report, CrashRecoveryInput in);

    // Stops each security threat the probe sees and has the view log it, once for the life of
    // its process. A pass started while one runs (a cycle nested in its waits) passes at once.
    void watchSecurityThreats(ThreatView& view);
    bool threatPassRunning() const { return threatPassRunning_; }
    const ReportedThreats& reportedThreats() const { return reportedThreats_; }

    // The pop-up blocker, in service while a window shows its log; it keeps the allowed list in
    // apops.dat of the user's folder. Closing it writes the list (once it has been read) and shows
    // again the pop-ups it hid and has not seen closed.
    PopupBlocker& openPopupBlocker();
    void closePopupBlocker();
    // The blocker, or null when none is in service.
    PopupBlocker* popupBlocker() { return popupBlocker_.get(); }
    // One examination while blocking is on; the pop-ups added to the blocked log.
    int blockPopups(bool allowSelected);

private:
    void forgetGoneProcesses();

    std::unique_ptr<PSysProbe> probe_;
    RemedyCounters counters_;
    NewTaskRecord newTasks_;
    std::vector<unsigned long> hiddenWindows_;
    std::string hiddenFor_;
    // The probe and its count of gone processes when the marks and records were last checked.
    std::optional<std::pair<uint64_t, uint64_t>> forgotAtGone_;
    SpywareStopList spywareStopList_;
    uint32_t ruleFlagsBefore_ = 0;
    bool threatPassRunning_ = false;
    ReportedThreats reportedThreats_;
    std::unique_ptr<PopupBlocker> popupBlocker_;
};
