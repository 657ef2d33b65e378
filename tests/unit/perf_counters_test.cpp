/*
 * Runs the counter parser over performance data blocks assembled in memory, then the calls built
 * on it over a simulated platform. The PerfBlock tests take a good block, often damage one field
 * or its length, and check which failures give -1 and which merely give 0. The MonitorTest tests
 * first set the simulated version, registry or performance data and then ask through the public
 * functions, so their order within a test matters: later checks build on values left by earlier
 * ones.
 */
#include "monitors/perf_wrap.h"
#include "support/perf_blocks.h"

using namespace PerfWrap;

namespace {

// Passes the vector's real size along with its data, so the parser's bounds are those of the
// allocation.
CounterValue parse(const std::vector<uint8_t>& b, uint32_t counter, const std::string& instance = "_Total") {
    return parseCounter(b.data(), b.size(), counter, instance);
}

// One object, 234, with counters 220 and 222 for three instances. Each pair holds an instance's
// values in counter order, so 222 of "1 D:" is 21. "_Total" comes last, which makes a search for
// it step over the other two. All values and times differ, so a read from a wrong place shows.
std::vector<uint8_t> threeDisks() {
    return blocks::make(
        234, {{220, blocks::BulkCount}, {222, blocks::BulkCount}},
        std::vector<blocks::Instance>{{u"0 C:", {10, 11}}, {u"1 D:", {20, 21}}, {u"_Total", {30, 32}}}, {},
        {5000, 1000, 777});
}

TEST(PerfBlock, FindsTheNamedInstanceAfterOthersWithoutRegardToCase) {
    auto b = threeDisks();
    EXPECT_EQ(parse(b, 220).value, 30);
    EXPECT_EQ(parse(b, 222).value, 32);
    EXPECT_EQ(parse(b, 222, "_TOTAL").value, 32);
    EXPECT_EQ(parse(b, 220, "1 d:").value, 20);
    CounterValue v = parse(b, 220);
    EXPECT_EQ(v.time, 5000) << "a counter off the 100 ns base takes PerfTime";
    EXPECT_EQ(v.freq, 1000);
}

// Two outcomes callers must tell apart: an unknown instance reads as 0 with the time still filled
// in, an undefined counter as -1.
TEST(PerfBlock, MissingInstanceGivesZeroAndMissingCounterFails) {
    auto b = threeDisks();
    CounterValue v = parse(b, 220, "2 E:");
    EXPECT_EQ(v.value, 0);
    EXPECT_EQ(v.time, 5000);
    EXPECT_EQ(parse(b, 218).value, -1) << "a counter the object does not define";
    auto none = blocks::make(234, {{220, blocks::BulkCount}}, std::vector<blocks::Instance>{}, {}, {1, 1, 1});
    EXPECT_EQ(parse(none, 220).value, 0) << "an object with no instance at all";
}

TEST(PerfBlock, ObjectWithoutInstancesAndTheInverseTimerTimeBase) {
    auto b = blocks::cpuNt4(123456789, 987654321);
    // This block has no instances, so the empty name is passed and the value comes from the object
    // itself.
    CounterValue v = parse(b, 240, "");
    EXPECT_EQ(v.value, 123456789);
    EXPECT_EQ(v.time, 987654321) << "PERF_100NSEC_TIMER_INV takes PerfTime100nSec";
    auto total = blocks::cpu(42, 4242);
    EXPECT_EQ(parse(total, 6).value, 42);
    EXPECT_EQ(parse(total, 6).time, 4242);
}

TEST(PerfBlock, NoObjectsFails) {
    auto b = threeDisks();
    // Only the count is changed; the object's bytes are still there, so the failure comes from the
    // count alone.
    blocks::put32(b, 28, 0); // NumObjectTypes
    EXPECT_EQ(parse(b, 220).value, -1);
}

// Each case overwrites one 32-bit field of an otherwise good block and expects -1.
TEST(PerfBlock, MalformedBlocksFailWithoutReadingOutside) {
    using blocks::ObjectAt;
    size_t firstDef = ObjectAt + blocks::ObjectHeader;
    // Instances follow the counter definitions. The factor 2 matches the two counters of
    // threeDisks and must change with them.
    size_t firstInst = ObjectAt + blocks::ObjectHeader + 2 * blocks::CounterDef;
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        const char* instance;
        // 222 is the second definition, so the search has to pass the first, which some cases
        // damage. The cases that name 218 search for a counter that is not there, and 220 is the
        // one whose own offset is damaged.
        uint32_t counter = 222;
    } cases[] = {
        {"header length beyond the block", 24, 0x7FFFFFF0, "_Total"},
        {"header length near 2^32", 24, 0xFFFFFFFF, "_Total"},
        {"object header length beyond", ObjectAt + 8, 100000, "_Total"},
        {"definition length beyond", ObjectAt + 4, 0xFFFFFF00, "_Total"},
        {"counter definition of length 0", firstDef, 0, "_Total"},
        {"huge counter count, counter not defined", ObjectAt + 32, 0xFFFFFFFF, "_Total", 218},
        {"counter offset beyond", firstDef + 36, 0xFFFFFFF0, "_Total", 220},
        {"instance of length 0", firstInst, 0, "_Total"},
        {"instance longer than the block", firstInst, 0x10000, "_Total"},
        {"name offset outside the instance", firstInst + 16, 0xFFFF, "_Total"},
        {"more instances than the block holds", ObjectAt + 40, 1000000, "missing"},
    };
    for (const Case& c : cases) {
        // A fresh block for each case, so damage does not add up.
        auto b = threeDisks();
        blocks::put32(b, c.at, c.value);
        // The damage comes before the wanted instance, so the walk meets it.
        EXPECT_EQ(parse(b, c.counter, c.instance).value, -1) << c.what;
    }
}

// The wanted value belongs to the last counter of the last instance, and even a block short of one
// byte must give -1.
TEST(PerfBlock, EveryTruncationOfABlockFailsOrReadsWhatIsThere) {
    auto full = threeDisks();
    for (size_t len = 0; len < full.size(); ++len) {
        // A copy of exactly len bytes, so a read past it is caught by the sanitizer build.
        std::vector<uint8_t> cut(full.begin(), full.begin() + long(len));
        CounterValue v = parseCounter(cut.data(), cut.size(), 222, "_Total");
        EXPECT_EQ(v.value, -1) << "cut at " << len;
    }
    // The uncut block still reads, so the failures above come from the cutting.
    EXPECT_EQ(parse(full, 222).value, 32);
}

TEST(PerfBlock, NonAsciiAndOverlongInstanceNames) {
    // 300 characters exceed the 255 bytes kept of a name. "_Total" stands behind this instance, so
    // finding its 7 shows that cutting a name does not upset the step to the next one.
    std::u16string longName(300, u'x');
    auto b = blocks::make(234, {{220, blocks::BulkCount}},
                          std::vector<blocks::Instance>{{u"Диск é", {5}}, {longName, {6}}, {u"_Total", {7}}},
                          {}, {1, 1, 1});
    EXPECT_EQ(parse(b, 220, "Диск é").value, 5);
    EXPECT_EQ(parse(b, 220, std::string(255, 'x')).value, 6) << "names are cut at 255 bytes";
    EXPECT_EQ(parse(b, 220).value, 7);
}

TEST_F(MonitorTest, QueryCounterAsksThePlatformForTheObject) {
    // -5 is neither a failure code nor a served value, so a still unchanged time proves that a
    // failed query leaves it alone.
    int64_t time = -5, freq = -5;
    EXPECT_EQ(QueryCounter("234", 220, "_Total", time, freq), -1) << "no data served";
    EXPECT_EQ(time, -5);
    sim.simPerfData().blocks["234"] = blocks::disk(1000, 2000, 3000, 10000000);
    EXPECT_EQ(QueryCounter("234", 222, "_Total", time, freq), 2000);
    EXPECT_EQ(time, 3000);
    EXPECT_EQ(freq, 10000000);
    EXPECT_EQ(QueryCounter("234", 218, "_Total", time, freq), 3000);
}

TEST_F(MonitorTest, PerfOsKindFromTheVersion) {
    struct Case {
        uint32_t platformId, major, minor;
        bool ok;
        PerfOsKind kind;
    } cases[] = {
        {VER_PLATFORM_WIN32_NT, 4, 0, true, Nt4},   {VER_PLATFORM_WIN32_NT, 5, 0, true, Win2000},
        {VER_PLATFORM_WIN32_NT, 5, 1, true, WinXP}, {VER_PLATFORM_WIN32_NT, 5, 2, true, Other},
        {VER_PLATFORM_WIN32_NT, 6, 1, true, Other}, {VER_PLATFORM_WIN32_WINDOWS, 4, 10, true, Win9x},
        {VER_PLATFORM_WIN32s, 3, 1, true, Other},   {VER_PLATFORM_WIN32_NT, 5, 1, false, Other},
    };
    for (const Case& c : cases) {
        // The simulated version takes major and minor first and the platform id last, while Case
        // lists the platform id first.
        sim.simVersion().info = {c.major, c.minor, 0, c.platformId};
        sim.simVersion().ok = c.ok;
        EXPECT_EQ(GetPerfOsKind(), c.kind) << c.platformId << " " << c.major << "." << c.minor;
    }
}

// The registry value disables: 1 means off, 0 or no value means on. CpuLoad is governed by
// PerfOSKey; the disk counters share PerfDiskKey, so switching DiskWrite off also switches
// DiskTotal off.
TEST_F(MonitorTest, CountersSwitches) {
    EXPECT_TRUE(CountersEnabled(CpuLoad)) << "key without the value";
    setHklmDword(PerfOSKey, DisableValue, 1);
    EXPECT_FALSE(CountersEnabled(CpuLoad));
    EXPECT_TRUE(CountersEnabled(DiskRead)) << "PerfDisk is its own switch";
    EXPECT_TRUE(EnableCounters(CpuLoad, true));
    EXPECT_EQ(hklmDword(PerfOSKey, DisableValue), 0u);
    EXPECT_TRUE(EnableCounters(DiskWrite, false));
    EXPECT_EQ(hklmDword(PerfDiskKey, DisableValue), 1u);
    EXPECT_FALSE(CountersEnabled(DiskTotal));
    EXPECT_FALSE(EnableCounters(0, true));
    EXPECT_FALSE(EnableCounters(5, true));

    // The refused write leaves the 1 stored above, so the disk counters stay off.
    sim.simRegistry().readOnlyRoots.insert(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(EnableCounters(DiskRead, true)) << "no administrator rights";
    EXPECT_FALSE(CountersEnabled(DiskRead));

    // That 1 is still in the registry, yet the counters count as enabled once the version says
    // Windows 9x.
    sim.simVersion().info = {4, 10, 0, VER_PLATFORM_WIN32_WINDOWS};
    EXPECT_TRUE(CountersEnabled(DiskRead)) << "Windows 9x has no switches";
    EXPECT_FALSE(EnableCounters(DiskRead, true));
}

TEST_F(MonitorTest, CountersKeyMissingMeansSwitchedOff) {
    // Empties the whole registry. A missing key means off, unlike a key that merely lacks the
    // value.
    sim.simRegistry().tree = RegTree{};
    EXPECT_FALSE(CountersEnabled(DiskRead));
    EXPECT_FALSE(EnableCounters(DiskRead, true)) << "the key is never created";
    EXPECT_EQ(sim.simRegistry().tree.find(HKEY_LOCAL_MACHINE, PerfDiskKey), nullptr);
}

// Starting and stopping succeed only for a statistic that exists. The value can still be read
// after collection was stopped.
TEST_F(MonitorTest, Windows9xStatistics) {
    sim.simRegistry().setStat("VFat\\BReadsSec", 1234);
    EXPECT_TRUE(SetStatCollection("VFAT\\BREADSSEC", true)) << "statistic names ignore case";
    EXPECT_TRUE(SetStatCollection("VFat\\BReadsSec", false));
    EXPECT_FALSE(SetStatCollection("VFat\\BWritesSec", true));
    EXPECT_EQ(ReadStat("vfat\\breadssec"), 1234u);
    EXPECT_EQ(ReadStat("VFat\\BWritesSec"), 0u) << "a missing statistic reads as 0";
}

} // namespace
