#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/metrics_server.h"

// The headless exporter for a fleet's monitoring:
//   velocitrone --metrics [--listen ADDR:PORT] [--interval MS] [--token-file F] [--metrics-textfile PATH]
//   velocitrone --metrics-textfile PATH [--interval MS]
// runs the samplers and the probe at the given cycle, with no window, no X display and no
// single-instance rule, and serves the figures at GET /metrics, writes them to PATH after every
// cycle, or both. It runs no remedy, so it exports no remedy counters.
struct MetricsOptions {
    bool serve = true;
    MetricsEndpoint endpoint;
    uint32_t intervalMs = 500;
    std::string tokenFile;
    std::string textfile;
};

// The arguments after the mode's word (mode: "--metrics" or "--metrics-textfile", whose PATH
// comes first). False, with a one-line message, when they do not read.
bool parseMetricsArgs(const std::string& mode, const std::vector<std::string>& args, MetricsOptions& options,
                      std::string& error);

// Runs the exporter on the installed platform and run context until a termination signal;
// messages go to err. Exit status 2 when it cannot start (no token, listener or file), 1 when the
// file can no longer be written, 0 after a signal.
int runMetrics(const MetricsOptions& options, std::FILE* err);

// velocitrone --metrics ... and velocitrone --metrics-textfile ...: argv[1] is the mode's word.
int metricsMain(int argc, char** argv);
