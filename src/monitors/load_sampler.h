#pragma once

// The sampling and smoothing of the update cycle, shared by the main window and the headless
// monitor. Loads are in the order CPU, RAM, page file, network, disk read, disk write, disk total.
constexpr int LoadCount = 7;

struct LoadSample {
    float values[LoadCount] = {}; // clamped to 0..100, not smoothed (what the graph sums add up)
    double networkBits = 0;       // received bits per second as sampled, before scaling
};

// Samples the seven loads, turns the network rate into a share of the connection speed (bits
// per second; 0 keeps the raw rate), clamps each value to 0..100 and smooths it into smoothed:
// 20 % of the new value and 80 % of the old.
LoadSample sampleLoads(double connectionSpeed, float smoothed[LoadCount]);

// A received bit rate as a share of the connection speed in percent; the raw rate when the
// speed is 0.
double networkShare(double bitsPerSecond, double speed);
// A sample clamped to 0..100; NaN counts as 0.
double clampLoad(double v);
