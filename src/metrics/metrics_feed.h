#pragma once
// How a cycle's figures reach the endpoint and the textfile: the cycle takes a snapshot and
// publishes it; the server's threads read the latest one and never wait on the cycle.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "metrics/exposition.h"
#include "monitors/load_sampler.h"

class PComputer;
class PSysProbe;
struct RemedyCounters;

// The latest published snapshot.
class MetricsBoard {
public:
    void publish(MetricsSnapshot snapshot);
    std::shared_ptr<const MetricsSnapshot> current() const;
    // The exposition of the latest snapshot; empty before the first.
    std::string text() const;

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const MetricsSnapshot> current_;
};

// The process figures of the probe's tree: how many processes it holds (gone ones aside) and
// the busiest, most first (equal shares by lower id), at most TopProcessCount.
void takeProcessFigures(const PComputer& root, MetricsSnapshot& s);

// The snapshot of one cycle from its sample (smoothed loads, connection speed, memory figures and
// disk peaks), the probe's tree (none: no process figures) and, where the remedies run in this
// program, their counters (none: no remedy figures).
MetricsSnapshot takeSnapshot(const CycleSample& sample, const PComputer* processes,
                             const RemedyCounters* remedies);

// The disk loads are measured against the highest rate seen, so the first readings of a run set
// the peak and read as a full disk. A disk load is exported once its peak is at least
// MeaningfulDiskPeak (slower than any disk of this century: below it the peak is only background
// writes) and either was given before the first cycle (a saved maximum) or the disk has been
// watched for DiskPeakSettleMs.
constexpr double MeaningfulDiskPeak = 16.0 * 1024 * 1024; // bytes per second
constexpr uint32_t DiskPeakSettleMs = 5 * 60 * 1000;
bool diskLoadMeaningful(double peak, bool peakGiven, uint32_t watchedMs);

// What a cycle does for the metrics: refreshes the probe when its figures are older than
// probeRefreshMs (the window's own passes update it often enough while they run), takes the
// snapshot and publishes it.
class MetricsFeed {
public:
    // givenPeaks: the disk peaks standing when the feed is made (read, write, total), which
    // count as given.
    MetricsFeed(MetricsBoard& board, bool withRemedies, uint32_t probeRefreshMs,
                const std::array<double, 3>& givenPeaks);
    // remedies: the run's counters, shown when the feed was made withRemedies.
    void cycleDone(const CycleSample& sample, PSysProbe* probe, const RemedyCounters* remedies);

private:
    MetricsBoard& board_;
    bool withRemedies_;
    uint32_t probeRefreshMs_;
    std::array<double, 3> givenPeaks_;
    bool started_ = false, settled_ = false;
    uint32_t startTick_ = 0;
};

// When the probe last sampled its processes, in days as the clock's Now gives them; 0 before.
double newestProcessSample(const PComputer& root);
