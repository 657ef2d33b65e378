#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/network_table.h"

// The received bit rate of the machine's adapters, measured from one call to the next. A fresh
// sampler starts as the program does.
class NetworkSampler {
public:
    // Received bits per second, summed over the machine's adapters (the interface table), since
    // the previous call. Each interface is measured against its own previous reading; an
    // interface seen for the first time only records its baseline and adds nothing.
    double rate();

private:
    struct RowState {
        uint32_t tick = 0;    // GetTickCount of the last reading
        uint32_t octets = 0;  // dwInOctets of the last reading
        bool seenNow = false; // present in the table of the current call
    };
    // Per interface, by name, so that rows appearing or vanishing do not shift the others.
    std::map<std::string, RowState> rowStates_;
    std::vector<IfRow> table_; // reused between calls
};

// The kind and nominal speed of the connection, e.g. "LAN 100 Mbps " (with a trailing blank),
// or empty. A LAN interface wins over other kinds, the last one among several. mbps is the unit
// as the reader's language writes it.
std::string DescribeNetworkConnection(const std::string& mbps = "Mbps");

// A rate in bytes per second as "N Mbps" (from 125,000 bytes per second on) or "N Kbps", N the
// bit rate truncated toward zero. The units as the reader's language writes them.
std::string FormatRate(double rate, const std::string& kbps = "Kbps", const std::string& mbps = "Mbps");
