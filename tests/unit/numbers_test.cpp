/*
 * Pins down how doubles are cut to whole numbers at the edges: fractions go toward zero, NaN
 * becomes 0 and anything beyond a bound stops there. A plain cast of a value outside the target
 * type is undefined in C++, so each table holds values just inside, on and beyond the bounds.
 */
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

#include "text/numbers.h"

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// The largest double below x in size, toward zero.
double justInside(double x) {
    // The step depends on the size of x: near 9.2e18 neighbouring doubles are 1024 apart, which
    // gives the 9199999999999998976 in the tables below.
    return std::nextafter(x, 0.0);
}

TEST(Numbers, TruncInt32SaturatesAtTheTypesEnds) {
    // Every 32-bit integer is exact as a double, so the ends can be tested precisely:
    // -2147483647.5 still cuts to -2147483647, one short of the minimum.
    const struct {
        double v;
        int32_t whole;
    } cases[] = {
        {nan, 0},
        {inf, INT32_MAX},
        {-inf, INT32_MIN},
        {99.9, 99},
        {-99.9, -99},
        {-0.5, 0},
        {justInside(2147483647.0), 2147483646},
        {2147483647.0, INT32_MAX},
        {2147483647.5, INT32_MAX},
        {2147483648.0, INT32_MAX},
        {1e12, INT32_MAX},
        {-2147483647.5, -2147483647},
        {-2147483648.0, INT32_MIN},
        {-2147483648.5, INT32_MIN},
        {-2147483649.0, INT32_MIN},
        {-1e12, INT32_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(truncInt32(c.v), c.whole) << c.v;
}

TEST(Numbers, TruncInt64ReachesTheTypesEndsFromTheRoundBound) {
    // INT64_MAX has no exact double, the nearest being 2^63, which no longer fits. The bound is
    // therefore 9.2e18, and from there on the result jumps to the type's end although 9.2e18
    // itself would fit.
    const struct {
        double v;
        int64_t whole;
    } cases[] = {
        {nan, 0},
        {inf, INT64_MAX},
        {-inf, INT64_MIN},
        {2.5e9, 2500000000},
        {-2.5e9, -2500000000},
        {-0.9, 0},
        {justInside(9.2e18), 9199999999999998976},
        {9.2e18, INT64_MAX},
        {9.3e18, INT64_MAX},
        {1e300, INT64_MAX},
        {justInside(-9.2e18), -9199999999999998976},
        {-9.2e18, INT64_MIN},
        {-9.3e18, INT64_MIN},
        {-1e300, INT64_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(truncInt64(c.v), c.whole) << c.v;
}

// The drawing's bound of a million, and the decimal texts' round bound of ±9.2e18 whose ends are
// the bound itself.
TEST(Numbers, TruncClampedHoldsTheWholePartWithinTheBounds) {
    // Here the result at a bound is that bound, so 9.2e18 stays 9200000000000000000 where
    // truncInt64 gives INT64_MAX. NaN gives 0 and not one of the bounds.
    const struct {
        double v, lo, hi;
        int64_t whole;
    } cases[] = {
        {nan, -1e6, 1e6, 0},
        {inf, -1e6, 1e6, 1000000},
        {-inf, -1e6, 1e6, -1000000},
        {2.7, -1e6, 1e6, 2},
        {-2.7, -1e6, 1e6, -2},
        {999999.99, -1e6, 1e6, 999999},
        {1e6, -1e6, 1e6, 1000000},
        {1000000.5, -1e6, 1e6, 1000000},
        {-999999.99, -1e6, 1e6, -999999},
        {-1e6, -1e6, 1e6, -1000000},
        {-1000000.5, -1e6, 1e6, -1000000},
        {nan, -9.2e18, 9.2e18, 0},
        {justInside(9.2e18), -9.2e18, 9.2e18, 9199999999999998976},
        {9.2e18, -9.2e18, 9.2e18, 9200000000000000000},
        {inf, -9.2e18, 9.2e18, 9200000000000000000},
        {-inf, -9.2e18, 9.2e18, -9200000000000000000},
        {2147483648.0, INT32_MIN, INT32_MAX, INT32_MAX},
        {-2147483649.0, INT32_MIN, INT32_MAX, INT32_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(truncClamped(c.v, c.lo, c.hi), c.whole) << c.v << " in " << c.lo << ".." << c.hi;
}

} // namespace
