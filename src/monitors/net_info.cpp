#include "monitors/net_info.h"

#include <cmath>
#include <map>
#include <vector>

#include "platform/platform.h"
#include "text/numbers.h"

namespace {

const char* typeName(uint32_t type) {
    switch (type) {
    case IF_TYPE_ETHERNET_CSMACD:
        return "LAN";
    case IF_TYPE_PPP:
        return "Modem";
    case IF_TYPE_SOFTWARE_LOOPBACK:
        return "Loopback";
    default:
        return "";
    }
}

// A value truncated toward zero, as decimal text; far beyond any rate, the round bound itself.
std::string truncatedText(double v) {
    return std::to_string((long long)truncClamped(v, -9.2e18, 9.2e18));
}

} // namespace

double NetworkSampler::rate() {
    if (!platform().networkTable->GetIfTable(table_))
        return 0;
    uint32_t now = platform().clock->GetTickCount();
    for (auto& [name, state] : rowStates_)
        state.seenNow = false;
    double sum = 0;
    for (const IfRow& row : table_) {
        auto [it, isNew] = rowStates_.try_emplace(row.name);
        RowState& s = it->second;
        if (!isNew && !s.seenNow) {
            // The difference of the byte counters modulo 2^32 is right across a wrap for up
            // to 2 GiB per interval. A counter that went back was reset (the interface was
            // re-created): it starts a new baseline instead of giving a negative rate.
            int32_t bytes = int32_t(row.dwInOctets - s.octets);
            if (bytes > 0)
                sum += double(bytes) * 8 * 1000 / (double(uint32_t(now - s.tick)) + 1);
        }
        s.tick = now;
        s.octets = row.dwInOctets;
        s.seenNow = true;
    }
    // A vanished interface's state goes: if it comes back, it starts afresh.
    for (auto it = rowStates_.begin(); it != rowStates_.end();)
        it = it->second.seenNow ? std::next(it) : rowStates_.erase(it);
    return sum;
}

std::string DescribeNetworkConnection(const std::string& mbps) {
    std::vector<IfRow> rows;
    if (!platform().networkTable->GetIfTable(rows))
        return "";
    std::string result;
    for (const IfRow& row : rows) {
        std::string name = typeName(row.dwType);
        if (name != "Loopback" && (result.empty() || name == "LAN"))
            result = name + " " + std::to_string(row.dwSpeed / 1000000) + " " + mbps + " ";
    }
    return result;
}

std::string FormatRate(double rate, const std::string& kbps, const std::string& mbps) {
    if (rate >= 125000)
        return truncatedText(rate * 8e-6) + " " + mbps;
    return truncatedText(rate * 0.008) + " " + kbps;
}
