// The performance objects of processor time ("238", and "2" as NT 4.0 knew it) and of physical
// disk bytes ("234"), synthesised at each query from /proc/stat and /proc/diskstats.
#include "platform/linux/perf_data.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/file_text.h"
#include "platform/linux/linux_services.h"
#include "platform/linux/perf_block.h"
#include "platform/winperf.h"

namespace {

// Unsigned decimal at p; advances p. False when there is no number there.
bool readNumber(const char*& p, uint64_t& out) {
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p < '0' || *p > '9')
        return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(p, &end, 10);
    if (errno == ERANGE)
        return false;
    out = v;
    p = end;
    return true;
}

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

} // namespace

std::optional<CpuTimes> parseProcStat(const std::string& text) {
    std::optional<CpuTimes> result;
    int cpus = 0;
    forEachLine(text, [&](const std::string& line) {
        if (!startsWith(line, "cpu"))
            return;
        if (line.size() > 3 && line[3] >= '0' && line[3] <= '9') {
            ++cpus;
            return;
        }
        if (result || (line.size() > 3 && line[3] != ' ' && line[3] != '\t'))
            return;
        // user nice system idle [iowait irq softirq steal [guest guest_nice]]; the guest times are
        // already part of user and nice.
        uint64_t f[8] = {};
        const char* p = line.c_str() + 3;
        int n = 0;
        while (n < 8 && readNumber(p, f[n]))
            ++n;
        if (n < 4)
            return;
        CpuTimes t;
        t.idle = f[3] + f[4];
        for (int i = 0; i < 8; ++i)
            t.total += f[i];
        result = t;
    });
    if (result)
        result->cpus = cpus;
    return result;
}

std::vector<DiskCounts> parseDiskstats(const std::string& text) {
    std::vector<DiskCounts> disks;
    forEachLine(text, [&](const std::string& line) {
        // major minor name reads merged sectors ms writes merged sectors ...
        const char* p = line.c_str();
        uint64_t major = 0, minor = 0;
        if (!readNumber(p, major) || !readNumber(p, minor))
            return;
        while (*p == ' ' || *p == '\t')
            ++p;
        const char* nameStart = p;
        while (*p && *p != ' ' && *p != '\t')
            ++p;
        if (p == nameStart)
            return;
        DiskCounts d;
        d.name.assign(nameStart, p);
        uint64_t f[7] = {};
        int n = 0;
        while (n < 7 && readNumber(p, f[n]))
            ++n;
        if (n < 7)
            return;
        d.sectorsRead = f[2];
        d.sectorsWritten = f[6];
        disks.push_back(std::move(d));
    });
    return disks;
}

bool isWholeDisk(const std::string& sysRoot, const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos || name[0] == '.')
        return false;
    for (const char* virt : {"loop", "ram", "zram"})
        if (startsWith(name, virt))
            return false;
    std::string dir = sysRoot + "/block/" + name;
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || ::stat((dir + "/partition").c_str(), &st) == 0)
        return false;
    bool stacked = false;
    if (DIR* d = ::opendir((dir + "/slaves").c_str())) {
        while (dirent* e = ::readdir(d))
            if (e->d_name[0] != '.')
                stacked = true;
        ::closedir(d);
    }
    return !stacked;
}

namespace {

int64_t bootNanos() {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

class LinuxPerfData : public PerfData {
public:
    LinuxPerfData(std::string procRoot, std::string sysRoot, std::function<int64_t()> nanos)
        : procRoot_(std::move(procRoot)), sysRoot_(std::move(sysRoot)), nanos_(std::move(nanos)) {
        long hz = ::sysconf(_SC_CLK_TCK);
        hz_ = hz > 0 ? uint64_t(hz) : 100;
    }

    bool QueryPerformanceData(const std::string& objectIndex, std::vector<uint8_t>& block) override {
        block.clear();
        if (objectIndex == "238" || objectIndex == "2")
            return processorBlock(objectIndex == "2", block);
        if (objectIndex == "234")
            return diskBlock(block);
        return false;
    }

private:
    // Idle time and the time stamp both per processor in 100 ns units: their differences give
    // the idle share of the interval, which stays within 0..1 because the stamp is CPU time, not
    // wall time. The processor count is the first one seen, so taking a processor off line
    // does not make the values jump.
    bool processorBlock(bool nt4, std::vector<uint8_t>& block) {
        auto text = stat_.read();
        if (!text)
            return false;
        auto t = parseProcStat(*text);
        if (!t)
            return false;
        if (cpus_ == 0)
            cpus_ = t->cpus > 0 ? uint64_t(t->cpus) : 1;
        auto to100ns = [&](uint64_t ticks) {
            return int64_t((unsigned __int128)ticks * 10000000u / hz_ / cpus_);
        };
        PerfBlockTimes times{nanos_(), 1000000000, to100ns(t->total)};
        int64_t idle = to100ns(t->idle);
        if (nt4)
            writePerfBlockNoInstances(block, 2, {{240, PERF_100NSEC_TIMER_INV}}, {idle}, times);
        else
            writePerfBlock(block, 238, {{6, PERF_100NSEC_TIMER_INV}}, {{u"_Total", {idle}}}, times);
        return true;
    }

    bool diskBlock(std::vector<uint8_t>& block) {
        const auto& text = diskstats_.text();
        if (!text)
            return false;
        int64_t now = nanos_();
        instances_.clear();
        int64_t totalRead = 0, totalWritten = 0;
        for (auto& d : parseDiskstats(*text)) {
            auto known = wholeDisk_.find(d.name);
            if (known == wholeDisk_.end())
                known = wholeDisk_.emplace(d.name, isWholeDisk(sysRoot_, d.name)).first;
            if (!known->second)
                continue;
            int64_t r = int64_t(d.sectorsRead * 512), w = int64_t(d.sectorsWritten * 512);
            totalRead += r;
            totalWritten += w;
            instances_.push_back({std::u16string(d.name.begin(), d.name.end()), {r, w, r + w}});
        }
        instances_.push_back({u"_Total", {totalRead, totalWritten, totalRead + totalWritten}});
        writePerfBlock(
            block, 234,
            {{220, PERF_COUNTER_BULK_COUNT}, {222, PERF_COUNTER_BULK_COUNT}, {218, PERF_COUNTER_BULK_COUNT}},
            instances_, {now, 1000000000, now / 100});
        return true;
    }

    std::string procRoot_, sysRoot_;
    ProcFile stat_{procRoot_ + "/stat"};
    MomentFile diskstats_{procRoot_ + "/diskstats"};
    std::function<int64_t()> nanos_;
    uint64_t hz_ = 100;
    uint64_t cpus_ = 0;
    // Whether a device name is a whole disk, decided when the name is first seen.
    std::map<std::string, bool> wholeDisk_;
    std::vector<PerfInstanceData> instances_;
};

} // namespace

std::unique_ptr<PerfData> makeLinuxPerfData(const std::string& procRoot, const std::string& sysRoot,
                                            std::function<int64_t()> nanos) {
    return std::make_unique<LinuxPerfData>(procRoot, sysRoot, nanos ? std::move(nanos) : bootNanos);
}
