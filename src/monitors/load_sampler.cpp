/*
 * Gathers one cycle's loads and blends them into the running smoothed values. The caller owns both
 * the samplers and smoothed and must pass the same ones each cycle, since rates and smoothing
 * build on the previous round.
 */
#include "monitors/load_sampler.h"

#include "monitors/mem_info.h"
#include "platform/platform.h"

double networkShare(double bitsPerSecond, double speed) {
    return speed == 0 ? bitsPerSecond : bitsPerSecond / (speed * 0.01);
}

double clampLoad(double v) {
    // The negated test also catches NaN, which fails every comparison.
    if (!(v >= 0))
        return 0;
    return v > 100 ? 100 : v;
}

LoadSample sampleLoads(Samplers& samplers, double connectionSpeed, Loads& smoothed) {
    // Each sample is kept as a 32-bit float, as the cycle stores it.
    LoadSample s;
    Loads& v = s.values;
    v.cpu = float(samplers.cpu.load());
    s.memory = platform().memory->GlobalMemoryStatus();
    v.ram = float(memoryLoad(s.memory));
    v.page = float(pageFileLoad(s.memory));
    s.networkBits = samplers.network.rate();
    v.net = float(s.networkBits);
    const std::array<double, 3> disk = samplers.disks.loads();
    v.diskRead = float(disk[DiskReadKind]);
    v.diskWrite = float(disk[DiskWriteKind]);
    v.diskTotal = float(disk[DiskTotalKind]);
    v.net = float(networkShare(v.net, connectionSpeed));
    for (float Loads::* f : LoadFields) {
        v.*f = float(clampLoad(v.*f));
        // A jump from 0 to 100 shows as 20, then 36, then 48.8.
        smoothed.*f = float(0.2 * (v.*f) + 0.8 * (smoothed.*f));
    }
    return s;
}
