#include "platform/linux/network_table.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <map>
#include <unistd.h>

#include "platform/linux/file_text.h"
#include "platform/linux/linux_services.h"
#include "platform/network_table.h"

namespace {

// A whole decimal number filling the text but for blanks and a final newline.
bool readWhole(const std::string& text, long long& out) {
    const char* p = text.c_str();
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(p, &end, 10);
    if (end == p || errno == ERANGE)
        return false;
    while (*end == ' ' || *end == '\n' || *end == '\t')
        ++end;
    if (*end)
        return false;
    out = v;
    return true;
}

} // namespace

std::vector<NetDevCounts> parseNetDev(const std::string& text) {
    std::vector<NetDevCounts> rows;
    forEachLine(text, [&](const std::string& line) {
        // "  eth0: 78757670 2432 ..." - the name may be long enough to touch the colon's numbers.
        size_t colon = line.find(':');
        if (colon == std::string::npos)
            return;
        size_t first = line.find_first_not_of(" \t");
        if (first >= colon || line.find_first_of(" \t|", first) < colon)
            return;
        const char* p = line.c_str() + colon + 1;
        while (*p == ' ' || *p == '\t')
            ++p;
        if (*p < '0' || *p > '9')
            return;
        char* numEnd = nullptr;
        errno = 0;
        unsigned long long bytes = std::strtoull(p, &numEnd, 10);
        if (errno == ERANGE || (*numEnd != ' ' && *numEnd != '\t' && *numEnd != '\0'))
            return;
        rows.push_back({line.substr(first, colon - first), uint64_t(bytes)});
    });
    return rows;
}

uint32_t ifTypeFromArphrd(const std::string& text) {
    long long v = 0;
    if (!readWhole(text, v))
        return IF_TYPE_OTHER;
    switch (v) {
    case 1:
        return IF_TYPE_ETHERNET_CSMACD;
    case 772:
        return IF_TYPE_SOFTWARE_LOOPBACK;
    case 512:
        return IF_TYPE_PPP;
    default:
        return IF_TYPE_OTHER;
    }
}

uint64_t ifSpeedFromSysfs(const std::string& text) {
    long long v = 0;
    if (!readWhole(text, v) || v <= 0 || v > 100000000) // above 100 Tb/s is not a real speed
        return 0;
    return uint64_t(v) * 1000000;
}

namespace {

// The machine's adapters, as Windows lists them: interfaces backed by a device (wired, wireless,
// USB: /sys/class/net/IF/device exists) and PPP links. Loopback, bridges, veth, tun/tap, ifb and
// other virtual interfaces are not: traffic between local programs or containers is not network
// load, and would otherwise be counted twice (once on the veth, again on the bridge or adapter).
bool isAdapter(bool hasDevice, uint32_t type) {
    return hasDevice || type == IF_TYPE_PPP;
}

} // namespace

bool isNetworkAdapter(const std::string& sysRoot, const std::string& name) {
    const std::string dir = sysRoot + "/class/net/" + name;
    auto type = readTextFile(dir + "/type");
    return isAdapter(access((dir + "/device").c_str(), F_OK) == 0,
                     type ? ifTypeFromArphrd(*type) : IF_TYPE_OTHER);
}

namespace {

int64_t monotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

class LinuxNetworkTable : public NetworkTable {
public:
    LinuxNetworkTable(std::string procRoot, std::string sysRoot, int64_t kindCacheMs)
        : procRoot_(std::move(procRoot)), sysRoot_(std::move(sysRoot)), kindCacheMs_(kindCacheMs) {}

    bool GetIfTable(std::vector<IfRow>& rows) override {
        rows.clear();
        auto text = netDev_.read();
        if (!text)
            return false;
        int64_t now = monotonicMs();
        for (auto& entry : kinds_)
            entry.second.listed = false;
        for (auto& dev : parseNetDev(*text)) {
            Kind& k = kinds_[dev.name];
            k.listed = true;
            if (!k.known || now - k.readAt >= kindCacheMs_) {
                // An interface that vanished since /proc/net/dev was read still gives its row.
                std::string dir = sysRoot_ + "/class/net/" + dev.name;
                auto type = readTextFile(dir + "/type");
                k.type = type ? ifTypeFromArphrd(*type) : IF_TYPE_OTHER;
                auto speed = readTextFile(dir + "/speed");
                k.speed = speed ? ifSpeedFromSysfs(*speed) : 0;
                k.adapter = isAdapter(access((dir + "/device").c_str(), F_OK) == 0, k.type);
                k.readAt = now;
                k.known = true;
            }
            if (!k.adapter)
                continue;
            IfRow row;
            row.name = dev.name;
            row.dwInOctets = uint32_t(dev.receivedBytes); // the table's counter wraps at 2^32
            row.dwType = k.type;
            row.dwSpeed = k.speed;
            rows.push_back(std::move(row));
        }
        // An interface that is gone is read afresh should its name come back.
        std::erase_if(kinds_, [](const auto& entry) { return !entry.second.listed; });
        return true;
    }

private:
    // Type and speed read from /sys, kept for a few seconds: reading them for every
    // interface twice a second would cost more than all other samplers together.
    struct Kind {
        uint32_t type = IF_TYPE_OTHER;
        uint64_t speed = 0;
        bool adapter = false;
        int64_t readAt = 0;
        bool known = false;
        bool listed = false;
    };
    std::string procRoot_, sysRoot_;
    ProcFile netDev_{procRoot_ + "/net/dev"};
    int64_t kindCacheMs_;
    std::map<std::string, Kind> kinds_;
};

} // namespace

std::unique_ptr<NetworkTable> makeLinuxNetworkTable(const std::string& procRoot, const std::string& sysRoot,
                                                    int64_t kindCacheMs) {
    return std::make_unique<LinuxNetworkTable>(procRoot, sysRoot, kindCacheMs);
}
