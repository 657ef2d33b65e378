#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct NetDevCounts {
    std::string name;
    uint64_t receivedBytes = 0;
};
// The interface lines of /proc/net/dev in their order; lines that do not read are left out.
std::vector<NetDevCounts> parseNetDev(const std::string& text);

// /sys/class/net/IF/type (ARPHRD_*) as an interface-table type: 1 Ethernet -> 6, 772 loopback ->
// 24, 512 PPP -> 23, anything else or unreadable -> 1 (other).
uint32_t ifTypeFromArphrd(const std::string& text);
// /sys/class/net/IF/speed (Mb/s) as bits per second; unknown ("-1", unreadable) -> 0.
uint64_t ifSpeedFromSysfs(const std::string& text);
// Whether the interface is one of the machine's adapters, as the interface table lists them:
// backed by a device, or a PPP link.
bool isNetworkAdapter(const std::string& sysRoot, const std::string& name);
