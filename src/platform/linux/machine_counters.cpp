// The machine's counters from /proc: processor time by mode, whole disks' bytes and the
// adapters' bytes, all since the machine started.
#include "platform/linux/machine_counters.h"

#include <unistd.h>

#include "platform/linux/file_text.h"
#include "platform/linux/network_table.h"
#include "platform/linux/perf_counters.h"

namespace {

// The processor time by mode, in seconds, from the ticks of /proc/stat's "cpu" line.
std::optional<std::array<double, CpuModeCount>> cpuSeconds(const std::string& text) {
    const auto ticks = parseCpuModeTicks(text);
    if (!ticks)
        return std::nullopt;
    static_assert(CpuModeCount == 8, "the cpu line's first eight figures, in mode order");
    const long hz = ::sysconf(_SC_CLK_TCK);
    // sysconf gives -1 when it cannot tell, so 100 ticks a second stand in. At that rate 250 ticks
    // become 2.5 seconds.
    const double tick = 1.0 / double(hz > 0 ? hz : 100);
    std::array<double, CpuModeCount> s{};
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = double((*ticks)[i]) * tick;
    return s;
}

} // namespace

MachineCounters MachineCounterReader::read() {
    MachineCounters c;
    if (auto stat = readTextFile(procRoot_ + "/stat"))
        c.cpuSeconds = cpuSeconds(*stat);
    // Each source stands alone: if this file cannot be read, the disk fields keep their initial
    // values and the network is still read.
    if (auto text = readTextFile(procRoot_ + "/diskstats")) {
        uint64_t r = 0, w = 0;
        for (const auto& d : parseDiskstats(*text)) {
            // The sysfs check runs once per name and its answer lasts as long as the reader, even
            // if another device later takes the name. Partitions are listed beside their disk, so
            // adding them too would count the same transfers twice.
            auto known = wholeDisk_.find(d.name);
            if (known == wholeDisk_.end())
                known = wholeDisk_.emplace(d.name, isWholeDisk(sysRoot_, d.name)).first;
            if (known->second) {
                // The kernel counts these sectors in units of 512 bytes whatever the disk's own
                // block size: 8 sectors are 4096 bytes.
                r += d.sectorsRead * 512;
                w += d.sectorsWritten * 512;
            }
        }
        c.diskReadBytes = r;
        c.diskWrittenBytes = w;
    }
    if (auto text = readTextFile(procRoot_ + "/net/dev")) {
        uint64_t in = 0, out = 0;
        forEachLine(*text, [&](const std::string& line) {
            // "  eth0: rx_bytes packets errs drop fifo frame compressed multicast tx_bytes ..."
            const size_t colon = line.find(':');
            const size_t first = line.find_first_not_of(" \t");
            if (colon == std::string::npos || first >= colon)
                return;
            const std::string name = line.substr(first, colon - first);
            if (name.find_first_of(" \t|") != std::string::npos)
                return;
            const char* p = line.c_str() + colon + 1;
            // Figure 0 is the bytes received and figure 8 the bytes sent, so a line with fewer
            // than nine is dropped whole. "eth0: 1000 5 0 0 0 0 0 0 2000" adds 1000 to in and 2000
            // to out.
            uint64_t f[9] = {};
            int n = 0;
            while (n < 9 && readDecimal(p, f[n]))
                ++n;
            if (n < 9)
                return;
            auto known = adapter_.find(name);
            if (known == adapter_.end())
                known = adapter_.emplace(name, isNetworkAdapter(sysRoot_, name)).first;
            if (known->second) {
                in += f[0];
                out += f[8];
            }
        });
        c.networkReceivedBytes = in;
        c.networkSentBytes = out;
    }
    return c;
}

// One reader serves all calls, so what it has learned about the names carries over from one
// reading to the next.
MachineCounters machineCounters() {
    // Called from the update cycle's thread only.
    static MachineCounterReader reader("/proc", "/sys");
    return reader.read();
}
