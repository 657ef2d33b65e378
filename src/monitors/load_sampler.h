#pragma once

#include "monitors/disk_info.h"
#include "monitors/net_info.h"
#include "monitors/sys_info.h"
#include "platform/memory.h"

// The sampling and smoothing of the update cycle, shared by the main window and the headless
// monitor.

// The seven loads in percent. The members' order is the order of every list of loads the
// program prints or walks (`LoadFields`).
struct Loads {
    float cpu = 0;
    float ram = 0;
    float page = 0; // the page file: RAM and swap together
    float net = 0;
    float diskRead = 0;
    float diskWrite = 0;
    float diskTotal = 0;
};
constexpr int LoadCount = 7;
inline constexpr float Loads::* LoadFields[LoadCount] = {&Loads::cpu,      &Loads::ram,       &Loads::page,
                                                          &Loads::net,      &Loads::diskRead, &Loads::diskWrite,
                                                          &Loads::diskTotal};

struct LoadSample {
    Loads values;           // clamped to 0..100, not smoothed (what the graph sums add up)
    double networkBits = 0; // received bits per second as sampled, before scaling
    MemoryStatus memory;    // the RAM and page-file figures the two memory loads come from
};

// What one update cycle measured, taken once and read by everyone who shows it (the pages, the
// tray, the Overview, the metrics) instead of asking the system again.
struct CycleSample {
    bool taken = false; // no cycle has sampled yet
    LoadSample loads;
    Loads smoothed;
    // The disk peaks (bytes per second) in read, write, total order, after the typed maxima
    // raised them.
    std::array<double, 3> diskPeaks{1.0, 1.0, 1.0};
    double connectionSpeed = 0; // bits per second, 0 when none is set
};

// What the loads are measured with for one run: each sampler keeps its previous reading.
struct Samplers {
    CpuSampler cpu;
    DiskSamplers disks;
    NetworkSampler network;
};

// Samples the seven loads, turns the network rate into a share of the connection speed (bits
// per second; 0 keeps the raw rate), clamps each value to 0..100 and smooths it into smoothed:
// 20 % of the new value and 80 % of the old.
LoadSample sampleLoads(Samplers& samplers, double connectionSpeed, Loads& smoothed);

// A received bit rate as a share of the connection speed in percent; the raw rate when the
// speed is 0.
double networkShare(double bitsPerSecond, double speed);
// A sample clamped to 0..100; NaN counts as 0.
double clampLoad(double v);
