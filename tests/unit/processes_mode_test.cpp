/*
 * Checks the terminal's process table from its parts up to its whole output: arguments, priority
 * names, time texts, one line, then complete runs read back from a temporary file. Times are day
 * numbers counted from 1899-12-30, with the time of day as the fraction. The complete runs need
 * the simulated platform in place and its processes and windows filled in before runProcesses is
 * called. Whether a header is printed is a setting outside the options, so it outlasts a single
 * run.
 */
#include <gtest/gtest.h>

#include "cli/processes_mode.h"
#include "cli/terminal_args.h"
#include "platform/clock.h"
#include "platform/sim/sim_platform.h"
#include "probe/priority_name.h"
#include "probe/psys_probe.h"

namespace {

TEST(ProcessesArgs, WhatReadsAndWhatDoesNot) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        uint32_t interval;
    } cases[] = {{{}, true, 500},
                 {{"--interval", "10"}, true, 10},
                 {{"--interval", "3600000"}, true, 3600000},
                 {{"--interval", "9"}, false, 0},
                 {{"--interval"}, false, 0},
                 {{"--count", "3"}, false, 0},
                 {{"--interval", "50", "x"}, false, 0}};
    for (const Case& c : cases) {
        ProcessesOptions o;
        std::string error;
        // A wrong verdict ends the test, since it decides whether the options or the error text is
        // looked at. The interval of a refused row is not compared.
        ASSERT_EQ(parseProcessesArgs(c.args, o, error), c.ok) << c.args.size();
        if (c.ok)
            EXPECT_EQ(o.intervalMs, c.interval);
        else
            EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// The numbers sit on both sides of each change of name: 6 and 7, 11 and 12, 22 and 23.
TEST(ProcessesTable, PriorityNamesAndTimes) {
    struct Case {
        int32_t n;
        const char* text;
    } names[] = {{-1, "N/A"},         {0, "Low (0)"},    {6, "Low (6)"},    {7, "Normal (7)"},
                 {11, "Normal (11)"}, {12, "High (12)"}, {22, "High (22)"}, {23, "Realtime (23)"}};
    for (const Case& c : names)
        EXPECT_EQ(PriorityName(c.n), c.text);
    EXPECT_EQ(isoLocalTime(46023.0 + 0.5 + 1.0 / 86400), "2026-01-01T12:00:01");
    EXPECT_EQ(isoLocalTime(36526.0), "2000-01-01T00:00:00");
    EXPECT_EQ(isoLocalTime(0), "1899-12-30T00:00:00");
    EXPECT_EQ(isoLocalTime(1e300), "");
}

// A zone one hour ahead of UTC, two hours in summer (from the moment SummerFrom, UTC).
class SummerClock : public Clock {
public:
    static constexpr double SummerFrom = 1774746000; // 2026-03-29T01:00:00Z
    uint32_t GetTickCount() override { return 0; }
    void Sleep(uint32_t) override {}
    double Now() override { return 0; }
    // 25569 is the day number of 1970-01-01. At SummerFrom the sum is 25569 + 20541.125 =
    // 46110.125, which is 03:00 on 29 March; one second earlier it is 01:59:59, so no moment maps
    // to a local time from 02:00 up to 03:00.
    double LocalTimeFromEpoch(double secs) override {
        return 25569.0 + (secs + (secs >= SummerFrom ? 7200 : 3600)) / 86400.0;
    }
    int64_t QueryPerformanceCounter() override { return 0; }
    int64_t QueryPerformanceFrequency() override { return 1; }
};

// STARTED carries the offset from UTC in force at the start, on both sides of a change.
TEST(ProcessesTable, StartTimesCarryTheirOffsetFromUtc) {
    SummerClock clock;
    const double march29 = 46110.0; // 2026-03-29 local
    struct Case {
        double local;
        int minutes;
        const char* text;
    } cases[] = {
        {march29 + 1.0 / 24 + 59.0 / 1440, 60, "2026-03-29T01:59:00+01:00"}, // the last winter minute
        {march29 + 3.0 / 24, 120, "2026-03-29T03:00:00+02:00"},              // the first summer one
        {march29 + 0.5, 120, "2026-03-29T12:00:00+02:00"},
        {march29 - 30, 60, "2026-02-27T00:00:00+01:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utcOffsetMinutes(clock, c.local), c.minutes) << c.text;
        EXPECT_EQ(isoTimeWithOffset(c.local, utcOffsetMinutes(clock, c.local)), c.text);
    }
    // The sign stands for hours and minutes together: 330 is 5 * 60 + 30. An offset of zero is
    // still written out.
    EXPECT_EQ(isoTimeWithOffset(46023.0, -330), "2026-01-01T00:00:00-05:30");
    EXPECT_EQ(isoTimeWithOffset(46023.0, 0), "2026-01-01T00:00:00+00:00");
    EXPECT_EQ(isoTimeWithOffset(1e300, 60), "");
}

TEST(ProcessesTable, TwoUpdatesAndOneLinePerProcess) {
    ScopedSimPlatform plat;
    SimProcesses& procs = plat.sim.simProcesses();
    SimProcess busy;
    busy.exeFile = "/usr/bin/busy";
    busy.threadCount = 3;
    busy.residentBytes = 123456789012;
    // Twelve hours after the simulated boot; the expected 12:00:00 follows from a boot at
    // midnight.
    busy.startSecsSinceBoot = 43200;
    procs.table[300] = busy;
    // A copy, so threads, memory and start time are the same in both expected lines.
    SimProcess quiet = busy;
    quiet.exeFile = "quiet";
    quiet.basePriority = 6;
    procs.table[301] = quiet;
    WindowInfo w;
    w.handle = 5;
    w.pid = 300;
    // The tab has to come out as a space in NAME, or it would split the line into one column more.
    // The process without a window shows its path as its name.
    w.title = "Busy\tBox";
    w.visible = true;
    w.window = {10, 10, 410, 310};
    plat.sim.simWindows().windows = {w};

    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    ProcessesOptions o;
    EXPECT_EQ(runProcesses(o, out), 0);
    // A stream that was written to must be repositioned before it is read.
    std::rewind(out);
    char buf[4096];
    std::string text;
    while (size_t n = std::fread(buf, 1, sizeof buf, out))
        text.append(buf, n);
    std::fclose(out);
    EXPECT_EQ(
        text,
        "PID\tSTATE\tPRIORITY\tTHREADS\tCPU\tMEM\tSTARTED\tWINDOWS\tPATH\tNAME\n"
        "300\t0\tNormal (8)\t3\t0.0\t123456789012\t2026-01-01T12:00:00+00:00\t1\t/usr/bin/busy\tBusy Box\n"
        "301\t0\tLow (6)\t3\t0.0\t123456789012\t2026-01-01T12:00:00+00:00\t0\tquiet\tquiet\n");
    // --no-header: the same lines without the header.
    setTableHeaders(false);
    out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(runProcesses(o, out), 0);
    // Switched back at once, because later runs in this program would lose their header too.
    setTableHeaders(true);
    std::rewind(out);
    std::string bare;
    while (size_t n = std::fread(buf, 1, sizeof buf, out))
        bare.append(buf, n);
    std::fclose(out);
    EXPECT_EQ(bare, text.substr(text.find('\n') + 1));
}

// What is not known yet reads "-", not -1 that looks like a figure.
TEST(ProcessesTable, UnknownFiguresReadAsADash) {
    ScopedSimPlatform plat;
    PProcess p;
    p.id = 7;
    p.path = "late";
    p.name = "late";
    const std::string line = processLine(p);
    EXPECT_NE(line.find("\t-\t-\t"), std::string::npos) << line;
    EXPECT_EQ(line.find("\t-1"), std::string::npos) << line;
    // Zero is a known figure and must not be taken for a missing one.
    p.cpuUsage = 0;
    p.memUsage = 0;
    EXPECT_NE(processLine(p).find("\t0.0\t0\t"), std::string::npos) << processLine(p);
}

} // namespace
