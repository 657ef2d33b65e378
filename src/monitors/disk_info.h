#pragma once

// Disk loads in percent (0 to 100) of the highest rate seen so far. Each sampler reads the
// counters at most every 500 ms and returns its last load in between; the first call gives 0.
double GetDiskReadLoad();
double GetDiskWriteLoad();
double GetDiskTotalLoad();
// Raise a peak (bytes per second, 1.0 at start) to at least rate; returns the peak after the
// call. Peaks never fall during a run.
double RaiseDiskReadPeak(double rate);
double RaiseDiskWritePeak(double rate);
double RaiseDiskTotalPeak(double rate);

// Forgets the three samplers' state, their peaks and the first-reading flag, as at program
// start (for tests and a fresh start).
void resetDiskSamplers();
