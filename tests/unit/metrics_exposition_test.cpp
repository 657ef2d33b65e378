/*
 * Pins down the metrics text and the figures behind it, from a cycle's sample to the string a
 * scraper reads. MetricsFeed turns each finished cycle into a MetricsSnapshot and publishes it on
 * a MetricsBoard, takeProcessFigures fills the process part from the probe's tree, and
 * formatMetrics writes a snapshot out as text. The tests of the text start from windowSnapshot and
 * set or clear parts of it to see which families appear. The feed test moves the simulated clock
 * by hand, because a measured disk peak counts only after a settling time.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

#include "metrics/exposition.h"
#include "metrics/metrics_feed.h"
#include "monitors/disk_info.h"
#include "platform/sim/sim_platform.h"
#include "probe/pinfo.h"

namespace {

TEST(MetricsExposition, LabelValuesAreEscaped) {
    // Bytes that are not valid UTF-8 become the replacement character EF BF BD, one for each
    // rejected byte: C0 AF gives two, ED A0 80 gives three, and a lone C3 at the end gives one.
    // Valid sequences such as C3 A9 pass unchanged.
    const struct {
        std::string in, out;
    } cases[] = {
        {"firefox-esr", "firefox-esr"},
        {"a\"b", "a\\\"b"},
        {"a\\b", "a\\\\b"},
        {"a\nb", "a\\nb"},
        {"\\\"\n", "\\\\\\\"\\n"},
        {"tab\tand\rreturn", "tab\tand\rreturn"}, // only the three the format names are escaped
        {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"bad\xFF", "bad\xEF\xBF\xBD"},           // not UTF-8: Prometheus would refuse the scrape
        {"cut\xC3", "cut\xEF\xBF\xBD"},           // a sequence cut short at the end
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"}, // an over-long slash
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // a surrogate
        {"", ""},
    };
    // The row made of a backslash, a quote and a newline guards against escaping twice: its three
    // characters must give exactly six, so a backslash added for the quote or the newline may not
    // be doubled in turn.
    for (const auto& c : cases)
        EXPECT_EQ(escapeLabelValue(c.in), c.out) << c.in;
}

TEST(MetricsExposition, SampleValuesReadBackExactly) {
    // The text is short but loses nothing: 0.01 stays 0.01, while 0.1 + 0.2 needs all 17 digits to
    // read back as the same double. A million is written 1e+06, and 8589934592 keeps its plain
    // digits, since its exponent form would be longer.
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1, "1"},
        {0.5, "0.5"},
        {0.01, "0.01"},
        {1e6, "1e+06"},
        {8589934592.0, "8589934592"},
        {-2.5, "-2.5"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 0.0, "+Inf"},
        {-1.0 / 0.0, "-Inf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sampleValue(c.v), c.text) << c.v;
    // The text format spells this value in mixed case, whatever the C library would print for it.
    EXPECT_EQ(sampleValue(std::nan("")), "NaN");
}

// A complete snapshot as the window program would fill it, with the machine counters left unset.
// Values inside a group differ from each other, so two fields swapped in the formatter change the
// text.
MetricsSnapshot windowSnapshot() {
    MetricsSnapshot s;
    // Percentages in the order cpu, ram, page, net, disk read, disk write, disk total, exported as
    // ratios: 12.5 becomes 0.125. The 1 must come out as 0.01, which a quotient rounded to float
    // would not give.
    s.loads = {50, 25, 12.5f, 0, 100, 1, 75};
    s.memoryTotal = 8589934592ull;
    s.memoryAvailable = 4294967296ull;
    s.pageFileTotal = 10737418240ull;
    s.pageFileAvailable = 5368709120ull;
    s.diskReadPeak = 1048576;
    s.diskWritePeak = 2097152;
    s.diskTotalPeak = 3145728;
    // Held in bits but exported in bytes: 8000000 / 8 = 1000000, written as 1e+06.
    s.connectionBitsPerSecond = 8000000;
    s.processCount = 3;
    // The names carry a quote, a backslash and a newline, so the whole text also shows that
    // process names go through the label escaping. The rank label is the position in this list,
    // counted from 1.
    s.topProcesses = {{"fire\"fox", 0.25}, {"a\\b", 0.125}, {"line\nbreak", 0}};
    s.remedies = RemedyCounts{1, 2, 3, 4, 5, 6, 7, 8};
    s.version = "2.04";
    s.ownCpuSeconds = 1.5;
    s.ownResidentBytes = 1048576;
    // A quarter of a second is exact in binary, so the stamp prints as 1798771200.25 with no
    // trailing digits.
    s.updateTimestamp = 1798771200.25;
    return s;
}

// The comparison is byte for byte, so the order of the families, their HELP and TYPE lines and the
// final newline are fixed here too. All three disk loads appear because a new snapshot shows them
// unless told otherwise.
TEST(MetricsExposition, TheWindowProgramsWholeText) {
    EXPECT_EQ(
        formatMetrics(windowSnapshot()),
        "# HELP velocitrone_load_ratio Smoothed load of a resource (page: RAM and swap together; net: share "
        "of the connection speed).\n"
        "# TYPE velocitrone_load_ratio gauge\n"
        "velocitrone_load_ratio{resource=\"cpu\"} 0.5\n"
        "velocitrone_load_ratio{resource=\"ram\"} 0.25\n"
        "velocitrone_load_ratio{resource=\"page\"} 0.125\n"
        "velocitrone_load_ratio{resource=\"net\"} 0\n"
        "velocitrone_load_ratio{resource=\"disk_read\"} 1\n"
        "velocitrone_load_ratio{resource=\"disk_write\"} 0.01\n"
        "velocitrone_load_ratio{resource=\"disk_total\"} 0.75\n"
        "# HELP velocitrone_memory_total_bytes Physical memory.\n"
        "# TYPE velocitrone_memory_total_bytes gauge\n"
        "velocitrone_memory_total_bytes 8589934592\n"
        "# HELP velocitrone_memory_available_bytes Physical memory available.\n"
        "# TYPE velocitrone_memory_available_bytes gauge\n"
        "velocitrone_memory_available_bytes 4294967296\n"
        "# HELP velocitrone_page_file_total_bytes RAM and swap together.\n"
        "# TYPE velocitrone_page_file_total_bytes gauge\n"
        "velocitrone_page_file_total_bytes 10737418240\n"
        "# HELP velocitrone_page_file_available_bytes RAM and swap together, available.\n"
        "# TYPE velocitrone_page_file_available_bytes gauge\n"
        "velocitrone_page_file_available_bytes 5368709120\n"
        "# HELP velocitrone_disk_peak_bytes_per_second Highest disk rate seen, against which the disk loads "
        "are measured.\n"
        "# TYPE velocitrone_disk_peak_bytes_per_second gauge\n"
        "velocitrone_disk_peak_bytes_per_second{direction=\"read\"} 1048576\n"
        "velocitrone_disk_peak_bytes_per_second{direction=\"write\"} 2097152\n"
        "velocitrone_disk_peak_bytes_per_second{direction=\"total\"} 3145728\n"
        "# HELP velocitrone_connection_speed_bytes_per_second Connection speed the network load is measured "
        "against; 0 when none is set.\n"
        "# TYPE velocitrone_connection_speed_bytes_per_second gauge\n"
        "velocitrone_connection_speed_bytes_per_second 1e+06\n"
        "# HELP velocitrone_processes Processes the program sees.\n"
        "# TYPE velocitrone_processes gauge\n"
        "velocitrone_processes 3\n"
        "# HELP velocitrone_top_process_cpu_ratio Share of all processors used by the busiest processes over "
        "the last probe interval.\n"
        "# TYPE velocitrone_top_process_cpu_ratio gauge\n"
        "velocitrone_top_process_cpu_ratio{rank=\"1\",name=\"fire\\\"fox\"} 0.25\n"
        "velocitrone_top_process_cpu_ratio{rank=\"2\",name=\"a\\\\b\"} 0.125\n"
        "velocitrone_top_process_cpu_ratio{rank=\"3\",name=\"line\\nbreak\"} 0\n"
        "# HELP velocitrone_ram_recoveries_total RAM recoveries run.\n"
        "# TYPE velocitrone_ram_recoveries_total counter\n"
        "velocitrone_ram_recoveries_total 1\n"
        "# HELP velocitrone_ram_recovered_bytes_total Physical memory gained by RAM recoveries.\n"
        "# TYPE velocitrone_ram_recovered_bytes_total counter\n"
        "velocitrone_ram_recovered_bytes_total 2\n"
        "# HELP velocitrone_crash_recoveries_total Crash recoveries run.\n"
        "# TYPE velocitrone_crash_recoveries_total counter\n"
        "velocitrone_crash_recoveries_total 3\n"
        "# HELP velocitrone_crash_recovery_stopped_processes_total Processes stopped by crash recoveries.\n"
        "# TYPE velocitrone_crash_recovery_stopped_processes_total counter\n"
        "velocitrone_crash_recovery_stopped_processes_total 4\n"
        "# HELP velocitrone_rule_priority_changes_total Process priorities changed by the rules.\n"
        "# TYPE velocitrone_rule_priority_changes_total counter\n"
        "velocitrone_rule_priority_changes_total 5\n"
        "# HELP velocitrone_spyware_stopped_total Listed spyware processes stopped.\n"
        "# TYPE velocitrone_spyware_stopped_total counter\n"
        "velocitrone_spyware_stopped_total 6\n"
        "# HELP velocitrone_threats_stopped_total Security threats stopped.\n"
        "# TYPE velocitrone_threats_stopped_total counter\n"
        "velocitrone_threats_stopped_total 7\n"
        "# HELP velocitrone_popups_blocked_total Pop-up windows blocked.\n"
        "# TYPE velocitrone_popups_blocked_total counter\n"
        "velocitrone_popups_blocked_total 8\n"
        "# HELP velocitrone_build_info The program's version.\n"
        "# TYPE velocitrone_build_info gauge\n"
        "velocitrone_build_info{version=\"2.04\"} 1\n"
        "# HELP velocitrone_self_cpu_seconds_total CPU time used by the program itself.\n"
        "# TYPE velocitrone_self_cpu_seconds_total counter\n"
        "velocitrone_self_cpu_seconds_total 1.5\n"
        "# HELP velocitrone_self_resident_memory_bytes Resident memory of the program itself.\n"
        "# TYPE velocitrone_self_resident_memory_bytes gauge\n"
        "velocitrone_self_resident_memory_bytes 1048576\n"
        "# HELP velocitrone_last_update_timestamp_seconds When these figures were taken, in seconds since "
        "1970.\n"
        "# TYPE velocitrone_last_update_timestamp_seconds gauge\n"
        "velocitrone_last_update_timestamp_seconds 1798771200.25\n");
}

// The machine's counters, each part only where the system told it; a disk load that is not yet
// meaningful is left out while its byte counters stay.
TEST(MetricsExposition, MachineCountersAndDiskLoadsShownOnlyWhenMeaningful) {
    MetricsSnapshot s = windowSnapshot();
    // One value per processor mode, all different, so a mode label paired with the wrong entry is
    // noticed: the first is user with 1.5 and the last is steal with 8.
    s.machine.cpuSeconds = std::array<double, CpuModeCount>{1.5, 2, 3, 4, 5, 6, 7, 8};
    s.machine.diskReadBytes = 4096;
    s.machine.diskWrittenBytes = 8192;
    s.machine.networkReceivedBytes = 100;
    s.machine.networkSentBytes = 200;
    // Index 1 is the write load. Its peak and byte counters are separate figures and are not
    // touched by this flag.
    s.diskLoadShown[1] = false;
    const std::string text = formatMetrics(s);
    // Several of these strings run across line ends, so they also check adjacency: disk_total must
    // follow disk_read directly, with no blank or partial line where disk_write was dropped.
    for (const char* present : {
             "# TYPE velocitrone_cpu_seconds_total counter\nvelocitrone_cpu_seconds_total{mode=\"user\"} "
             "1.5\n"
             "velocitrone_cpu_seconds_total{mode=\"nice\"} 2\n",
             "velocitrone_cpu_seconds_total{mode=\"steal\"} 8\n",
             "# TYPE velocitrone_disk_read_bytes_total counter\nvelocitrone_disk_read_bytes_total 4096\n",
             "# TYPE velocitrone_disk_written_bytes_total counter\nvelocitrone_disk_written_bytes_total "
             "8192\n",
             "# TYPE velocitrone_network_receive_bytes_total "
             "counter\nvelocitrone_network_receive_bytes_total 100\n",
             "# TYPE velocitrone_network_transmit_bytes_total "
             "counter\nvelocitrone_network_transmit_bytes_total 200\n",
             "velocitrone_load_ratio{resource=\"disk_read\"} "
             "1\nvelocitrone_load_ratio{resource=\"disk_total\"} 0.75\n",
         })
        EXPECT_NE(text.find(present), std::string::npos) << present;
    // This matches the resource label alone; the peak sample is labelled direction="write" and is
    // not meant here.
    EXPECT_EQ(text.find("disk_write\""), std::string::npos);

    // The opposite case: no machine counter was given and no disk load may be shown.
    MetricsSnapshot none = windowSnapshot();
    none.diskLoadShown[0] = none.diskLoadShown[1] = none.diskLoadShown[2] = false;
    const std::string bare = formatMetrics(none);
    // The prefixes are cut just long enough to catch the read and written byte counters without
    // hitting velocitrone_disk_peak_bytes_per_second, which is still written.
    for (const char* absent : {"velocitrone_cpu_seconds", "velocitrone_disk_re", "velocitrone_disk_wr",
                               "network_", "resource=\"disk"})
        EXPECT_EQ(bare.find(absent), std::string::npos) << absent;
    // The net sample is now the last of its family, so the next HELP line has to follow it at
    // once.
    EXPECT_NE(bare.find("velocitrone_load_ratio{resource=\"net\"} 0\n# HELP"), std::string::npos);
}

// A disk load is meaningful from the floor on, given at once or after the settling time.
TEST(MetricsExposition, WhenADiskPeakIsMeaningful) {
    // Both limits are inclusive. A given peak at the floor counts with no waiting, a measured one
    // needs the full settling time as well, and a peak one below the floor never qualifies, even
    // after ten times that period.
    const struct {
        double peak;
        bool given;
        uint32_t watchedMs;
        bool meaningful;
    } cases[] = {
        {MeaningfulDiskPeak, true, 0, true},
        {MeaningfulDiskPeak - 1, true, 0, false},
        {MeaningfulDiskPeak, false, DiskPeakSettleMs - 1, false},
        {MeaningfulDiskPeak, false, DiskPeakSettleMs, true},
        {MeaningfulDiskPeak - 1, false, DiskPeakSettleMs * 10, false},
        {1.0, false, 0, false}, // a fresh start: the peak the first reading set
    };
    for (const auto& c : cases)
        EXPECT_EQ(diskLoadMeaningful(c.peak, c.given, c.watchedMs), c.meaningful)
            << c.peak << " " << c.given << " " << c.watchedMs;
}

// The feed: at a fresh start with a small measured peak no disk load is published; a peak raised
// past the floor shows after the settling time; a saved maximum standing before the feed was
// made shows at once. The byte counters and the time stamp come with every snapshot.
TEST(MetricsExposition, TheFeedHoldsBackDiskLoadsUntilTheirPeakMeansSomething) {
    // Declared first, so the simulated clock is in place before the feed is made and is still
    // there when the feed is destroyed.
    ScopedSimPlatform plat;
    CycleSample full;
    full.smoothed = {0, 0, 0, 0, 100, 100, 100};
    // Loads of 100 percent against peaks of 1 or 4096 bytes per second say nothing about a busy
    // disk, which is why they must be held back.
    full.diskPeaks = {1.0, 4096, 1.0};
    MetricsBoard board;
    // The peaks standing at construction decide which kinds count as given. These are all below
    // the floor, so whatever comes later counts as measured.
    MetricsFeed feed(board, false, 0, full.diskPeaks);
    feed.cycleDone(full, nullptr, nullptr);
    auto s = board.current();
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->diskLoadShown[0] || s->diskLoadShown[1] || s->diskLoadShown[2]);
    // The bound tells a real time in seconds since 1970 from a stamp left at zero.
    EXPECT_GT(s->updateTimestamp, 1.7e9);

    // The write peak passes the floor after the feed was made, so it has to wait: still hidden at
    // one millisecond short of the settling time, shown when that last millisecond has passed.
    full.diskPeaks[DiskWriteKind] = MeaningfulDiskPeak;
    plat.sim.simClock().advance(DiskPeakSettleMs - 1);
    feed.cycleDone(full, nullptr, nullptr);
    EXPECT_FALSE(board.current()->diskLoadShown[1]);
    plat.sim.simClock().advance(1);
    feed.cycleDone(full, nullptr, nullptr);
    EXPECT_TRUE(board.current()->diskLoadShown[1]);
    EXPECT_FALSE(board.current()->diskLoadShown[0]) << "the read peak is still the small one";
    // Together with the settling time already passed, the clock has now moved 2^32 + 1000 ms since
    // the feed was made, so a 32-bit tick difference would come to just 1000 ms. The load must
    // stay shown, so the settled state has to be remembered and not worked out again from the
    // ticks.
    plat.sim.simClock().advance(0x100000000ull - DiskPeakSettleMs + 1000); // the tick wraps to 1 s
    feed.cycleDone(full, nullptr, nullptr);
    EXPECT_TRUE(board.current()->diskLoadShown[1]) << "settled once, for good";

    CycleSample saved = full;
    saved.diskPeaks = {MeaningfulDiskPeak * 2, 1.0, 1.0}; // as a saved maximum raises it
    MetricsBoard other;
    // The same peaks go to the constructor and into the sample, which makes the read peak a given
    // one. It shows in the first cycle with no clock movement, while the write peak of 1 stays
    // hidden.
    MetricsFeed given(other, false, 0, saved.diskPeaks);
    given.cycleDone(saved, nullptr, nullptr);
    EXPECT_TRUE(other.current()->diskLoadShown[0]);
    EXPECT_FALSE(other.current()->diskLoadShown[1]);
}

// Where no remedy runs and no probe looks, their families are left out, not written as zeros;
// a probe that sees no measured process still gives the count, with no top samples.
TEST(MetricsExposition, WhatDoesNotRunExportsNothing) {
    MetricsSnapshot s = windowSnapshot();
    // An empty optional means that nothing runs to produce the figure, which is different from a
    // count of zero, tested further down.
    s.remedies.reset();
    s.processCount.reset();
    const std::string headless = formatMetrics(s);
    // Fragments serve here instead of full names, so one string covers several families: "recover"
    // catches the RAM and crash recoveries alike, in names and in HELP texts.
    for (const char* absent :
         {"velocitrone_processes", "velocitrone_top_process", "recover", "stopped", "popups", "rule_"})
        EXPECT_EQ(headless.find(absent), std::string::npos) << absent;
    EXPECT_NE(headless.find("velocitrone_load_ratio{resource=\"disk_total\"} 0.75\n"), std::string::npos);

    // A count of zero is a real figure: the family is written, and the top process family keeps
    // its HELP and TYPE lines without samples.
    s.processCount = 0;
    s.topProcesses.clear();
    const std::string idle = formatMetrics(s);
    EXPECT_NE(idle.find("velocitrone_processes 0\n# HELP velocitrone_top_process_cpu_ratio"),
              std::string::npos);
    // The opening brace marks a sample line. Without it the search would hit the HELP and TYPE
    // lines, which are expected to remain.
    EXPECT_EQ(idle.find("velocitrone_top_process_cpu_ratio{"), std::string::npos);
}

// The busiest five of the probe's processes, most first and equal shares by id; gone processes
// are not counted, unmeasured ones are counted but not ranked; names without their folder.
TEST(MetricsExposition, TheBusiestProcessesOfTheProbe) {
    ScopedSimPlatform plat;
    PComputer root;
    // The rows are out of order on purpose. The gone process has a higher share than most, and
    // tie-b with id 14 comes before tie-a with id 9, so neither insertion order nor share alone
    // gives the expected list.
    const struct {
        int32_t id;
        const char* path;
        float cpu;
        int32_t state;
    } procs[] = {
        {10, "/usr/bin/idle", 0, P_UNCHANGED},
        {11, "/opt/x/busy", 90, P_UNCHANGED},
        {12, "gone", 99, P_GONE},
        {13, "new", -1, P_NEW},
        {14, "tie-b", 20, P_CHANGED},
        {9, "tie-a", 20, P_CHANGED},
        {15, "fifth", 5, P_UNCHANGED},
        {16, "sixth", 4, P_UNCHANGED},
        {17, "/bin/quo\"te", 150, P_UNCHANGED}, // a share above all processors is shown as all
    };
    for (const auto& p : procs) {
        auto node = std::make_unique<PProcess>();
        node->id = p.id;
        // Only the path is filled in, so the expected names have to be derived from it:
        // /opt/x/busy becomes busy, and a path without a folder stays as it is.
        node->path = p.path;
        node->cpuUsage = p.cpu;
        node->state = p.state;
        root.children.push_back(std::move(node));
    }
    // A window among the root's children must be passed over, since the tree mixes node kinds and
    // only processes are to be counted.
    auto window = std::make_unique<PWindow>();
    window->id = 99;
    root.children.push_back(std::move(window));

    MetricsSnapshot s;
    takeProcessFigures(root, s);
    ASSERT_TRUE(s.processCount);
    // Nine processes less the gone one make 8. The new one with a share of -1 is included here,
    // although it cannot be ranked.
    EXPECT_EQ(*s.processCount, 8);
    ASSERT_EQ(s.topProcesses.size(), TopProcessCount);
    // Percentages become ratios, and 150 is capped at 1.0 but still ranks ahead of 90. The 4
    // percent process is sixth and falls off the list.
    const std::pair<const char*, double> expected[] = {
        {"quo\"te", 1.0}, {"busy", 0.9}, {"tie-a", 0.2}, {"tie-b", 0.2}, {"fifth", 0.05}};
    for (size_t i = 0; i < TopProcessCount; ++i) {
        EXPECT_EQ(s.topProcesses[i].name, expected[i].first) << i;
        // The shares start out as floats, so 0.9 or 0.05 need not match the double exactly.
        EXPECT_NEAR(s.topProcesses[i].cpuRatio, expected[i].second, 1e-6) << i;
    }
}

TEST(MetricsExposition, TheBoardHandsOutTheLatestSnapshot) {
    MetricsBoard board;
    // Before the first publish there is no snapshot and the text is empty, so a reader has to
    // check the pointer before using it.
    EXPECT_EQ(board.current(), nullptr);
    EXPECT_EQ(board.text(), "");
    MetricsSnapshot s;
    s.version = "first";
    board.publish(s);
    auto held = board.current();
    // Changing the local snapshot and publishing again must not reach the one already held: the
    // board replaces its snapshot and does not edit it in place, and the reader's pointer keeps
    // the old one alive.
    s.version = "second";
    board.publish(s);
    EXPECT_EQ(held->version, "first") << "a reader keeps the snapshot it took while the cycle publishes";
    EXPECT_NE(board.text().find("velocitrone_build_info{version=\"second\"} 1\n"), std::string::npos);
}

} // namespace
