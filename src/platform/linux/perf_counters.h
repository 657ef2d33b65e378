#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/perf_counters.h"

// The unsigned decimal at p, after blanks and tabs; advances p past it. False when there is no
// number there or it does not fit.
bool readDecimal(const char*& p, uint64_t& out);

// The first eight figures of the "cpu" line of /proc/stat (user nice system idle iowait irq
// softirq steal), in clock ticks; those an older kernel leaves out are 0. nullopt when the text
// has no "cpu" line with at least the first four. The guest times after them are already part
// of user and nice.
std::optional<std::array<uint64_t, 8>> parseCpuModeTicks(const std::string& text);

// The CPU times of the "cpu" line of /proc/stat, in clock ticks (ticksPerSecond left 0): idle =
// idle + iowait, busy = user + nice + system + irq + softirq + steal. nullopt when the text has no
// readable "cpu" line.
std::optional<CpuTimes> parseCpuTimes(const std::string& text);

struct DiskCounts {
    std::string name;
    uint64_t sectorsRead = 0; // 512-byte units, whatever the device's sector size
    uint64_t sectorsWritten = 0;
};
// The lines of /proc/diskstats that read; malformed ones are left out.
std::vector<DiskCounts> parseDiskstats(const std::string& text);

// Whether a block device counts as a whole disk: listed in <sysRoot>/block, not a partition, not
// memory- or file-backed (loop, ram, zram) and not stacked on other devices (device mapper, md
// RAID), whose traffic its underlying disks already count.
bool isWholeDisk(const std::string& sysRoot, const std::string& name);
