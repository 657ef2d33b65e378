/*
 * Builds a MetricsSnapshot after each update cycle and hands it to readers through MetricsBoard.
 * MetricsFeed::cycleDone refreshes the process probe if its figures are too old, lets takeSnapshot
 * gather the figures, decides which disk loads may be shown, and publishes last. The board's mutex
 * guards only the pointer to the current snapshot; a published snapshot is const, so readers
 * format it without holding the lock.
 */
#include "metrics/metrics_feed.h"

#include <algorithm>
#include <chrono>

#include "metrics/remedy_counters.h"
#include "platform/machine_counters.h"
#include "platform/own_usage.h"
#include "platform/platform.h"
#include "probe/psys_probe.h"

#ifndef VELOCITRONE_VERSION
#define VELOCITRONE_VERSION ""
#endif

void MetricsBoard::publish(MetricsSnapshot snapshot) {
    auto next = std::make_shared<const MetricsSnapshot>(std::move(snapshot));
    std::lock_guard<std::mutex> lock(mutex_);
    // After the swap next holds the old snapshot. It was declared before the lock and so is
    // destroyed after it, which keeps the freeing of an old snapshot outside the mutex.
    current_.swap(next);
}

std::shared_ptr<const MetricsSnapshot> MetricsBoard::current() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return current_;
}

// Gives an empty string until the first snapshot is published.
std::string MetricsBoard::text() const {
    auto s = current();
    return s ? formatMetrics(*s) : std::string();
}

// Gives 0 when the tree has no process, which cycleDone then sees as a very old sample.
double newestProcessSample(const PComputer& root) {
    double newest = 0;
    for (const auto& child : root.children)
        if (child->type == P_PROCESS)
            newest = std::max(newest, static_cast<const PProcess&>(*child).lastSampleTime);
    return newest;
}

void takeProcessFigures(const PComputer& root, MetricsSnapshot& s) {
    struct Busy {
        float cpu;
        int32_t id;
        const PProcess* p;
    };
    Busy top[TopProcessCount];
    size_t held = 0;
    int64_t count = 0;
    const auto before = [](const Busy& a, const Busy& b) {
        // Equal loads are ordered by id, so ties do not depend on the order of the children.
        return a.cpu > b.cpu || (a.cpu == b.cpu && a.id < b.id);
    };
    for (const auto& child : root.children) {
        // A process the last update found gone keeps its node for one more update.
        if (child->type != P_PROCESS || child->state == P_GONE)
            continue;
        // Counted before the load is looked at, so processes not yet measured are in the total
        // though they cannot be ranked.
        ++count;
        const auto& p = static_cast<const PProcess&>(*child);
        if (p.cpuUsage < 0)
            continue; // not measured yet
        const Busy b{p.cpuUsage, p.id, &p};
        if (held == TopProcessCount && !before(b, top[held - 1]))
            continue;
        // Kept in order by insertion: the fifth place drops out when a busier one comes.
        size_t k = held < TopProcessCount ? held++ : held - 1;
        // With 50, 30, 20, 10 and 5 held, a 25 starts in the last place: 10 and 20 move down, 5 is
        // lost, and 25 lands third.
        while (k > 0 && before(b, top[k - 1])) {
            top[k] = top[k - 1];
            --k;
        }
        top[k] = b;
    }
    s.processCount = count;
    s.topProcesses.clear();
    // The entries point into the tree, so it must not change before the names are copied here.
    // Percent becomes a ratio held within 0 to 1: 104 gives 1.
    for (size_t i = 0; i < held; ++i)
        s.topProcesses.push_back({getfile(top[i].p->path), std::clamp(double(top[i].cpu) / 100.0, 0.0, 1.0)});
}

MetricsSnapshot takeSnapshot(const CycleSample& sample, const PComputer* processes,
                             const RemedyCounters* remedies) {
    MetricsSnapshot s;
    s.loads = sample.smoothed;
    const MemoryStatus& m = sample.loads.memory;
    s.memoryTotal = m.totalPhys;
    s.memoryAvailable = m.availPhys;
    s.pageFileTotal = m.totalPageFile;
    s.pageFileAvailable = m.availPageFile;
    s.diskReadPeak = sample.diskPeaks[DiskReadKind];
    s.diskWritePeak = sample.diskPeaks[DiskWriteKind];
    s.diskTotalPeak = sample.diskPeaks[DiskTotalKind];
    s.connectionBitsPerSecond = sample.connectionSpeed;
    // Without a process tree processCount stays absent, and formatMetrics leaves out the process
    // metrics.
    if (processes)
        takeProcessFigures(*processes, s);
    if (remedies) {
        const RemedyCounters& c = *remedies;
        s.remedies =
            RemedyCounts{c.ramRecoveries,       c.ramRecoveredBytes, c.crashRecoveries, c.crashStopped,
                         c.rulePriorityChanges, c.spywareStopped,    c.threatsStopped,  c.popupsBlocked};
    }
    s.version = VELOCITRONE_VERSION;
    const OwnUsage own = ownProcessUsage();
    s.ownCpuSeconds = own.cpuSeconds;
    s.ownResidentBytes = own.residentBytes;
    s.machine = machineCounters();
    s.updateTimestamp =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    return s;
}

// A peak the user gave counts at once, while a measured one must first have been watched for
// DiskPeakSettleMs; either way a peak below MeaningfulDiskPeak is refused.
bool diskLoadMeaningful(double peak, bool peakGiven, uint32_t watchedMs) {
    return peak >= MeaningfulDiskPeak && (peakGiven || watchedMs >= DiskPeakSettleMs);
}

MetricsFeed::MetricsFeed(MetricsBoard& board, bool withRemedies, uint32_t probeRefreshMs,
                         const std::array<double, 3>& givenPeaks)
    : board_(board), withRemedies_(withRemedies), probeRefreshMs_(probeRefreshMs), givenPeaks_(givenPeaks) {}

void MetricsFeed::cycleDone(const CycleSample& sample, PSysProbe* probe, const RemedyCounters* remedies) {
    const uint32_t now = platform().clock->GetTickCount();
    if (!started_) {
        started_ = true;
        startTick_ = now;
    }
    if (probe) {
        // The clock counts in days, hence the factor 86400000 to milliseconds: an age of 0.00001
        // is 864 ms. A missing root counts as 1e9 days old, which forces an update.
        const double age =
            probe->getRoot() ? platform().clock->Now() - newestProcessSample(*probe->getRoot()) : 1e9;
        // A clock set back makes the age negative: the figures are taken afresh then too.
        if (!(age >= 0 && age * 86400000.0 < double(probeRefreshMs_)) || probeRefreshMs_ == 0)
            probe->update();
    }
    MetricsSnapshot s =
        takeSnapshot(sample, probe ? probe->getRoot() : nullptr, withRemedies_ ? remedies : nullptr);
    // Once settled, for good: the millisecond tick wraps after 49 days.
    if (now - startTick_ >= DiskPeakSettleMs)
        settled_ = true;
    // Unsigned subtraction gives the right span even when the tick wraps between the two readings.
    const uint32_t watched = settled_ ? DiskPeakSettleMs : now - startTick_;
    const double peaks[3] = {s.diskReadPeak, s.diskWritePeak, s.diskTotalPeak};
    for (int i = 0; i < 3; ++i)
        s.diskLoadShown[i] = diskLoadMeaningful(peaks[i], givenPeaks_[i] >= MeaningfulDiskPeak, watched);
    // Published only now because the flags above must be set first: readers may hold the snapshot
    // from here on.
    board_.publish(std::move(s));
}
