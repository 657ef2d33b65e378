#pragma once
#include <cstdint>
#include <string>

#include "platform/memory.h"

// Memory and page-file figures, fresh from the platform on every call.
double GetTotalPhys();
double GetAvailPhys();
double GetMemoryLoad(); // whole percent
double GetTotalPageFile();
double GetAvailPageFile();
double GetPageFileLoad(); // whole percent

// The loads of figures already read, in whole percent.
uint32_t memoryLoad(const MemoryStatus& m);
uint32_t pageFileLoad(const MemoryStatus& m);

// The load in whole percent with truncating integer steps: 100 - avail / (total / 100).
// A total below 100 bytes (nothing known) gives 0.
uint32_t memoryLoadPercent(uint64_t total, uint64_t avail);

// Bytes as "N MB", where N is the whole megabytes plus one.
std::string FormatMegabytes(double bytes);
// That N alone, for a text that names the unit in the user's language.
int64_t megabytesShown(double bytes);
