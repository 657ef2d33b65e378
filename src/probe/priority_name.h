#pragma once
#include <cstdint>
#include <string>

// The text of a base priority: "N/A", "Low (n)", "Normal (n)", "High (n)" or "Realtime (n)".
std::string PriorityName(int32_t n);
