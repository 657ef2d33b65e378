#pragma once

// Disk loads in percent of the highest rate seen so far.
double GetDiskReadLoad();
double GetDiskWriteLoad();
double GetDiskTotalLoad();
// Raise a peak (bytes per second) to at least rate; returns the peak after the call.
double RaiseDiskReadPeak(double rate);
double RaiseDiskWritePeak(double rate);
double RaiseDiskTotalPeak(double rate);
