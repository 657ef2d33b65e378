/*
 * Checks the memory figures and the number parsing through tables of input and expected result,
 * with a simulated machine behind the queries that take no arguments.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "monitors/mem_info.h"
#include "platform/sim/sim_platform.h"
#include "text/text_values.h"

// The fraction is dropped before one is added: 1048575 bytes give 0 + 1, 1048576 give 1 + 1.
// Negative and NaN input end at the lowest text, "1 MB".
TEST(FormatMegabytes, AddsOneToTheWholeMegabytes) {
    struct Case {
        double bytes;
        const char* text;
    } cases[] = {
        {536870912, "513 MB"}, {0, "1 MB"},
        {1048575, "1 MB"},     {1048576, "2 MB"},
        {1048576.9, "2 MB"},   {8589934592.0, "8193 MB"}, // 8 GB: beyond 32 bits
        {-5, "1 MB"},          {std::nan(""), "1 MB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatMegabytes(c.bytes), c.text) << c.bytes;
}

// The values fit dividing total by 100 first: 99999999 / 100 is 999999, 50000000 / 999999 is 50,
// and 100 - 50 is 50. A total of 99 would make that divisor zero.
TEST(MemoryLoad, TruncatingIntegerSteps) {
    struct Case {
        uint64_t total, avail;
        uint32_t load;
    } cases[] = {
        {100000000, 25000000, 75},
        {99999999, 50000000, 50},
        {100, 0, 100},
        {99, 10, 0},                    // below 100 bytes nothing is known
        {0, 0, 0},                      // unreadable meminfo
        {100000000, 200000000, 0},      // more available than total never goes negative
        {64ull << 30, 16ull << 30, 75}, // 64 GB machine
    };
    for (const Case& c : cases)
        EXPECT_EQ(memoryLoadPercent(c.total, c.avail), c.load) << c.total << " " << c.avail;
}

TEST(MemoryLoad, QueriesReadTheMachineAfresh) {
    ScopedSimPlatform p;
    p.sim.simMemory().status = {100000000, 25000000, 300000000, 30000000};
    EXPECT_EQ(GetMemoryLoad(), 75);
    EXPECT_EQ(GetPageFileLoad(), 90);
    EXPECT_EQ(GetTotalPhys(), 100000000);
    EXPECT_EQ(GetAvailPageFile(), 30000000);
    // Changing the status between two calls shows that no earlier load is kept.
    p.sim.simMemory().status.availPhys = 50000000;
    EXPECT_EQ(GetMemoryLoad(), 50);
}

// The default -999 differs from every valid result, so a rejected text is unmistakable. Leading
// blanks pass, trailing ones do not, and 2147483648 is one too large for int.
TEST(TextValues, IntegersAndFloatsWithDefaults) {
    struct IntCase {
        const char* text;
        int value;
    } ints[] = {{"80", 80},          {" 80", 80},  {"-1", -1},    {"+7", 7},
                {"80 ", -999},       {"", -999},   {"1.5", -999}, {"abc", -999},
                {"$1F", 31},         {"0x10", 16}, {"-", -999},   {"2147483647", 2147483647},
                {"2147483648", -999}};
    for (const IntCase& c : ints)
        EXPECT_EQ(StrToIntDef(c.text, -999), c.value) << c.text;
    EXPECT_DOUBLE_EQ(StrToFloatDef("1.5", 0), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloatDef(" 2e3 ", 0), 2000);
    EXPECT_DOUBLE_EQ(StrToFloatDef("1,5", -1), -1);
    EXPECT_DOUBLE_EQ(StrToFloatDef("inf", -1), -1);
    EXPECT_DOUBLE_EQ(StrToFloatDef("nan", -1), -1);
    EXPECT_DOUBLE_EQ(StrToFloatDef("", -1), -1);
}
