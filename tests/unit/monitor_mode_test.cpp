/*
 * Exercises the monitor mode from its arguments to its printed table, on simulated hardware. The
 * argument table pins which options parse and what they yield; the run tests then hand a duration
 * and count straight to the loop, without going through the parser. Output goes to a memory stream
 * or to a device that refuses writes, so both the text and the exit code can be compared. Time is
 * read from the simulated clock, which makes the printed milliseconds exact.
 */
#include <cstdio>
#include <sstream>

#include "cli/monitor_mode.h"
#include "support/monitor_test.h"

namespace {

// The interval is accepted from 10 to 3600000 ms inclusive, and both neighbours, 9 and 3600001,
// are refused. A count starts at 1 and 2147483648, one above the signed 32-bit maximum, is already
// too large. Without a count the result is -1, and the options may come in either order.
TEST(MonitorArgs, WhatReadsAndWhatDoesNot) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        uint32_t interval;
        int64_t count;
    } cases[] = {
        {{}, true, 500, -1},
        {{"--interval", "1000"}, true, 1000, -1},
        {{"--count", "3", "--interval", "250"}, true, 250, 3},
        {{"--interval", "10"}, true, 10, -1},
        {{"--interval", "3600000"}, true, 3600000, -1},
        {{"--interval", "9"}, false, 0, 0},
        {{"--interval", "3600001"}, false, 0, 0},
        {{"--interval", "-5"}, false, 0, 0},
        {{"--interval", "5x"}, false, 0, 0},
        {{"--interval"}, false, 0, 0},
        {{"--count", "0"}, false, 0, 0},
        {{"--count", "2147483648"}, false, 0, 0},
        {{"--count", "99999999999999999999"}, false, 0, 0},
        {{"--count", ""}, false, 0, 0},
        {{"500"}, false, 0, 0},
        {{"--verbose"}, false, 0, 0},
    };
    for (const Case& c : cases) {
        MonitorOptions o;
        std::string error;
        std::string shown;
        for (auto& a : c.args)
            shown += a + " ";
        ASSERT_EQ(parseMonitorArgs(c.args, o, error), c.ok) << shown;
        if (c.ok) {
            EXPECT_EQ(o.intervalMs, c.interval) << shown;
            EXPECT_EQ(o.count, c.count) << shown;
        } else {
            EXPECT_FALSE(error.empty()) << shown;
            EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
        }
    }
}

// Splits the output into rows and tab-separated columns. A tab at the end of a line would add no
// empty column here, so the check for 11 columns counts only what is followed by a tab or has
// text.
std::vector<std::vector<std::string>> table(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cols;
        std::istringstream l(line);
        std::string c;
        while (std::getline(l, c, '\t'))
            cols.push_back(c);
        rows.push_back(cols);
    }
    return rows;
}

TEST_F(MonitorTest, PrintsAHeaderAndOneSmoothedLinePerCycle) {
    sim.simMemory().status = {100000000, 50000000, 200000000, 150000000};
    sim.simNetworkTable().rows = {{"lo", IF_TYPE_SOFTWARE_LOOPBACK, 0, 0}};
    char* buf = nullptr;
    size_t len = 0;
    std::FILE* out = open_memstream(&buf, &len);
    ASSERT_NE(out, nullptr);
    uint32_t start = sim.simClock().GetTickCount();
    EXPECT_EQ(runMonitor({250, 4}, out), 0);
    // The buffer and length of a memory stream are only valid after a flush or close, so the text
    // is copied after this line. The buffer then belongs to the caller and is freed separately.
    std::fclose(out);
    std::string text(buf, len);
    std::free(buf);

    auto rows = table(text);
    ASSERT_EQ(rows.size(), 5u) << text;
    EXPECT_EQ(rows[0], (std::vector<std::string>{"MS", "CPU", "RAM", "PAGE", "NET", "DISK_R", "DISK_W",
                                                 "DISK_T", "RX_BITS", "PEAK_R", "PEAK_W"}));
    for (int i = 1; i <= 4; ++i) {
        ASSERT_EQ(rows[i].size(), 11u) << text;
        EXPECT_EQ(rows[i][0], std::to_string(250 * i)) << "cycles keep to the interval";
        // The first row is the first measurement, not a fifth of it on the way up from zero.
        EXPECT_EQ(rows[i][2], "50.0") << "row " << i;
        EXPECT_EQ(rows[i][9], "1") << "peaks start at 1 byte per second";
    }
    EXPECT_EQ(sim.simClock().GetTickCount() - start, 1000u);
}

TEST(MonitorLine, OneDecimalForLoadsWholeNumbersForRates) {
    // 12.25 is exact in binary and lies halfway, so it prints as 12.2, while 49.96 rounds up to
    // 50.0. The rate 123456789.6 becomes 123456790.
    const Loads loads{49.96f, 0.04f, 100.0f, 100.0f, 12.25f, 0.0f, 7.5f};
    EXPECT_EQ(monitorLine(4294967295u, loads, 123456789.6, 1, 52428800),
              "4294967295\t50.0\t0.0\t100.0\t100.0\t12.2\t0.0\t7.5\t123456790\t1\t52428800");
}

TEST_F(MonitorTest, StopsWhenTheOutputCannotBeWritten) {
    // Opening this device succeeds but writing to it fails for lack of space, so the error reaches
    // the monitor only once output is really written.
    std::FILE* closed = std::fopen("/dev/full", "w");
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(runMonitor({100, 3}, closed), 1);
    std::fclose(closed);
}

} // namespace
