// The processor times and whole-disk byte counts, read at each call from /proc/stat and
// /proc/diskstats.
#include "platform/linux/perf_counters.h"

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

namespace {

// With the search position fixed at 0, rfind tests only the start of the string and does not scan
// the rest.
bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

} // namespace

bool readDecimal(const char*& p, uint64_t& out) {
    while (*p == ' ' || *p == '\t')
        ++p;
    // strtoull by itself accepts a sign and would turn "-1" into a huge value, so a digit has to
    // come first. On failure out keeps its old value.
    if (*p < '0' || *p > '9')
        return false;
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it, so a leftover ERANGE would reject a
    // good number.
    errno = 0;
    unsigned long long v = std::strtoull(p, &end, 10);
    if (errno == ERANGE)
        return false;
    out = v;
    p = end;
    return true;
}

std::optional<std::array<uint64_t, 8>> parseCpuModeTicks(const std::string& text) {
    std::optional<std::array<uint64_t, 8>> result;
    forEachLine(text, [&](const std::string& line) {
        if (!startsWith(line, "cpu") || (line.size() > 3 && line[3] >= '0' && line[3] <= '9'))
            return;
        // The first usable "cpu" line wins, and a longer word that merely begins with "cpu" is not
        // taken for it.
        if (result || (line.size() > 3 && line[3] != ' ' && line[3] != '\t'))
            return;
        std::array<uint64_t, 8> f{};
        const char* p = line.c_str() + 3;
        size_t n = 0;
        while (n < f.size() && readDecimal(p, f[n]))
            ++n;
        // With fewer than four figures the result stays empty, so a later "cpu" line can still
        // supply it.
        if (n >= 4)
            result = f;
    });
    return result;
}

std::optional<CpuTimes> parseCpuTimes(const std::string& text) {
    const auto f = parseCpuModeTicks(text);
    if (!f)
        return std::nullopt;
    CpuTimes t;
    // For "cpu 100 0 50 800 50 0 0 0" idle is 800 + 50 = 850 and busy is 100 + 50 = 150.
    t.idle = (*f)[3] + (*f)[4];
    t.busy = (*f)[0] + (*f)[1] + (*f)[2] + (*f)[5] + (*f)[6] + (*f)[7];
    return t;
}

std::vector<DiskCounts> parseDiskstats(const std::string& text) {
    std::vector<DiskCounts> disks;
    forEachLine(text, [&](const std::string& line) {
        // major minor name reads merged sectors ms writes merged sectors ...
        const char* p = line.c_str();
        uint64_t major = 0, minor = 0;
        if (!readDecimal(p, major) || !readDecimal(p, minor))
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
        // Counting starts after the name: in "8 0 sda 10 2 800 5 20 3 1600" f[2] is 800 sectors
        // read and f[6] is 1600 sectors written.
        while (n < 7 && readDecimal(p, f[n]))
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
    // The name becomes part of a path below, so a slash or a leading dot must not lead out of the
    // block folder.
    if (name.empty() || name.find('/') != std::string::npos || name[0] == '.')
        return false;
    for (const char* virt : {"loop", "ram", "zram"})
        if (startsWith(name, virt))
            return false;
    std::string dir = sysRoot + "/block/" + name;
    struct stat st {};
    // A partition such as sda1 normally has no entry of its own directly under /sys/block, so the
    // first test already drops it.
    if (::stat(dir.c_str(), &st) != 0 || ::stat((dir + "/partition").c_str(), &st) == 0)
        return false;
    bool stacked = false;
    // Any entry here besides the dot names is a device this one is built on. A missing slaves
    // folder counts as not stacked.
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
    // The boot clock keeps running through suspend and does not jump when the wall clock is set.
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Both are sums over the whole machine: the loads take shares and rates of their differences,
// so neither the number of processors nor that of disks enters.
class LinuxPerfCounters : public PerfCounters {
public:
    LinuxPerfCounters(std::string procRoot, std::string sysRoot, std::function<int64_t()> nanos)
        : procRoot_(std::move(procRoot)), sysRoot_(std::move(sysRoot)), nanos_(std::move(nanos)) {
        long hz = ::sysconf(_SC_CLK_TCK);
        // sysconf gives -1 on failure, and the rate must stay positive for ticks to be turned into
        // time.
        hz_ = hz > 0 ? uint64_t(hz) : 100;
    }

    std::optional<CpuTimes> cpuTimes() override {
        auto text = stat_.read();
        if (!text)
            return std::nullopt;
        auto t = parseCpuTimes(*text);
        if (t)
            t->ticksPerSecond = hz_;
        return t;
    }

    std::optional<DiskBytes> diskBytes() override {
        const auto text = diskstats_.read();
        if (!text)
            return std::nullopt;
        DiskBytes b;
        // Stamped right after the read, so that the time belongs to the counts. In nanoseconds, a
        // difference of 2000000000 at this frequency is two seconds.
        b.time = nanos_();
        b.frequency = 1000000000;
        for (auto& d : parseDiskstats(*text)) {
            // isWholeDisk goes to the file system, so it is asked once per name. The answer holds
            // for the life of this object, even if the device leaves and returns.
            auto known = wholeDisk_.find(d.name);
            if (known == wholeDisk_.end())
                known = wholeDisk_.emplace(d.name, isWholeDisk(sysRoot_, d.name)).first;
            if (!known->second)
                continue;
            b.read += d.sectorsRead * 512;
            b.written += d.sectorsWritten * 512;
        }
        // With no whole disk listed the sums are 0 and still returned; nullopt means only that the
        // text could not be read.
        return b;
    }

private:
    std::string procRoot_, sysRoot_;
    // Both files build their paths from procRoot_, so it must stay declared before them.
    ProcFile stat_{procRoot_ + "/stat"};
    ProcFile diskstats_{procRoot_ + "/diskstats"};
    std::function<int64_t()> nanos_;
    uint64_t hz_ = 100;
    // Whether a device name is a whole disk, decided when the name is first seen.
    std::map<std::string, bool> wholeDisk_;
};

} // namespace

std::unique_ptr<PerfCounters> makeLinuxPerfCounters(const std::string& procRoot, const std::string& sysRoot,
                                                    std::function<int64_t()> nanos) {
    return std::make_unique<LinuxPerfCounters>(procRoot, sysRoot, nanos ? std::move(nanos) : bootNanos);
}
