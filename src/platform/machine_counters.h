#pragma once
// What the whole machine did since it started, as counters that only grow: what a fleet's
// Prometheus turns into rates itself. Each part is absent when the system does not tell it.
#include <array>
#include <cstdint>
#include <optional>

// The modes processor time is spent in, summed over all processors.
enum CpuMode { CpuUser, CpuNice, CpuSystem, CpuIdle, CpuIowait, CpuIrq, CpuSoftirq, CpuSteal, CpuModeCount };
inline constexpr const char* CpuModeNames[CpuModeCount] = {"user",   "nice", "system",  "idle",
                                                           "iowait", "irq",  "softirq", "steal"};

struct MachineCounters {
    std::optional<std::array<double, CpuModeCount>> cpuSeconds;
    // Whole disks, as the disk loads count them (no partitions, loop, RAM or stacked devices).
    std::optional<uint64_t> diskReadBytes, diskWrittenBytes;
    // The network adapters, as the network load counts them (no loopback, bridges or veth).
    std::optional<uint64_t> networkReceivedBytes, networkSentBytes;
};

MachineCounters machineCounters();
