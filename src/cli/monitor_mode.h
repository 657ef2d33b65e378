#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "monitors/load_sampler.h"

// The headless monitor for terminals and scripts: velocitrone --monitor [--interval MS] [--count N]
// samples and smooths the seven loads as the update cycle does and prints one line per cycle,
// with no window, no X display and no single-instance rule.
struct MonitorOptions {
    uint32_t intervalMs = 500;
    int64_t count = -1; // cycles to print; -1 runs until the process is ended
};

// The arguments after "--monitor". False, with a one-line message, when they do not read.
bool parseMonitorArgs(const std::vector<std::string>& args, MonitorOptions& options, std::string& error);

// The header line and the line of one cycle (without the line end).
std::string monitorHeader();
std::string monitorLine(uint32_t ms, const Loads& smoothed, double receivedBits, double readPeak,
                        double writePeak);

// Runs the cycles on the installed platform, printing to out and flushing every line; the exit
// status (1 when out cannot be written).
int runMonitor(const MonitorOptions& options, std::FILE* out);

// velocitrone --monitor ...: argv[1] is "--monitor". Installs the Linux platform and runs; exit
// status 2 for bad arguments.
int monitorMain(int argc, char** argv);
