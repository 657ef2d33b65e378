#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Interface types as the interface table reports them.
constexpr uint32_t IF_TYPE_OTHER = 1;
constexpr uint32_t IF_TYPE_ETHERNET_CSMACD = 6;
constexpr uint32_t IF_TYPE_PPP = 23;
constexpr uint32_t IF_TYPE_SOFTWARE_LOOPBACK = 24;

// One row of the interface table. The speed is 64-bit so that links of 4.3 Gb/s and more keep
// their speed; the received count is 32-bit and wraps like the original's.
struct IfRow {
    std::string name; // stable for the life of the interface, the key of per-row state
    uint32_t dwType = IF_TYPE_OTHER;
    uint64_t dwSpeed = 0;    // bits per second, 0 when unknown
    uint32_t dwInOctets = 0; // bytes received, modulo 2^32
};

class NetworkTable {
public:
    virtual ~NetworkTable() = default;
    // The machine's network adapters in the system's order (no loopback or virtual interfaces);
    // false (rows empty) when the table cannot be had.
    virtual bool GetIfTable(std::vector<IfRow>& rows) = 0;
};
