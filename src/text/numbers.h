#pragma once
#include <cstdint>

// Whole numbers from doubles without undefined conversions: a reading or a drawing coordinate
// may be huge, infinite or not a number.

// The whole part of v (truncated toward zero) held within [lo, hi]; NaN gives 0. lo and hi are
// whole numbers in int64_t's range.
int64_t truncClamped(double v, double lo, double hi);

// The whole part of v as an int32_t: NaN gives 0, a value beyond the type's range its nearest end.
int32_t truncInt32(double v);

// The whole part of v as an int64_t: NaN gives 0, and from ±9.2e18 on (a round bound just inside
// the type's range of about ±9.223e18) the type's nearest end.
int64_t truncInt64(double v);
