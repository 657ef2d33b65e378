/*
 * Takes one reading of each load, clamps it to 0..100 and blends it into the running averages the
 * caller keeps between cycles.
 */
#include "monitors/load_sampler.h"

#include "monitors/disk_info.h"
#include "monitors/mem_info.h"
#include "monitors/net_info.h"
#include "monitors/sys_info.h"

double networkShare(double bitsPerSecond, double speed) {
    // At a speed of 100,000,000, a rate of 2,000,000 is divided by 1,000,000 and gives 2 percent.
    return speed == 0 ? bitsPerSecond : bitsPerSecond / (speed * 0.01);
}

double clampLoad(double v) {
    // The negated test also catches NaN, which a plain v < 0 would let through.
    if (!(v >= 0))
        return 0;
    return v > 100 ? 100 : v;
}

LoadSample sampleLoads(double connectionSpeed, Loads& smoothed) {
    // Each sample is kept as a 32-bit float, as the cycle stores it.
    LoadSample s;
    Loads& v = s.values;
    v.cpu = float(GetCpuLoad());
    v.ram = float(GetMemoryLoad());
    v.page = float(GetPageFileLoad());
    s.networkBits = GetNetworkRate();
    v.net = float(s.networkBits);
    v.diskRead = float(GetDiskReadLoad());
    v.diskWrite = float(GetDiskWriteLoad());
    v.diskTotal = float(GetDiskTotalLoad());
    v.net = float(networkShare(v.net, connectionSpeed));
    for (float Loads::* f : LoadFields) {
        v.*f = float(clampLoad(v.*f));
        // An old average of 50 and a new value of 100 give 60.
        smoothed.*f = float(0.2 * (v.*f) + 0.8 * (smoothed.*f));
    }
    return s;
}
