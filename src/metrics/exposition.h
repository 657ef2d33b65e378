#pragma once
// The program's loads and remedies in the Prometheus text exposition format (version 0.0.4):
// what a fleet's Prometheus scrapes from every machine, or node_exporter reads from a file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "monitors/load_sampler.h"
#include "platform/machine_counters.h"

// The content type of the format, as the endpoint serves it.
inline constexpr const char* MetricsContentType = "text/plain; version=0.0.4; charset=utf-8";

// How many of the busiest processes are named: the label set stays small and bounded.
constexpr size_t TopProcessCount = 5;

struct TopProcess {
    std::string name;    // executable name
    double cpuRatio = 0; // share of all processors over the last probe interval, 0..1
};

// The remedies' counters as read at one moment.
struct RemedyCounts {
    uint64_t ramRecoveries = 0;
    uint64_t ramRecoveredBytes = 0;
    uint64_t crashRecoveries = 0;
    uint64_t crashStopped = 0;
    uint64_t rulePriorityChanges = 0;
    uint64_t spywareStopped = 0;
    uint64_t threatsStopped = 0;
    uint64_t popupsBlocked = 0;
};

// One cycle's figures, as the cycle publishes them.
struct MetricsSnapshot {
    Loads loads;                                                   // smoothed, in percent
    uint64_t memoryTotal = 0, memoryAvailable = 0;                 // physical memory, bytes
    uint64_t pageFileTotal = 0, pageFileAvailable = 0;             // RAM and swap together, bytes
    double diskReadPeak = 0, diskWritePeak = 0, diskTotalPeak = 0; // bytes per second
    double connectionBitsPerSecond = 0; // what the network load is a share of; 0 when none is set
    // Whether each disk load (read, write, total) is exported: only once its peak says what the
    // disk can do, so a fresh start does not report a full disk.
    bool diskLoadShown[3] = {true, true, true};
    MachineCounters machine;    // the machine's own counters since it started
    double updateTimestamp = 0; // when the snapshot was taken, seconds since 1970 (UTC)
    // The processes the probe sees; absent where no probe ran.
    std::optional<int64_t> processCount;
    std::vector<TopProcess> topProcesses; // busiest first, at most TopProcessCount
    // Absent where the remedies do not run (the headless exporter): no zero that would lie.
    std::optional<RemedyCounts> remedies;
    std::string version;
    double ownCpuSeconds = 0;
    uint64_t ownResidentBytes = 0;
};

// The whole exposition, ending with a line end.
std::string formatMetrics(const MetricsSnapshot& s);

// A label value written between double quotes: backslash, double quote and line end escaped;
// bytes that are not UTF-8 become U+FFFD, as Prometheus accepts only UTF-8.
std::string escapeLabelValue(std::string_view value);
// A sample value: the shortest text that reads back as the same double; NaN and the infinities
// as Prometheus spells them.
std::string sampleValue(double v);
