/*
 * Labels a base priority by band: 6 gives "Low (6)", 7 gives "Normal (7)".
 */
#include "probe/priority_name.h"

std::string PriorityName(int32_t n) {
    if (n < 0)
        return "N/A";
    const char* band = n <= 6 ? "Low" : n <= 11 ? "Normal" : n <= 22 ? "High" : "Realtime";
    return std::string(band) + " (" + std::to_string(n) + ")";
}
