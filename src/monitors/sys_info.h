#pragma once

// CPU load of the whole machine in percent, 0 to 100. Reads the counters at most once a second
// and returns the last load in between; the first call and the first reading give 0.
double GetCpuLoad();

// Forgets the sampler's state and the first-reading flag, as at program start (for tests and a
// fresh start).
// Takes a first counter reading now and lets the next GetCpuLoad measure at once, over the time
// since: for a terminal mode whose first line must already be a measurement.
void primeCpuLoad();
void resetCpuSampler();
