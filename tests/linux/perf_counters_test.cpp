/*
 * Checks how processor and disk counters are read from the text of /proc/stat and /proc/diskstats
 * and from the folders of /sys/block. The parsers are tried on literal text first, then the
 * counter service on fixture folders laid out like proc and sys, then the load sampler and the
 * tray bar fed by that service, and last the service on the running machine. writeMachine and
 * writeProcessors fill the fixture folders. A load needs two readings with different counters
 * between them, so the load test rewrites its stat file between calls.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

#include "app/tray/tray_bars.h"
#include "monitors/perf_wrap.h"
#include "platform/linux/linux_services.h"
#include "platform/linux/perf_counters.h"
#include "support/fixture_tree.h"
#include "support/monitor_test.h"

namespace {

TEST(CpuTimes, CpuLine) {
    struct Case {
        const char* what;
        const char* text;
        bool ok;
        // Idle is the fourth number plus the fifth, where there is one, and total is the sum of
        // the first eight. In the first case idle is 100 + 7 = 107 and total is 10 + 1 + 5 + 100 +
        // 7 + 2 + 3 + 4 = 132. The two 9s at the end stay out, because the kernel already counts
        // guest time within user and nice time.
        uint64_t idle, total;
    } cases[] = {
        {"current kernel",
         "cpu  10 1 5 100 7 2 3 4 9 9\ncpu0 5 0 2 50 3 1 1 2 0 0\ncpu1 5 1 3 50 4 1 2 2 9 9\n"
         "intr 1 2 3\n",
         true, 107, 132},
        {"old kernel, four fields", "cpu 10 0 5 85\ncpu0 10 0 5 85\n", true, 85, 100},
        {"cpu line not first", "intr 5\ncpu  1 1 1 1 1 1 1 1\n", true, 2, 8},
        {"too few fields", "cpu  1 2 3\ncpu0 1 2 3\n", false, 0, 0},
        {"no cpu line", "intr 1\nctxt 2\n", false, 0, 0},
        {"empty", "", false, 0, 0},
        {"letters", "cpu  a b c d e\n", false, 0, 0},
        {"truncated mid-line", "cpu  10 20 30 4", true, 4, 64},
        {"number too large", "cpu  99999999999999999999999 1 1 1\n", false, 0, 0},
        {"cpuset is not the cpu line", "cpufreq 1 2 3 4\n", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Four numbers are enough for a result, even when the text breaks off: "cpu  10 20 30 4"
        // gives idle 4 and total 64.
        auto t = parseCpuTimes(c.text);
        ASSERT_EQ(t.has_value(), c.ok) << c.what;
        if (!t)
            continue;
        EXPECT_EQ(t->idle, c.idle) << c.what;
        EXPECT_EQ(t->idle + t->busy, c.total) << c.what;
    }
}

// After the device name, the third number is sectors read and the seventh is sectors written. A
// line therefore needs at least seven counters: sda with six is dropped, sdb with exactly seven is
// kept, and extra counters do no harm.
TEST(Diskstats, LinesThatReadAndLinesThatDoNot) {
    const char* text =
        "   7       0 loop0 1 0 8 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
        " 254       0 vda 29721 7842 2849082 6137 23396 8204 1429536 4849 0 5188 12175 5957 20 "
        "287752 606 3526 581\n"
        " 254       1 vda1 100 0 200 0 50 0 300 0 0 0 0\n"
        "   8       0 sda 1 2 3 4 5 6\n" // too short
        "garbage line\n"
        "   8      16 sdb 1 2 30 4 5 6 70\n" // oldest format with 7 counters after the name
        "\n"
        "   8      32\n";
    // The loop device and the partition are still here, in the order of the text. The parser does
    // not judge devices; isWholeDisk does that.
    auto disks = parseDiskstats(text);
    ASSERT_EQ(disks.size(), 4u);
    EXPECT_EQ(disks[0].name, "loop0");
    EXPECT_EQ(disks[1].name, "vda");
    EXPECT_EQ(disks[1].sectorsRead, 2849082u);
    EXPECT_EQ(disks[1].sectorsWritten, 1429536u);
    EXPECT_EQ(disks[2].name, "vda1");
    EXPECT_EQ(disks[3].name, "sdb");
    EXPECT_EQ(disks[3].sectorsRead, 30u);
    EXPECT_EQ(disks[3].sectorsWritten, 70u);
}

// A machine with one disk and its partition, a loop device, a RAM disk, a mapped device on the
// partition and a CD drive.
void writeMachine(const FixtureTree& t, uint64_t vdaRead, uint64_t vdaWritten) {
    // The two processor lines add up to the first line (150 + 150 = 300 user ticks, and so on), so
    // a reader that added them as well would report double.
    t.write("proc/stat", "cpu  300 0 100 500 100 0 0 0 0 0\ncpu0 150 0 50 250 50 0 0 0 0 0\n"
                         "cpu1 150 0 50 250 50 0 0 0 0 0\n");
    // The arguments land in the third and seventh counters of vda. The devices that must be left
    // out carry large counts, so that adding one by mistake changes the totals.
    t.write("proc/diskstats", " 254 0 vda 1 0 " + std::to_string(vdaRead) + " 0 1 0 " +
                                  std::to_string(vdaWritten) +
                                  " 0 0 0 0 0 0 0 0 0 0\n"
                                  " 254 1 vda1 1 0 1000 0 1 0 1000 0 0 0 0\n"
                                  "   7 0 loop0 1 0 5000 0 1 0 5000 0 0 0 0\n"
                                  "   1 0 ram0 1 0 5000 0 1 0 5000 0 0 0 0\n"
                                  " 253 0 dm-0 1 0 5000 0 1 0 5000 0 0 0 0\n"
                                  "  11 0 sr0 1 0 10 0 0 0 0 0 0 0 0\n"
                                  "   8 0 gone 1 0 10 0 0 0 0 0 0 0 0\n");
    // As in sysfs, a partition's folder lies inside its disk's folder, so vda1 has no entry
    // directly under sys/block.
    t.mkdir("sys/block/vda/vda1");
    t.write("sys/block/vda/vda1/partition", "1\n");
    t.mkdir("sys/block/loop0");
    t.mkdir("sys/block/ram0");
    // dm-0 lists vda1 as the device below it. Its traffic also passes through vda, so counting
    // both would count the same bytes twice.
    t.mkdir("sys/block/dm-0/slaves/vda1");
    // An empty slaves folder must not make a drive look stacked; only an entry in it does.
    t.mkdir("sys/block/sr0/slaves");
}

TEST(WholeDisks, PartitionsVirtualAndStackedDevicesAreLeftOut) {
    FixtureTree t;
    writeMachine(t, 0, 0);
    std::string sys = t.path("sys");
    // The last three names would each lead to a folder that exists: sys/block itself, its parent
    // and the partition's folder. Finding a folder is therefore not enough to accept a name.
    struct Case {
        const char* name;
        bool whole;
    } cases[] = {{"vda", true},   {"sr0", true},   {"vda1", false}, {"loop0", false}, {"ram0", false},
                 {"dm-0", false}, {"gone", false}, {"", false},     {"..", false},    {"vda/vda1", false}};
    for (const Case& c : cases)
        EXPECT_EQ(isWholeDisk(sys, c.name), c.whole) << c.name;
}

TEST(LinuxPerfCounters, CountersFromAFixtureTree) {
    FixtureTree t;
    writeMachine(t, 2000, 600);
    // The clock counts nanoseconds, matching the frequency of 1000000000 checked below, so this
    // value is 5 seconds.
    int64_t now = 5000000000;
    auto perf = makeLinuxPerfCounters(t.path("proc"), t.path("sys"), [&] { return now; });

    auto cpu = perf->cpuTimes();
    ASSERT_TRUE(cpu);
    EXPECT_EQ(cpu->idle, 600u) << "idle + iowait, over both processors";
    EXPECT_EQ(cpu->busy, 400u);
    EXPECT_EQ(cpu->ticksPerSecond, uint64_t(sysconf(_SC_CLK_TCK)));

    auto disk = perf->diskBytes();
    ASSERT_TRUE(disk);
    // vda and sr0 count; the partition, loop, RAM and mapped devices do not.
    EXPECT_EQ(disk->read, (2000u + 10) * 512);
    EXPECT_EQ(disk->written, 600u * 512);
    EXPECT_EQ(disk->time, now);
    EXPECT_EQ(disk->frequency, 1000000000);

    // A proc folder that does not exist gives no result at all, rather than counters of zero that
    // could pass for a reading.
    auto none = makeLinuxPerfCounters(t.path("nothing"), t.path("sys"));
    EXPECT_FALSE(none->cpuTimes());
    EXPECT_FALSE(none->diskBytes());
}

TEST(LinuxPerfCounters, MalformedProcFilesServeNothingOrWhatReads) {
    FixtureTree t;
    t.write("proc/stat", "cpu garbage\n");
    // vda is a whole disk under sys, but two counters are too few, so its line adds nothing to the
    // total.
    t.write("proc/diskstats", "nonsense\n 254 0 vda 1 2\n");
    t.mkdir("sys/block/vda");
    auto perf = makeLinuxPerfCounters(t.path("proc"), t.path("sys"));
    EXPECT_FALSE(perf->cpuTimes());
    auto disk = perf->diskBytes();
    ASSERT_TRUE(disk);
    EXPECT_EQ(disk->read + disk->written, 0u) << "no disk line read: a total of 0";
}

// /proc/stat of a machine with n processors, each having run for `ticks` ticks, the first `busy`
// of them busy all that time and the rest idle.
void writeProcessors(const FixtureTree& t, int n, int busy, uint64_t ticks) {
    // Every processor starts with 1000 user and 1000 idle ticks. With ticks at 0 the value of busy
    // has no effect, which makes such a file a neutral baseline.
    const uint64_t base = 1000;
    auto line = [](const std::string& name, uint64_t user, uint64_t idle) {
        return name + " " + std::to_string(user) + " 0 0 " + std::to_string(idle) + " 0 0 0 0 0 0\n";
    };
    // The first line is the sum of the processor lines below it. For n = 2, busy = 1 and ticks =
    // 100, user and idle are both 2100, against 2000 each in the baseline: 100 of 200 new ticks
    // are busy, a load of 50 %.
    std::string text =
        line("cpu ", (base + ticks) * busy + base * (n - busy), base * busy + (base + ticks) * (n - busy));
    for (int i = 0; i < n; ++i)
        text += line("cpu" + std::to_string(i), base + (i < busy ? ticks : 0), base + (i < busy ? 0 : ticks));
    t.write("proc/stat", text + "intr 5\n");
}

// The CPU load the program shows is a share of all processors, whatever their number: one busy
// processor of n is 100 / n percent (to a whole percent), every processor busy is 100 %, and the
// tray's CPU bar follows.
class ProcStatLoad : public MonitorTest {};

TEST_F(ProcStatLoad, ProcessorsBusyOfAllOfThem) {
    for (int n : {1, 2, 16, 64}) {
        for (int busy : {0, 1, n / 2, n}) {
            SCOPED_TRACE(std::to_string(busy) + " busy of " + std::to_string(n));
            // A new sampler for each case, so that no baseline is carried over from the case
            // before.
            CpuSampler cpu;
            FixtureTree t;
            writeProcessors(t, n, 0, 0);
            sim.perfCounters = makeLinuxPerfCounters(t.path("proc"), t.path("sys"));
            cpu.load(); // the first call reads nothing
            advance(1000);
            cpu.load(); // the baseline
            writeProcessors(t, n, busy, 100);
            advance(1000);
            const double load = cpu.load();
            // The half percent of tolerance covers the rounding: one of 64 processors is 1.5625 %,
            // which becomes 2.
            EXPECT_NEAR(load, 100.0 * busy / n, 0.5) << "a whole percent";
            // The tray's CPU bar: full with every processor busy, half with half of them, flat
            // with one of many.
            const int bar = busy == n ? 11 : 2 * busy == n ? 5 : 0;
            EXPECT_EQ(trayBarHeight(load, false), bar);
        }
    }
}

TEST(LinuxPerfCounters, ThisMachinesProcessorIdleShareStaysWithinOne) {
    auto perf = makeLinuxPerfCounters();
    auto first = perf->cpuTimes();
    ASSERT_TRUE(first);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto second = perf->cpuTimes();
    ASSERT_TRUE(second);
    // Converted to double before subtracting, so a counter that went back would give a negative
    // share and fail below, instead of wrapping to a huge unsigned number.
    const double all = double(second->idle + second->busy) - double(first->idle + first->busy);
    ASSERT_GT(all, 0);
    const double idle = (double(second->idle) - double(first->idle)) / all;
    EXPECT_GE(idle, 0.0);
    EXPECT_LE(idle, 1.0);
}

TEST(LinuxPerfCounters, ThisMachinesDiskCountsAWrittenAndSyncedFile) {
    auto perf = makeLinuxPerfCounters();
    auto before = perf->diskBytes();
    ASSERT_TRUE(before);

    // The folder must lie on a real disk: a file in a memory file system would never reach the
    // disk counters. The process id keeps runs at the same time apart.
    std::string path = diskBackedFolder() + "/vt-disk-test-" + std::to_string(getpid());
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0) << path;
    std::vector<char> chunk(1 << 20, 'v');
    // Eight writes of 1 MiB. The fsync after them matters, since without it the data could still
    // be in the page cache when the counters are read again.
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(::write(fd, chunk.data(), chunk.size()), ssize_t(chunk.size()));
    ::fsync(fd);
    ::close(fd);
    ::unlink(path.c_str());

    auto after = perf->diskBytes();
    ASSERT_TRUE(after);
    // At least, not exactly, 8388608 bytes: the file system's own records and other programs may
    // write in the same interval.
    EXPECT_GE(after->written - before->written, uint64_t(8) << 20) << "8 MiB written and synced to " << path;
    EXPECT_GE(after->read, before->read);
    EXPECT_GT(after->time, before->time);
}

TEST(LinuxVersion, PresentsNt51) {
    OsVersionInfo info;
    ASSERT_TRUE(makeLinuxVersion()->GetVersionEx(info));
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(info.dwMajorVersion, 5u);
    EXPECT_EQ(info.dwMinorVersion, 1u);
}

} // namespace
