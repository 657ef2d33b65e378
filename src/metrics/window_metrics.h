#pragma once
// The window program's metrics endpoint: served on this machine's loopback while the option is
// on, fed by the window's own update cycle, with the remedies' counters.
#include <cstdint>
#include <memory>
#include <string>

#include "metrics/metrics_feed.h"

class MetricsServer;

class WindowMetrics {
public:
    // The probe is refreshed for the process figures at most this often when no pass of the
    // cycle did it, so the endpoint adds little to the program's idle cost.
    static constexpr uint32_t ProbeRefreshMs = 2000;

    WindowMetrics();
    ~WindowMetrics();
    WindowMetrics(const WindowMetrics&) = delete;
    WindowMetrics& operator=(const WindowMetrics&) = delete;

    // The option's state: starts, moves or stops the endpoint when it changed. The port text
    // as typed; an empty one is the default port. Returns the error of a start that failed (the
    // same choice is not tried again until it changes), else empty.
    std::string choose(bool serve, const std::string& portText);
    // After each cycle while serving: the snapshot of its figures is published.
    void cycleDone(const CycleSample& sample, PSysProbe* probe, const RemedyCounters* remedies);

    bool serving() const { return server_ != nullptr; }
    // Where it serves, or why the chosen endpoint could not start; empty while off.
    const std::string& status() const { return status_; }
    uint16_t port() const;
    const MetricsBoard& board() const { return board_; }

private:
    MetricsBoard board_;
    MetricsFeed feed_;
    std::unique_ptr<MetricsServer> server_;
    bool chosen_ = false;
    bool serve_ = false;
    std::string portText_;
    std::string status_;
};

// The port of the option's text: a whole number 1..65535 (0 also, where the system picks one);
// the default port for an empty text; -1 otherwise.
int32_t metricsPortOf(const std::string& text);
