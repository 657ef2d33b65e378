#pragma once
#include <cstdint>

// Priority classes <-> nice values.
int niceForPriorityClass(uint32_t cls); // unknown class: 0
uint32_t priorityClassForNice(int nice, bool realtimePolicy = false);
// The base priority a Windows program would see for this nice value.
int basePriorityForNice(int nice, bool realtimePolicy = false);
