#pragma once
#include <string>

// Received bits per second, summed over the machine's adapters (the interface table), since the
// previous call. Each interface is measured against its own previous reading; an interface
// seen for the first time only records its baseline and adds nothing.
double GetNetworkRate();

// The kind and nominal speed of the connection, e.g. "LAN 100 Mbps " (with a trailing blank),
// or empty. A LAN interface wins over other kinds, the last one among several.
std::string DescribeNetworkConnection();

// A rate in bytes per second as "N Mbps" (from 125,000 bytes per second on) or "N Kbps", N the
// bit rate truncated toward zero.
std::string FormatRate(double rate);

// Forgets every interface's previous reading (for tests and a fresh start).
void resetNetworkSampler();
