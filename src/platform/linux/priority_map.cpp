/*
 * Translates between priority classes, nice values and base priorities. Both directions agree: the
 * nice value chosen for a class falls in the band that maps back to it, so changing a band means
 * checking niceForPriorityClass too.
 */
#include "platform/linux/priority_map.h"

#include "platform/processes.h"

int niceForPriorityClass(uint32_t cls) {
    switch (cls) {
    case IDLE_PRIORITY_CLASS:
        return 19;
    case BELOW_NORMAL_PRIORITY_CLASS:
        return 10;
    case ABOVE_NORMAL_PRIORITY_CLASS:
        return -5;
    case HIGH_PRIORITY_CLASS:
        return -10;
    case REALTIME_PRIORITY_CLASS:
        return -20;
    default:
        return 0;
    }
}

uint32_t priorityClassForNice(int nice, bool realtimePolicy) {
    // For example, nice -5 has base priority 10 and so reads as above normal.
    switch (basePriorityForNice(nice, realtimePolicy)) {
    case 4:
        return IDLE_PRIORITY_CLASS;
    case 6:
        return BELOW_NORMAL_PRIORITY_CLASS;
    case 10:
        return ABOVE_NORMAL_PRIORITY_CLASS;
    case 13:
        return HIGH_PRIORITY_CLASS;
    case 24:
        return REALTIME_PRIORITY_CLASS;
    default:
        return NORMAL_PRIORITY_CLASS;
    }
}

int basePriorityForNice(int nice, bool realtimePolicy) {
    // The tests run from the extremes inwards and their order matters, since each relies on the
    // earlier ones having failed.
    if (realtimePolicy || nice <= -15)
        return 24;
    if (nice >= 15)
        return 4;
    if (nice >= 5)
        return 6;
    if (nice >= -2)
        return 8;
    if (nice >= -7)
        return 10;
    return 13;
}

int reachableNice(int wanted, int current, int lowestAllowed) {
    // A nice value at or above the current one is always allowed.
    int floor = current < lowestAllowed ? current : lowestAllowed;
    // Wanting -10 at nice 0 with a lowest allowed of 5 gives 0.
    return wanted > floor ? wanted : floor;
}
