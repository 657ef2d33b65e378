#include "monitors/load_sampler.h"

#include "monitors/disk_info.h"
#include "monitors/mem_info.h"
#include "monitors/net_info.h"
#include "monitors/sys_info.h"

double networkShare(double bitsPerSecond, double speed) {
    return speed == 0 ? bitsPerSecond : bitsPerSecond / (speed * 0.01);
}

double clampLoad(double v) {
    if (!(v >= 0))
        return 0;
    return v > 100 ? 100 : v;
}

LoadSample sampleLoads(double connectionSpeed, float smoothed[LoadCount]) {
    enum { Cpu, Ram, Page, Net, DiskRead, DiskWrite, DiskTotal };
    // Each sample is kept as a 32-bit float, as the cycle stores it.
    LoadSample s;
    float* v = s.values;
    v[Cpu] = float(GetCpuLoad());
    v[Ram] = float(GetMemoryLoad());
    v[Page] = float(GetPageFileLoad());
    s.networkBits = GetNetworkRate();
    v[Net] = float(s.networkBits);
    v[DiskRead] = float(GetDiskReadLoad());
    v[DiskWrite] = float(GetDiskWriteLoad());
    v[DiskTotal] = float(GetDiskTotalLoad());
    v[Net] = float(networkShare(v[Net], connectionSpeed));
    for (int i = 0; i < LoadCount; ++i) {
        v[i] = float(clampLoad(v[i]));
        smoothed[i] = float(0.2 * v[i] + 0.8 * smoothed[i]);
    }
    return s;
}
