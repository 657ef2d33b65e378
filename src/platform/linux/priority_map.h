#pragma once
#include <cstdint>

// Priority classes <-> nice values.
int niceForPriorityClass(uint32_t cls); // unknown class: 0
uint32_t priorityClassForNice(int nice, bool realtimePolicy = false);
// The base priority a Windows program would see for this nice value.
int basePriorityForNice(int nice, bool realtimePolicy = false);
// The nice value a process at `current`, allowed to go down to `lowestAllowed`, takes when it
// asks for `wanted`: the wanted value where the system allows it, else the highest priority
// (lowest nice) it can reach, never lower than it is now.
int reachableNice(int wanted, int current, int lowestAllowed);
