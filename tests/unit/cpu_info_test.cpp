/*
 * Gives simulated CPUID answers, counters and processor lists to the detection code and checks the
 * names, model codes, features, cache sizes and clock it reports. leavesOf turns an X86 value into
 * a table of leaves, use installs that table, and Detect, GetCpuName or GetCpuClockMhz then read
 * it. The last two keep a successful detection for the run, so resetCpuInfo must come between a
 * changed machine and a fresh answer, whereas each new Detect looks again. The log and the read
 * counts of the simulated processor show how much work was done and in which order.
 */
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <stdexcept>

#include "monitors/cpu_info.h"
#include "platform/sim/sim_platform.h"

namespace {

// What an x86 processor of the simulated machine answers.
struct X86 {
    // Must have twelve characters, since leavesOf copies three blocks of four without checking the
    // length; hence the blank that ends "SiS SiS SiS ".
    const char* vendor = "GenuineIntel";
    uint32_t signature = 0x0652; // leaf 1 EAX: family 6, model 5, stepping 2
    uint32_t features = 0x11;    // leaf 1 EDX: a floating-point unit and a time-stamp counter
    uint32_t maxStandard = 2;
    // The low byte is the number of rounds and the byte above it a descriptor. In the tables below
    // 0x40 means no L2, and 0x41 to 0x44 mean 128 KB, 256 KB, 512 KB and 1 MB.
    uint32_t leaf2Eax = 0x4301; // one descriptor round, L2 of 512 KB
    // The brand is read only if this reaches 0x80000004, the last of its three leaves.
    uint32_t maxExtended = 0;   // 0: no extended leaves
    std::string brand = "";     // leaves 0x80000002..4
    uint32_t l2Kb = 0;          // leaf 0x80000006 ECX bits 31-16
};

// Builds the answers of a processor with these values. Standard leaves 1 and 2 are left out when
// they lie above maxStandard. The extended ones are all put in once maxExtended is not zero, even
// those beyond it, so that a test can tell whether the detection respects the maximum or reads on.
std::map<uint32_t, CpuidRegs> leavesOf(const X86& p) {
    std::map<uint32_t, CpuidRegs> leaves;
    CpuidRegs leaf0{p.maxStandard, 0, 0, 0};
    // CPUID spreads the vendor text over EBX, EDX and ECX in this order: "Genu", "ineI", "ntel".
    std::memcpy(&leaf0.ebx, p.vendor, 4);
    std::memcpy(&leaf0.edx, p.vendor + 4, 4);
    std::memcpy(&leaf0.ecx, p.vendor + 8, 4);
    leaves[0] = leaf0;
    if (p.maxStandard >= 1)
        leaves[1] = {p.signature, 0, 0, p.features};
    if (p.maxStandard >= 2)
        leaves[2] = {p.leaf2Eax, 0, 0, 0};
    if (p.maxExtended) {
        leaves[0x80000000] = {p.maxExtended, 0, 0, 0};
        // Zeros fill up a short brand text. One of 48 bytes leaves no room for a terminating zero,
        // which a row of the first table relies on.
        char text[48] = {};
        std::memcpy(text, p.brand.data(), std::min<size_t>(p.brand.size(), 48));
        for (uint32_t i = 0; i < 3; ++i) {
            uint32_t w[4];
            std::memcpy(w, text + 16 * i, 16);
            // Each leaf carries 16 bytes in EAX, EBX, ECX and EDX, so leaf 0x80000003 starts at
            // byte 16 of the text.
            leaves[0x80000002 + i] = {w[0], w[1], w[2], w[3]};
        }
        // The size goes into the upper half of ECX: 256 KB becomes 0x01000000.
        leaves[0x80000006] = {0, 0, p.l2Kb << 16, 0};
    }
    return leaves;
}

// The kept detection outlives a single test, so it is dropped on both sides: a test neither starts
// with the processor of an earlier one nor leaves its own behind. TearDown still runs before
// machine is destroyed.
class CpuInfo : public ::testing::Test {
protected:
    void SetUp() override { resetCpuInfo(); }
    void TearDown() override { resetCpuInfo(); }
    // Changes the leaves only; the clock, the usable processors and the log stay as they are. It
    // does not drop a kept detection either, which several tests below depend on.
    void use(const X86& p) { cpu.standard.leaves = leavesOf(p); }

    ScopedSimPlatform machine;
    // Refers to the processor the machine starts with, so it has to be declared after machine.
    // Tests that put another one into machine.sim.cpu fetch it through simCpu() and leave this
    // reference alone.
    SimCpu& cpu = machine.sim.simCpu();
};

TEST_F(CpuInfo, OldProcessorsAreNamedByTheirModelNewOnesByTheirBrandText) {
    // The same signature can lead to several names, since the L2 size decides: 0x0652 is code 112
    // without L2, 108 with 512 KB and 109 with 1 MB, and falls back to 199 when leaf 2 gives no
    // usable answer. A brand text replaces the name but not the code, so "Example CPU 2.4GHz"
    // still comes with 299.
    struct Case {
        const char* what;
        X86 p;
        int code;
        std::string name;
    } cases[] = {
        {"Pentium II, 512 KB", {.signature = 0x0652}, 108, "Intel Pentium II"},
        {"no L2 at all", {.signature = 0x0652, .leaf2Eax = 0x4001}, 112, "Intel Celeron"},
        {"L2 of 1 MB is above 1,048,575",
         {.signature = 0x0652, .leaf2Eax = 0x4401},
         109,
         "Intel Pentium II Xeon"},
        {"no L2 descriptor", {.signature = 0x0652, .leaf2Eax = 0x0801}, 199, "Intel processor"},
        {"two descriptor rounds", {.signature = 0x0652, .leaf2Eax = 0x4302}, 199, "Intel processor"},
        {"one standard leaf: no leaf 2", {.signature = 0x0652, .maxStandard = 1}, 199, "Intel processor"},
        {"128 KB exactly", {.signature = 0x0665, .leaf2Eax = 0x4101}, 113, "Intel Celeron"},
        {"256 KB", {.signature = 0x0665, .leaf2Eax = 0x4201}, 114, "Intel Mobile Pentium II"},
        {"below 1 MB", {.signature = 0x0672, .leaf2Eax = 0x4301}, 110, "Intel Pentium III"},
        {"1 MB", {.signature = 0x0672, .leaf2Eax = 0x4401}, 111, "Intel Pentium III Xeon"},
        {"family 6, model 3", {.signature = 0x0633}, 108, "Intel Pentium II"},
        {"family 6, model 8", {.signature = 0x0683}, 107, "Intel Pentium III"},
        {"486 SL from stepping 3", {.signature = 0x0443, .maxStandard = 1}, 102, "Intel 486 SL"},
        {"486 below stepping 3", {.signature = 0x0442, .maxStandard = 1}, 101, "486-class processor DX"},
        {"486 without FPU",
         {.signature = 0x0442, .features = 0x10, .maxStandard = 1},
         101,
         "486-class processor SX"},
        {"486 DX4", {.signature = 0x0483, .maxStandard = 1}, 104, "Intel 486 DX4"},
        {"Pentium MMX OverDrive",
         {.signature = 0x1543, .maxStandard = 1},
         106,
         "Intel Pentium MMX OverDrive"},
        {"family 15", {.signature = 0x0F24}, 199, "Intel processor"},
        {"K5 model 3", {.vendor = "AuthenticAMD", .signature = 0x0530, .maxStandard = 1}, 201, "AMD K5"},
        {"AMD model 4",
         {.vendor = "AuthenticAMD", .signature = 0x0540, .maxStandard = 1},
         299,
         "AMD processor"},
        {"K6-2", {.vendor = "AuthenticAMD", .signature = 0x0580, .maxStandard = 1}, 203, "AMD K6-2"},
        {"Athlon", {.vendor = "AuthenticAMD", .signature = 0x0612, .maxStandard = 1}, 205, "AMD Athlon"},
        {"6x86", {.vendor = "CyrixInstead", .signature = 0x0520, .maxStandard = 1}, 302, "Cyrix 6x86"},
        {"6x86MX", {.vendor = "CyrixInstead", .signature = 0x0600, .maxStandard = 1}, 303, "Cyrix 6x86MX"},
        {"WinChip 2",
         {.vendor = "CentaurHauls", .signature = 0x0580, .maxStandard = 1},
         401,
         "IDT WinChip 2"},
        {"unknown vendor",
         {.vendor = "SiS SiS SiS ", .signature = 0x0500, .maxStandard = 1},
         -1,
         "Unknown processor"},
        {"the extended maximum must reach the last brand leaf",
         {.signature = 0x0652, .maxExtended = 0x80000003, .brand = "Brand Never Read"},
         108,
         "Intel Pentium II"},
        {"a blank brand text names nothing",
         {.signature = 0x0652, .maxExtended = 0x80000004, .brand = "      "},
         108,
         "Intel Pentium II"},
        {"brand text, blanks around it removed",
         {.vendor = "AuthenticAMD",
          .signature = 0x0F51,
          .maxExtended = 0x80000008,
          .brand = "   Example CPU 2.4GHz  "},
         299,
         "Example CPU 2.4GHz"},
        // No word of a brand list in it: kept as it reads, never translated.
        {"a brand text without brand words",
         {.signature = 0x0F51, .maxExtended = 0x80000004, .brand = "Zeta Quantum X9 Octa"},
         199,
         "Zeta Quantum X9 Octa"},
        {"a brand text of the whole 48 bytes",
         {.signature = 0x0652,
          .maxExtended = 0x80000004,
          .brand = "A Brand Text That Fills Each One Of Its 48 Bytes"},
         108,
         "A Brand Text That Fills Each One Of Its 48 Bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        use(c.p);
        // Without this GetCpuName would go on giving the name of the row before, because use
        // leaves the kept detection in place.
        resetCpuInfo();
        Detect d;
        int code = 0;
        ASSERT_TRUE(d.GetModelCode(0, code));
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(GetCpuName(), c.name);
    }
}

TEST_F(CpuInfo, FeaturesSignatureAndCacheAsTheLeavesTellThem) {
    // The signature reads by its hex digits: 0x1652 is type 1, family 6, model 5, stepping 2. A
    // floating-point unit adds 2 to the mask, and the row with a second standard leaf has 4 more.
    struct Case {
        const char* what;
        X86 p;
        uint32_t mask;
        CpuSignature sig;
        // Whether the processor says anything about its cache, apart from the size. Extended
        // leaves up to 0x80000005 count as a description although the L2 size, one leaf further,
        // is out of reach and stays 0; ending at 0x80000004 they describe nothing.
        bool described;
        uint32_t l2;
    } cases[] = {
        {"leaf 2 descriptors", {.signature = 0x1652, .maxStandard = 2}, 7, {6, 5, 2, 1}, true, 512 * 1024},
        {"no FPU, one standard leaf",
         {.signature = 0x0543, .features = 0x10, .maxStandard = 1},
         1,
         {5, 4, 3, 0},
         false,
         0},
        {"extended L2 size",
         {.signature = 0x0612, .maxStandard = 1, .maxExtended = 0x80000006, .l2Kb = 256},
         3,
         {6, 1, 2, 0},
         true,
         256 * 1024},
        {"extended leaves end before the size",
         {.signature = 0x0612, .maxStandard = 1, .maxExtended = 0x80000005, .l2Kb = 256},
         3,
         {6, 1, 2, 0},
         true,
         0},
        {"extended leaves end at the brand",
         {.signature = 0x0612, .maxStandard = 1, .maxExtended = 0x80000004, .l2Kb = 256},
         3,
         {6, 1, 2, 0},
         false,
         0},
    };
    // No reset is needed between the rows, since only Detect is asked and each new one reads the
    // leaves itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        use(c.p);
        Detect d;
        uint32_t mask = 0;
        CpuSignature sig;
        CpuCacheInfo cache;
        ASSERT_TRUE(d.GetFeatureMask(0, mask) && d.GetSignature(0, sig) && d.GetCacheInfo(0, cache));
        EXPECT_EQ(mask, c.mask);
        EXPECT_EQ(sig.family, c.sig.family);
        EXPECT_EQ(sig.model, c.sig.model);
        EXPECT_EQ(sig.stepping, c.sig.stepping);
        EXPECT_EQ(sig.type, c.sig.type);
        EXPECT_EQ(cache.l2Described, c.described);
        EXPECT_EQ(cache.l2Bytes, c.l2);
    }
}

// The answer to leaf 0x80000000 counts only if it looks like an extended maximum. The echoed leaf
// 0 gives 2 there, so the brand leaves must not be used although the table holds them, and the
// name comes from the model.
TEST_F(CpuInfo, ExtendedLeavesThatEchoTheStandardOnesAreNone) {
    X86 p{.maxStandard = 2, .maxExtended = 0x80000004, .brand = "Echo"};
    auto leaves = leavesOf(p);
    leaves[0x80000000] = leaves[0]; // an old processor answers unknown leaves with leaf 0
    cpu.standard.leaves = leaves;
    EXPECT_EQ(GetCpuName(), "Intel Pentium II");
    // Otherwise the second check would only see the kept name of the first.
    resetCpuInfo();
    leaves[0x80000000] = {0x00000004, 1, 2, 3}; // bit 31 clear
    cpu.standard.leaves = leaves;
    EXPECT_EQ(GetCpuName(), "Intel Pentium II");
}

// Mask value 2, the floating-point unit, decides between DX and SX for the 486 class. Type 1 makes
// code 105 an OverDrive, type 2 does not. A code without a name of its own gives "Unknown
// processor".
TEST_F(CpuInfo, ModelNamesAndTheirSuffixes) {
    struct Case {
        int code;
        uint32_t mask;
        int type;
        const char* name;
    } cases[] = {
        {3, 0, 0, "386-class processor"},       {100, 0, 0, "386-class processor"},
        {4, 2, 0, "486-class processor DX"},    {101, 0, 0, "486-class processor SX"},
        {105, 2, 1, "Intel Pentium OverDrive"}, {105, 2, 2, "Intel Pentium"},
        {12345, 0, 0, "Unknown processor"},     {-1, 0, 0, "Unknown processor"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modelName(c.code, c.mask, c.type), c.name) << c.code;
}

// Round values in MHz as the time-stamp counter shows them, one per round.
TEST_F(CpuInfo, ClockRoundsRunUntilTheLastThreeAgreeWithinAboutOneMhz) {
    // Three rounds agree when three times each value lies within 3 of their sum. For 2398, 2400,
    // 2400 the sum is 7198 and 3 * 2398 = 7194 is 4 away, so a fourth round runs. The result is a
    // third of the sum, or of the sum plus one where that divides evenly: 7199 gives 2400. In the
    // last row the first three average 2000 too, but lie far apart, so it takes rounds 4 to 6 to
    // settle it.
    struct Case {
        std::vector<double> rounds;
        float mhz;
        int roundsRun;
        int shown; // what GetCpuClockMhz shows
    } cases[] = {
        {{2400}, 2400.0f, 3, 2400},
        {{2399, 2400, 2400}, 2400.0f, 3, 2400},           // s + 1 = 7200 is divisible by 3
        {{2400, 2400, 2401}, float(7201 / 3.0), 3, 2400}, // 2400.33 truncated
        {{2399, 2400, 2401}, 2400.0f, 3, 2400},           // each 3 from the sum: agree
        {{2398, 2400, 2400, 2400}, 2400.0f, 4, 2400},     // 4 from the sum: one more round
        {{2399.5}, 2399.0f, 3, 2399},                     // remainder exactly half: down
        {{2399.51}, 2400.0f, 3, 2400},                    // just over half: up
        {{3000, 2000, 1000, 2000, 2000, 2000}, 2000.0f, 6, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rounds.front());
        // A processor of its own, measured directly, so that timeStampReads counts this one
        // measurement: two reads a round.
        SimCpu local;
        local.standard.leaves = leavesOf({});
        local.standard.clockMhz = c.rounds;
        float mhz = 0;
        local.runPinned(0, [&] { mhz = MeasureClock(local); });
        EXPECT_FLOAT_EQ(mhz, c.mhz);
        EXPECT_EQ(local.timeStampReads, uint64_t(2 * c.roundsRun));
        // The same through the overview's figure, which truncates.
        resetCpuInfo();
        // Nothing the previous row left in the simulated processor may count here, and the reset
        // above makes GetCpuClockMhz measure again instead of repeating its last figure.
        machine.sim.cpu = std::make_unique<SimCpu>();
        machine.sim.simCpu().standard.leaves = leavesOf({});
        machine.sim.simCpu().standard.clockMhz = c.rounds;
        machine.sim.simCpu().usable = {0};
        EXPECT_EQ(GetCpuClockMhz(), c.shown);
    }
}

// Twenty rounds are the limit. If even the last three do not agree, their average is still the
// result: 2400, 2410 and 2400 add up to 7210, a third of which is about 2403.33.
TEST_F(CpuInfo, RoundsThatNeverAgreeEndAfterTheTwentieth) {
    struct Case {
        size_t agreeFrom; // the first of the rounds at 2400 after alternating ones; beyond 20: never
        int roundsRun;
        float mhz;
    } cases[] = {{16, 18, 2400},               // rounds 16..18 agree
                 {18, 20, 2400},               // rounds 18..20 agree at the last round there is
                 {99, 20, float(7210 / 3.0)}}; // rounds 18..20: 2400, 2410, 2400
    for (const Case& c : cases) {
        SCOPED_TRACE(c.agreeFrom);
        std::vector<double> rounds;
        // Odd rounds show 2410 and even ones 2400, too far apart to agree, until agreeFrom. Forty
        // values are twice what may run, so a stop at twenty cannot come from the list running
        // out.
        for (size_t r = 1; r <= 40; ++r)
            rounds.push_back(r >= c.agreeFrom ? 2400 : (r % 2 ? 2410 : 2400));
        SimCpu local;
        local.standard.leaves = leavesOf({});
        local.standard.clockMhz = rounds;
        float mhz = 0;
        local.runPinned(0, [&] { mhz = MeasureClock(local); });
        EXPECT_FLOAT_EQ(mhz, c.mhz);
        EXPECT_EQ(local.timeStampReads, uint64_t(2 * c.roundsRun));
    }
}

// Counters that run for months, a time-stamp counter that wraps, and counters that fail.
TEST_F(CpuInfo, ClockMeasurementOverLongRunningFailingAndStandingCounters) {
    // At 10 MHz, 48,000,000,000 ticks are 4,800 seconds, or 4,800,000,000 microseconds, more than
    // 32 bits hold. The wrapping time stamp starts 300,000 below its top, while three rounds of
    // 100 microseconds at 2400 MHz take 720,000 cycles. With steps of 7 a wait of 1000 ticks ends
    // at 1001: 240,240 cycles over 100 counted microseconds are 2402.4, rounded to 2402.
    struct Case {
        const char* what;
        int64_t counter;
        int64_t step;
        int64_t frequency;
        uint64_t timeStamp;
        float mhz;
    } cases[] = {
        {"just started", 0, 1, 10000000, 0, 2400},
        {"80 minutes of counter time", 48000000000, 1, 10000000, 0, 2400},
        {"a counter of centuries", int64_t(1) << 62, 1, 10000000, 0, 2400},
        {"the time-stamp counter wraps", 1000, 1, 10000000, ~uint64_t(0) - 300000, 2400},
        // Whole microseconds: 1001 ticks count as 100.
        {"a counter moving 7 ticks at a time", 1000, 7, 10000000, 0, 2402},
        {"no counter frequency", 1000, 1, 0, 0, 0},
        {"a frequency below 10", 1000, 1, 9, 0, 0},
        {"a counter that stands still", 1000, 0, 10000000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimCpu local;
        local.standard.leaves = leavesOf({});
        local.standard.timeStamp = c.timeStamp;
        local.counter = c.counter;
        local.counterStep = c.step;
        local.frequency = c.frequency;
        // Starts at a value no row expects, so the 0 of a failing counter must come from
        // MeasureClock itself.
        float mhz = -1;
        local.runPinned(0, [&] { mhz = MeasureClock(local); });
        EXPECT_FLOAT_EQ(mhz, c.mhz);
        // A standing counter is given up on after one wait, not one per round.
        EXPECT_LE(local.counterReads, 20 * 1051 + kCounterWaitReadings);
    }
}

// A counter that stands still spoils only the clock figure; the name found in the same detection
// stays.
TEST_F(CpuInfo, AStandingCounterStillGivesTheNameAndZeroMhz) {
    use({.maxExtended = 0x80000004, .brand = "Virtual Example 9000"});
    cpu.counterStep = 0;
    EXPECT_EQ(GetCpuName(), "Virtual Example 9000");
    EXPECT_EQ(GetCpuClockMhz(), 0);
}

TEST_F(CpuInfo, WithoutATimeStampCounterTheClockIs100) {
    // Keeps the floating-point bit and drops 0x10, the time-stamp counter. The clock figure is
    // then a fixed one, with no time stamp read at all.
    use({.features = 0x01});
    EXPECT_EQ(GetCpuClockMhz(), 100);
    EXPECT_EQ(cpu.timeStampReads, 0u);
}

// The limit counts usable processors, not their numbers: processor 32 alone is index 0, but as the
// 33rd in a row it is dropped. Numbers are sorted and repeated ones merged, so {3, 1, 3} becomes 1
// and 3. An index equal to the count is already outside and gives -1 or false.
TEST_F(CpuInfo, TheFirst32UsableProcessorsAreDetectedEachOnItsOwn) {
    auto numbers = [](int from, int to) {
        std::vector<int> v;
        for (int i = from; i <= to; ++i)
            v.push_back(i);
        return v;
    };
    struct Case {
        const char* what;
        std::vector<int> usable;
        int count;
        int first, last; // processor numbers of the first and last usable index
    } cases[] = {
        {"one processor", {1}, 1, 1, 1},
        {"processors 0 to 31", numbers(0, 31), 32, 0, 31},
        {"processors 0 to 32: the 33rd is left out", numbers(0, 32), 32, 0, 31},
        {"processor 32 alone", {32}, 1, 32, 32},
        {"processors 31 and 32", {31, 32}, 2, 31, 32},
        {"out of order and twice", {3, 1, 3}, 2, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cpu.usable = c.usable;
        // More than the highest number in the table, so that processor 32 exists.
        cpu.processors = 64;
        // Leaves only the entries of the one Detect below for the count at the end.
        cpu.log.clear();
        Detect d;
        ASSERT_TRUE(d.ready());
        ASSERT_EQ(d.usableCount(), c.count);
        EXPECT_EQ(d.processorNumber(0), c.first);
        EXPECT_EQ(d.processorNumber(c.count - 1), c.last);
        EXPECT_EQ(d.processorNumber(c.count), -1);
        std::string name;
        EXPECT_FALSE(d.GetName(c.count, name));
        EXPECT_FALSE(d.GetName(-1, name));
        EXPECT_EQ(cpu.log.size(), size_t(c.count + 2)); // raise, one run each, restore
    }
}

// Processor 1 has answers of its own in cpu.own, while use fills the standard ones. As processor 0
// is not usable, neither its name nor its clock may show.
TEST_F(CpuInfo, TheNameIsTheFirstUsableProcessorsOwn) {
    cpu.usable = {1};
    use({.maxExtended = 0x80000004, .brand = "Processor Zero"});
    cpu.own[1].leaves = leavesOf({.maxExtended = 0x80000004, .brand = "Processor One"});
    cpu.own[1].clockMhz = {1800};
    EXPECT_EQ(GetCpuName(), "Processor One");
    EXPECT_EQ(GetCpuClockMhz(), 1800);
}

TEST_F(CpuInfo, DetectedOnceForTheRun) {
    use({.maxExtended = 0x80000004, .brand = "First Chip"});
    EXPECT_EQ(GetCpuName(), "First Chip");
    // Taken after the first name. The clock was measured in that same detection, so asking for it
    // later adds nothing to the log.
    const size_t runs = cpu.log.size();
    use({.maxExtended = 0x80000004, .brand = "Second Chip"});
    EXPECT_EQ(GetCpuName(), "First Chip");
    GetCpuClockMhz();
    EXPECT_EQ(cpu.log.size(), runs) << "no second detection, no second clock measurement";
    resetCpuInfo();
    EXPECT_EQ(GetCpuName(), "Second Chip");
}

// A detection without a usable processor is not kept: once processor 0 is usable the name appears
// with no resetCpuInfo in between.
TEST_F(CpuInfo, NoAffinityMeansNothingDetectedAndAskedAgainLater) {
    use({.maxExtended = 0x80000004, .brand = "Later Chip"});
    cpu.usable = {};
    Detect d;
    EXPECT_FALSE(d.ready());
    std::string name;
    EXPECT_FALSE(d.GetName(0, name));
    EXPECT_EQ(GetCpuName(), "");
    EXPECT_EQ(GetCpuClockMhz(), 0);
    cpu.usable = {0};
    EXPECT_EQ(GetCpuName(), "Later Chip");
}

TEST_F(CpuInfo, OneDetectionServesTheRunUntilForgotten) {
    use({.maxExtended = 0x80000004, .brand = "First Chip"});
    EXPECT_EQ(GetCpuName(), "First Chip");
    EXPECT_EQ(GetCpuClockMhz(), 2400);
    use({.maxExtended = 0x80000004, .brand = "Second Chip"});
    EXPECT_EQ(GetCpuName(), "First Chip");
    // One raise means one detection, which served both names and the clock.
    EXPECT_EQ(std::count(cpu.log.begin(), cpu.log.end(), "raise"), 1);
    resetCpuInfo();
    EXPECT_EQ(GetCpuName(), "Second Chip");
}

// The priority is raised before the first thread and put back after the last, whatever became
// of the threads; the threads run raised.
TEST_F(CpuInfo, ThePriorityIsRaisedForTheDetectionAndAlwaysPutBack) {
    // The log is compared whole, so the order counts as well: raise first, restore to the old
    // value 5 last. A refused raise does not stop the threads, which then run at 5.
    // firstHasRecords also tells what GetCpuName gives, since it looks at the first processor only
    // and stays empty even where the second one was read.
    struct Case {
        const char* what;
        std::set<int> noThread, notPinned;
        bool mayRaise;
        std::vector<std::string> log;
        bool firstHasRecords;
    } cases[] = {
        {"both run", {}, {}, true, {"raise", "run 0 at -20", "run 1 at -20", "restore 5"}, true},
        {"first not pinned", {}, {0}, true, {"raise", "not pinned 0", "run 1 at -20", "restore 5"}, false},
        {"no thread for the first",
         {0},
         {},
         true,
         {"raise", "no thread 0", "run 1 at -20", "restore 5"},
         false},
        {"none at all", {0, 1}, {}, true, {"raise", "no thread 0", "no thread 1", "restore 5"}, false},
        {"not allowed to raise",
         {},
         {},
         false,
         {"raise refused", "run 0 at 5", "run 1 at 5", "restore 5"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetCpuInfo();
        use({.maxExtended = 0x80000004, .brand = "Raised Chip"});
        cpu.log.clear();
        cpu.nice = 5;
        cpu.threadFails = c.noThread;
        cpu.pinFails = c.notPinned;
        cpu.mayRaise = c.mayRaise;
        EXPECT_EQ(GetCpuName(), c.firstHasRecords ? "Raised Chip" : "");
        EXPECT_EQ(cpu.log, c.log);
        EXPECT_EQ(cpu.nice, 5);
        // A second detection, which writes to the log again and therefore comes after the
        // comparison.
        Detect d;
        std::string name;
        EXPECT_TRUE(d.ready());
        EXPECT_EQ(d.GetName(0, name), c.firstHasRecords);
        // Only a missing thread can cost the second processor its records here, as no row has it
        // among notPinned.
        EXPECT_EQ(d.GetName(1, name), c.noThread.count(1) == 0);
    }
}

TEST_F(CpuInfo, ADetectionThatFailsLeavesNoRecordsAndThePriorityPutBack) {
    // Fails at every leaf, so no record is ever completed. The exception must not reach the
    // caller: Detect is still ready, but has no name to give, and the priority goes back to 3.
    struct Throwing : SimCpu {
        CpuidRegs cpuid(uint32_t) override { throw std::runtime_error("processor fault"); }
    };
    machine.sim.cpu = std::make_unique<Throwing>();
    SimCpu& local = machine.sim.simCpu();
    local.standard.leaves = leavesOf({});
    local.nice = 3;
    Detect d;
    std::string name;
    EXPECT_TRUE(d.ready());
    EXPECT_FALSE(d.GetName(0, name));
    EXPECT_EQ(local.nice, 3);
    EXPECT_EQ(local.log.back(), "restore 3");
}

// Without leaves the name is the system's description with the blanks around it removed, and the
// clock is the system's figure for the first processor. A figure for processor 1 alone is not
// borrowed, so the clock is then 0.
TEST_F(CpuInfo, ProcessorsWithoutCpuidAreNamedAndTimedByTheSystem) {
    struct Case {
        const char* what;
        std::string described;
        std::map<int, double> maxMhz;
        const char* name;
        int mhz;
    } cases[] = {
        {"named, with cpufreq",
         "  ARMv7 Processor rev 10 (v7l) ",
         {{0, 1800}, {1, 1200}},
         "ARMv7 Processor rev 10 (v7l)",
         1800},
        {"cpufreq of another processor only", "BCM2835", {{1, 1200}}, "BCM2835", 0},
        {"nothing described", "", {}, "Unknown processor", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetCpuInfo();
        cpu.standard.leaves.clear();
        cpu.name = c.described;
        cpu.maxMhz = c.maxMhz;
        EXPECT_EQ(GetCpuName(), c.name);
        EXPECT_EQ(GetCpuClockMhz(), c.mhz);
        Detect d;
        int vendor = 0, code = 0;
        CpuSignature sig;
        // Vendor class and model code are answered with -1, whereas the signature is refused,
        // having no leaf to come from.
        EXPECT_TRUE(d.GetVendorClass(0, vendor) && d.GetModelCode(0, code));
        EXPECT_EQ(vendor, -1);
        EXPECT_EQ(code, -1);
        EXPECT_FALSE(d.GetSignature(0, sig));
    }
    // All rows share this processor, so the zero covers every one of them.
    EXPECT_EQ(cpu.timeStampReads, 0u);
}

// The maxima may serve as limits to compare with, not as a number of leaves to walk through:
// 0x7FFFFFFF of them would keep the detection busy far too long.
TEST_F(CpuInfo, AnAbsurdLeafMaximumIsReadOnlyAsFarAsNeeded) {
    X86 p{.maxExtended = 0xFFFFFFFF, .brand = "Hypervisor Says Anything"};
    p.maxStandard = 0x7FFFFFFF;
    use(p);
    EXPECT_EQ(GetCpuName(), "Hypervisor Says Anything");
}

// A platform without the processor service ends like one without affinity: not ready, an empty
// name and 0 MHz.
TEST_F(CpuInfo, NoProcessorServiceMeansNothingDetected) {
    machine.sim.cpu.reset();
    EXPECT_FALSE(Detect().ready());
    EXPECT_EQ(GetCpuName(), "");
    EXPECT_EQ(GetCpuClockMhz(), 0);
}

} // namespace
