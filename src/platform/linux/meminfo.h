#pragma once
#include <string>

#include "platform/memory.h"

// /proc/meminfo text to memory figures: MemTotal and MemAvailable for RAM, and RAM plus swap
// for the page file. Missing or malformed lines count as 0.
MemoryStatus parseMeminfo(const std::string& text);
