#pragma once
#include <string>

// Received bits per second over all interfaces since the previous call.
double GetNetworkRate();
