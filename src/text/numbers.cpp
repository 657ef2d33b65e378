/*
 * Range checks come before each cast, because converting a double outside the target type's range
 * is undefined.
 */
#include "text/numbers.h"

#include <cmath>

int64_t truncClamped(double v, double lo, double hi) {
    if (std::isnan(v))
        return 0;
    if (v <= lo)
        return int64_t(lo);
    if (v >= hi)
        return int64_t(hi);
    return int64_t(std::trunc(v));
}

int32_t truncInt32(double v) {
    // Both ends are exact as doubles.
    return int32_t(truncClamped(v, INT32_MIN, INT32_MAX));
}

int64_t truncInt64(double v) {
    if (std::isnan(v))
        return 0;
    if (v >= 9.2e18)
        return INT64_MAX;
    if (v <= -9.2e18)
        return INT64_MIN;
    return int64_t(v);
}
