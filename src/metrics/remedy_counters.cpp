/*
 * Hands out one shared set of counters, created on first call.
 */
#include "metrics/remedy_counters.h"

RemedyCounters& remedyCounters() {
    static RemedyCounters counters;
    return counters;
}
