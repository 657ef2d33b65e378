#include "monitors/disk_info.h"

// Not measured yet: the counter-based samplers replace the loads.
namespace {
double readPeak = 0, writePeak = 0, totalPeak = 0;
double raise(double& peak, double rate) {
    if (rate > peak)
        peak = rate;
    return peak;
}
} // namespace

double GetDiskReadLoad() { return 0.0; }
double GetDiskWriteLoad() { return 0.0; }
double GetDiskTotalLoad() { return 0.0; }
double RaiseDiskReadPeak(double rate) { return raise(readPeak, rate); }
double RaiseDiskWritePeak(double rate) { return raise(writePeak, rate); }
double RaiseDiskTotalPeak(double rate) { return raise(totalPeak, rate); }
