/*
 * Ties the system probe, the remedy counters and the record of new tasks to the passes that work
 * on them. The spyware and recovery methods mostly pass these shared members to free functions,
 * while the threat pass loops here and leaves running each removal to the view. Passes read the
 * probe as last updated, so refreshProbeForPasses belongs before them in a cycle.
 */
#include "watch/watcher.h"

#include "run/run_context.h"

Watcher::Watcher() : probe_(std::make_unique<PSysProbe>()) {}

Watcher::~Watcher() = default;

void Watcher::markRunningKnown() {
    probe_->update();
    for (const auto& child : probe_->getRoot()->children)
        if (child->type == P_PROCESS)
            newTasks_.KnownProcesses[child->id] = true;
}

std::string Watcher::spywareStopListPath() const {
    return run().ConfigDir + "spwl.dat";
}

bool Watcher::loadSpywareStopList() {
    try {
        spywareStopList_.load(spywareStopListPath());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void Watcher::refreshProbeForPasses(uint32_t ruleFlagsNow, bool watchingThreats) {
    // Taken before the next line overwrites it. The member starts at 0, so the first call updates
    // the probe if there is anything to watch.
    const bool rulesRan = ruleFlagsBefore_ != 0;
    ruleFlagsBefore_ = ruleFlagsNow;
    if ((watchingThreats || !spywareStopList_.empty()) && !rulesRan)
        probe_->update();
}

ResultLines Watcher::scanForSpyware(ProgressReport& report, const SpywareFindings& findings) {
    // The leading :: is needed, since the member of the same name hides the free function.
    return ::scanForSpyware(report, findings, *probe_);
}

ResultLines Watcher::removeSpyware(ProgressReport& report, const std::vector<std::string>& findings) {
    return ::removeSpyware(report, findings, spywareStopList_, spywareStopListPath(), *probe_, counters_);
}

ResultLines Watcher::recoverFromCrash(ProgressReport& report, CrashRecoveryInput in) {
    in.systemTasks = run().SystemTasks;
    in.probe = probe_.get();
    in.counters = &counters_;
    // The three lists are handed over by address, so the recovery works on the watcher's own
    // record; an index means the same task in each.
    in.newTaskIds = &newTasks_.NewTaskIds;
    in.newTaskNames = &newTasks_.NewTaskNames;
    in.newTaskStarts = &newTasks_.NewTaskStarts;
    return ::recoverFromCrash(report, in);
}

SpywareStops Watcher::stopListedSpyware() {
    return StopListedSpyware(*probe_, spywareStopList_, counters_);
}

void Watcher::watchSecurityThreats(ThreatView& view) {
    if (threatPassRunning_ || !view.threatPassMayRun())
        return;
    threatPassRunning_ = true;
    // Clears the flag on every way out, exceptions included; left set, it would turn away all
    // later passes.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{threatPassRunning_};
    reportedThreats_.forgetGone(*probe_);
    for (const SecurityThreat& threat : findSecurityThreats(*probe_)) {
        // Asked again before each threat, because the program may begin to end during a removal.
        if (view.endingProgram())
            break;
        // One that could not be removed is still there at the next pass: told once is enough.
        if (!reportedThreats_.firstReport(threat))
            continue;
        const ResultLines results = view.removeThreat([this, &threat](ProgressReport& report) {
            return removeSecurityThreat(report, threat, *probe_, counters_);
        });
        view.threatLogged(threat, results);
    }
}

PopupBlocker& Watcher::openPopupBlocker() {
    // A blocker already in service is kept, so opening twice does not replace it.
    if (!popupBlocker_)
        popupBlocker_ = std::make_unique<PopupBlocker>(run().ConfigDir + "apops.dat");
    return *popupBlocker_;
}

void Watcher::closePopupBlocker() {
    popupBlocker_.reset();
}

int Watcher::blockPopups(bool allowSelected) {
    if (!popupBlocker_)
        return 0;
    const int count = popupBlocker_->BlockPopups(allowSelected);
    counters_.popupsBlocked += uint64_t(count);
    return count;
}
