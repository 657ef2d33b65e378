/*
 * Checks how the processor is named, clocked and measured, first with made-up text and then on the
 * machine running the tests. The parsers and the Linux service get fixed cpuinfo and cpufreq
 * texts; the machine tests install a Cpu that forwards to the real service and records from inside
 * each pinned thread where and how it runs. Results of the program are compared with values read
 * here independently through CPUID, the time-stamp counter and /proc. Tests that need a fresh
 * detection call resetCpuInfo first, and affinity is put back after each machine test. Priority
 * limits are tried in a forked child, so this process keeps its own.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <linux/capability.h>
#include <mutex>
#include <sched.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
// Without it the clock comparison is skipped and ownBrandText gives an empty text, which leaves
// the kernel's model name as the one to expect.
#define VT_TEST_X86 1
#endif

#include "monitors/cpu_info.h"
#include "platform/linux/cpu_description.h"
#include "platform/linux/file_text.h"
#include "platform/linux/linux_services.h"
#include "support/fixture_tree.h"

namespace {

// The cases fix an order of preference: model name, then Hardware, then Processor, wherever they
// stand in the text, with upper and lower case told apart. An empty value passes the choice on to
// the next key. A name is cut at kMaxDescribedName bytes but never inside a character: with one
// byte left, the two-byte \xc3\xa9 is dropped whole and the name ends one byte short of the limit.
TEST(CpuDescription, NameOfCpuinfo) {
    const std::string longLine(1 << 20, 'x');
    struct Case {
        const char* what;
        std::string text;
        std::string name;
    } cases[] = {
        {"x86",
         "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t:   Intel(R) Xeon(R) Gold  \nflags\t\t: "
         "fpu\n",
         "Intel(R) Xeon(R) Gold"},
        {"the first entry's", "model name\t: First\n\nmodel name\t: Second\n", "First"},
        {"old ARM: processor numbers its entries",
         "Processor\t: ARMv7 Processor rev 5 (v7l)\nprocessor\t: 0\nHardware\t: BCM2709\n", "BCM2709"},
        {"Processor alone", "processor\t: 0\nProcessor\t: ARMv6-compatible rev 7\n",
         "ARMv6-compatible rev 7"},
        {"model name before Hardware", "Hardware\t: Board\nmodel name\t: ARMv7 Processor rev 4 (v7l)\n",
         "ARMv7 Processor rev 4 (v7l)"},
        {"an empty model name names nothing", "model name\t:   \nHardware\t: Board\n", "Board"},
        {"arm64: numbers only", "processor\t: 0\nBogoMIPS\t: 108.00\nCPU part\t: 0xd08\n", ""},
        {"empty", "", ""},
        {"no colon", "model name Intel\n", ""},
        {"a 1 MB line before the name", "flags\t: " + longLine + "\nmodel name\t: After Long\n",
         "After Long"},
        {"a 1 MB name is cut", "model name\t: " + longLine + "\n", std::string(kMaxDescribedName, 'x')},
        {"cut before a partial character",
         "model name\t: " + std::string(kMaxDescribedName - 1, 'y') + "\xc3\xa9\n",
         std::string(kMaxDescribedName - 1, 'y')},
        {"no line end at the end", "model name : Last Line", "Last Line"},
        {"CR LF", "model name\t: Windows Text\r\n", "Windows Text"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(processorNameOfCpuinfo(c.text), c.name) << c.what;
}

// The text is in kHz and the result in MHz, so 2400000 gives 2400 and 1 gives 0.001. Blanks around
// the number are accepted; a sign, a fraction, letters, no digits or a number too large give 0,
// which stands for an unknown clock.
TEST(CpuDescription, ClockOfCpufreq) {
    struct Case {
        const char* text;
        double mhz;
    } cases[] = {{"2400000\n", 2400},
                 {"1512000", 1512},
                 {" 800000 \n", 800},
                 {"1", 0.001},
                 {"", 0},
                 {"\n", 0},
                 {"abc", 0},
                 {"-5", 0},
                 {"12.5", 0},
                 {"99999999999999999999999", 0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(clockMhzOfCpufreq(c.text), c.mhz) << c.text;
}

// One service object is asked again after each write, so it must read its files at each call and
// not keep the first answer. A missing file and an empty one both give an empty name.
TEST(CpuDescription, TheServiceReadsItsFolders) {
    FixtureTree t;
    auto cpu = makeLinuxCpu(t.path("proc"), t.path("sys"));
    EXPECT_EQ(cpu->describedName(), ""); // no cpuinfo
    EXPECT_EQ(cpu->describedClockMhz(0), 0);
    t.write("proc/cpuinfo", "");
    EXPECT_EQ(cpu->describedName(), "");
    t.write("proc/cpuinfo", "processor : 0\nHardware : Fixture Board\n");
    t.write("sys/devices/system/cpu/cpu1/cpufreq/cpuinfo_max_freq", "1800000\n");
    EXPECT_EQ(cpu->describedName(), "Fixture Board");
    // Only cpu1 has a cpufreq file: processor 0 gets 0, not its neighbour's 1800.
    EXPECT_EQ(cpu->describedClockMhz(0), 0);
    EXPECT_EQ(cpu->describedClockMhz(1), 1800);
    // The name comes after a line of over 1 MB, so reading only a first block of the file would
    // miss it.
    t.write("proc/cpuinfo", "flags : " + std::string(1 << 20, 'f') + "\nmodel name : Past The Flags\n");
    EXPECT_EQ(cpu->describedName(), "Past The Flags");
}

// Linux keeps a nice value for each thread, and PRIO_PROCESS with a thread id reads that one
// thread's.
int threadNice() {
    return getpriority(PRIO_PROCESS, id_t(gettid()));
}

// Finds out by trying whether nice -20 is allowed. The attempt is made on a short-lived thread, so
// the caller's own nice value is not touched.
bool mayRaiseToTop() {
    bool ok = false;
    std::thread([&] {
        const int before = threadNice();
        ok = setpriority(PRIO_PROCESS, id_t(gettid()), -20) == 0;
        setpriority(PRIO_PROCESS, id_t(gettid()), before);
    }).join();
    return ok;
}

// The policy of every thread of this process now, from /proc/self/task/*/stat (field 41).
std::vector<int> threadPolicies() {
    std::vector<int> policies;
    DIR* dir = opendir("/proc/self/task");
    if (!dir)
        return policies;
    while (dirent* e = readdir(dir)) {
        // Skips "." and ".."; the other names are thread ids.
        if (e->d_name[0] == '.')
            continue;
        auto stat = readTextFile(std::string("/proc/self/task/") + e->d_name + "/stat");
        if (!stat)
            continue; // ended meanwhile
        // Field 2 is the thread's name in parentheses and may itself hold blanks and parentheses,
        // so counting fields is reliable only after the last one.
        size_t paren = stat->rfind(')');
        if (paren == std::string::npos)
            continue;
        // Two characters on, past the parenthesis and the blank, the text starts with field 3;
        // that is why the count below begins at 3.
        std::istringstream in(stat->substr(paren + 2));
        std::string field;
        for (int i = 3; i <= 41 && in >> field; ++i)
            if (i == 41)
                policies.push_back(std::stoi(field));
    }
    closedir(dir);
    return policies;
}

// The real service, watched from inside each pinned thread.
class WatchedCpu : public Cpu {
public:
    // `processor` is the one asked for, `runningOn` the one the thread found itself on.
    // `onlyThere` tells whether the thread's affinity mask held the asked processor and no other.
    struct Seen {
        int processor, runningOn, policy, nice;
        bool onlyThere;
    };
    int processorCount() override { return real->processorCount(); }
    std::vector<int> usableProcessors() override { return real->usableProcessors(); }
    // Wraps the work so that the records are made on the pinned thread itself, the only place
    // where these calls describe it. `seen` has no lock, so two pinned runs must not overlap.
    bool runPinned(int processor, const std::function<void()>& work) override {
        return real->runPinned(processor, [&] {
            cpu_set_t set;
            CPU_ZERO(&set);
            sched_getaffinity(0, sizeof set, &set);
            seen.push_back({processor, sched_getcpu(), sched_getscheduler(0), threadNice(),
                            CPU_COUNT(&set) == 1 && CPU_ISSET(processor, &set)});
            work();
            // A second record after the work shows whether processor, policy or nice changed
            // meanwhile. The mask is not read again, hence the plain true. Each run therefore
            // leaves two records, which the count in PinnedRaisedNeverRealTimeAndPutBack relies
            // on.
            seen.push_back({processor, sched_getcpu(), sched_getscheduler(0), threadNice(), true});
        });
    }
    int raisePriority() override { return real->raisePriority(); }
    void restorePriority(int saved) override { real->restorePriority(saved); }
    void lowerThreadPriority() override { real->lowerThreadPriority(); }
    bool hasCpuid() override { return real->hasCpuid(); }
    CpuidRegs cpuid(uint32_t leaf) override { return real->cpuid(leaf); }
    uint64_t readTimeStampCounter() override { return real->readTimeStampCounter(); }
    int64_t readCounter() override { return real->readCounter(); }
    int64_t counterFrequency() override { return real->counterFrequency(); }
    std::string describedName() override { return real->describedName(); }
    double describedClockMhz(int processor) override { return real->describedClockMhz(processor); }

    std::unique_ptr<Cpu> real = makeLinuxCpu();
    std::vector<Seen> seen;
};

class ThisMachineCpu : public ::testing::Test {
protected:
    // Drops any processor data detected earlier, so that the tests detect through the watched
    // service, and saves the affinity mask that a test may narrow.
    void SetUp() override {
        resetCpuInfo();
        old_ = setPlatform(&machine_);
        machine_.cpu = std::make_unique<WatchedCpu>();
        sched_getaffinity(0, sizeof mask_, &mask_);
    }
    // The mask goes back first because threads started later inherit it. The last reset keeps
    // results measured here from reaching a later test.
    void TearDown() override {
        sched_setaffinity(0, sizeof mask_, &mask_);
        setPlatform(old_);
        resetCpuInfo();
    }
    // The cast holds because SetUp puts a WatchedCpu there; a test that sets another Cpu must not
    // call this.
    WatchedCpu& watched() { return static_cast<WatchedCpu&>(*machine_.cpu); }

    Platform machine_;
    Platform* old_ = nullptr;
    cpu_set_t mask_{};
};

// The processor's brand text read here apart from the program, without surrounding blanks.
std::string ownBrandText() {
#ifdef VT_TEST_X86
    unsigned r[12] = {};
    // The brand text takes the extended leaves 0x80000002 to 0x80000004, so it is read only if the
    // highest extended leaf reaches that far.
    if (__get_cpuid_max(0x80000000, nullptr) < 0x80000004)
        return "";
    for (unsigned i = 0; i < 3; ++i)
        __cpuid_count(0x80000002 + i, 0, r[4 * i], r[4 * i + 1], r[4 * i + 2], r[4 * i + 3]);
    // Three leaves of four 4-byte registers fill 48 bytes; the 49th stays zero and ends the text
    // even when the brand uses all of them.
    char text[49] = {};
    std::memcpy(text, r, 48);
    return trimmed(text);
#else
    return "";
#endif
}

// A worker that lowers its priority lowers its own thread's only, and never past the lowest.
TEST(LowerThreadPriority, TheCallingThreadAloneGoesTwoStepsDown) {
    auto cpu = makeLinuxCpu();
    const int own = threadNice();
    // The start at 18 tries the lower end: two steps down would be 20, but the lowest priority is
    // nice 19.
    for (int start : {own, 18}) {
        SCOPED_TRACE(start);
        int from = 0, after = 0;
        std::thread worker([&] {
            setpriority(PRIO_PROCESS, id_t(gettid()), start);
            // Read back, not taken from `start`, because the system may refuse the change; the
            // expectation then still starts from the real value.
            from = threadNice();
            cpu->lowerThreadPriority();
            after = threadNice();
        });
        // `from` and `after` are plain ints written by the worker, so they may be read only after
        // the join.
        worker.join();
        EXPECT_EQ(after, std::min(from + 2, 19));
        EXPECT_EQ(threadNice(), own) << "the caller's other threads keep theirs";
    }
}

TEST_F(ThisMachineCpu, TheNameIsTheSystemsModelName) {
    auto text = readTextFile("/proc/cpuinfo");
    ASSERT_TRUE(text);
    std::string modelName;
    // Takes the first model name line with a value; lines with an empty one are passed over, as in
    // the parser's cases.
    forEachLine(*text, [&](const std::string& line) {
        if (modelName.empty() && line.rfind("model name", 0) == 0 && line.find(':') != std::string::npos)
            modelName = trimmed(line.substr(line.find(':') + 1));
    });
    if (modelName.empty())
        GTEST_SKIP() << "no model name in /proc/cpuinfo";
    // The kernel names the processor once, when it starts; a virtual machine resumed on another
    // host answers CPUID for that host, which is what the program reads.
    const std::string brand = ownBrandText();
    if (!brand.empty() && brand != modelName) {
        std::cout << "[ NOTE     ] the kernel's model name \"" << modelName << "\" dates from its start; the "
                  << "processor now answers \"" << brand << "\"\n";
        EXPECT_EQ(GetCpuName(), brand);
    } else {
        EXPECT_EQ(GetCpuName(), modelName);
    }
}

#ifdef VT_TEST_X86
// The time-stamp counter's rate over one second of the monotonic clock, apart from the program.
double tscMhzOverOneSecond() {
    // The counter is read just inside the two clock readings, so when the sleep lasts longer than
    // a second both sides grow alike and the rate holds.
    timespec a{}, b{};
    clock_gettime(CLOCK_MONOTONIC, &a);
    const uint64_t c0 = __rdtsc();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const uint64_t c1 = __rdtsc();
    clock_gettime(CLOCK_MONOTONIC, &b);
    // Counts per microsecond are MHz: 2400000000 counts in 1000000 microseconds give 2400. The
    // nanosecond part may be negative and still adds up: from 5 s 999950000 ns to 7 s 50000 ns is
    // 2000000 - 999900 = 1000100 microseconds.
    const double micros = double(b.tv_sec - a.tv_sec) * 1e6 + double(b.tv_nsec - a.tv_nsec) / 1e3;
    return double(c1 - c0) / micros;
}

// The middle of three runs, so a single run disturbed by other load does not decide the result.
template <class F> double medianOf3(F f) {
    double v[3] = {double(f()), double(f()), double(f())};
    std::sort(v, v + 3);
    return v[1];
}

void expectClockNearTheTimeStampCounter() {
    const double reference = medianOf3(tscMhzOverOneSecond);
    // The reset inside the lambda makes each of the three runs measure anew; the median of one
    // kept value would prove nothing. The tolerance is 2 percent, 48 MHz at 2400.
    const double measured = medianOf3([] {
        resetCpuInfo();
        return GetCpuClockMhz();
    });
    EXPECT_NEAR(measured, reference, reference * 0.02);
}
#endif

TEST_F(ThisMachineCpu, TheClockIsTheTimeStampCountersRate) {
#ifdef VT_TEST_X86
    expectClockNearTheTimeStampCounter();
#else
    GTEST_SKIP() << "no time-stamp counter on this processor";
#endif
}

TEST_F(ThisMachineCpu, OnProcessorOneAlone) {
    if (!CPU_ISSET(1, &mask_))
        GTEST_SKIP() << "this machine has no processor 1 for the program";
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(1, &one);
    // Must come before Detect, which is to find only what the thread may use. Index 0 then stands
    // for processor number 1, so code that takes an index for a processor number fails here.
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    Detect d;
    ASSERT_TRUE(d.ready());
    EXPECT_EQ(d.usableCount(), 1);
    EXPECT_EQ(d.processorNumber(0), 1);
    std::string name;
    EXPECT_TRUE(d.GetName(0, name));
#ifdef VT_TEST_X86
    expectClockNearTheTimeStampCounter();
#endif
}

// Every usable processor is detected on a thread of its own, pinned to it, at the highest
// ordinary priority allowed and never under a real-time policy; the caller's priority comes back.
TEST_F(ThisMachineCpu, PinnedRaisedNeverRealTimeAndPutBack) {
    const int before = threadNice();
    const int expectedNice = mayRaiseToTop() ? -20 : before;
    std::atomic<bool> done{false};
    std::mutex lock;
    std::vector<int> policies;
    // Polls the policies of all threads in the process while detection runs, so it can also notice
    // threads that were not started through runPinned.
    std::thread watcher([&] {
        while (!done) {
            auto now = threadPolicies();
            std::lock_guard<std::mutex> hold(lock);
            policies.insert(policies.end(), now.begin(), now.end());
        }
    });
    for (int i = 0; i < 5; ++i) {
        resetCpuInfo();
        GetCpuClockMhz();
    }
    // The watcher ends on this flag; after the join `policies` can be read without the lock.
    done = true;
    watcher.join();
    EXPECT_EQ(threadNice(), before);
    // Without a single policy read, the loop below would pass without checking anything.
    EXPECT_FALSE(policies.empty());
    for (int policy : policies)
        EXPECT_TRUE(policy != SCHED_FIFO && policy != SCHED_RR) << policy;
    const std::vector<int> usable = watched().usableProcessors();
    // Five rounds, two records for each pinned run, and at most 32 processors: 4 usable ones give
    // 40 records, 64 give 320.
    ASSERT_EQ(watched().seen.size(), 5 * 2 * std::min<size_t>(usable.size(), 32));
    for (const WatchedCpu::Seen& s : watched().seen) {
        EXPECT_TRUE(s.onlyThere) << s.processor;
        EXPECT_EQ(s.runningOn, s.processor);
        EXPECT_NE(s.policy, SCHED_FIFO);
        EXPECT_NE(s.policy, SCHED_RR);
        EXPECT_EQ(s.nice, expectedNice);
    }
}

TEST_F(ThisMachineCpu, AThreadThatCannotBePinnedDoesNotRun) {
    bool ran = false;
    // One number below the range and one beyond the plain cpu_set_t. runPinned must return false
    // for both and not fall back to running the work unpinned.
    for (int processor : {-1, CPU_SETSIZE * 16})
        EXPECT_FALSE(watched().real->runPinned(processor, [&] { ran = true; })) << processor;
    EXPECT_FALSE(ran);
    // Failing to pin to processor 0 is accepted only where this program may not use that
    // processor.
    EXPECT_TRUE(watched().real->runPinned(0, [&] { ran = sched_getcpu() == 0; }) || !CPU_ISSET(0, &mask_));
}

// raisePriority and restorePriority in a child without CAP_SYS_NICE and with the given
// RLIMIT_NICE: the nice values while raised and after; {98, 98} when the limit cannot be set.
std::pair<int, int> niceRaisedAndRestored(rlim_t limit) {
    // A child is used because a dropped capability cannot be taken back and a lowered hard limit
    // needs a privilege to raise. 99 means that no pipe could be made, 96 that the child's answer
    // did not arrive whole.
    int out[2];
    if (pipe(out) != 0)
        return {99, 99};
    pid_t child = fork();
    if (child == 0) {
        int result[2] = {98, 98};
        rlimit rl{limit, limit};
        __user_cap_header_struct hdr{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct caps[2]{};
        // Nice is set to 0 before CAP_SYS_NICE goes, since coming down from a higher value may
        // need it. If a step fails, the result stays {98, 98}.
        if (setrlimit(RLIMIT_NICE, &rl) == 0 && setpriority(PRIO_PROCESS, 0, 0) == 0 &&
            syscall(SYS_capget, &hdr, caps) == 0) {
            // The capability's number is below 32, so its bit is in the first of the two data
            // elements. It is cleared in the permitted set as well, or the child could switch it
            // on again.
            caps[0].effective &= ~(1u << CAP_SYS_NICE);
            caps[0].permitted &= ~(1u << CAP_SYS_NICE);
            if (syscall(SYS_capset, &hdr, caps) == 0) {
                auto cpu = makeLinuxCpu();
                const int saved = cpu->raisePriority();
                result[0] = getpriority(PRIO_PROCESS, 0);
                cpu->restorePriority(saved);
                result[1] = getpriority(PRIO_PROCESS, 0);
            }
        }
        [[maybe_unused]] ssize_t n = write(out[1], result, sizeof result);
        // Leaves without running the exit handlers and buffered output that the child copied from
        // the test program.
        _exit(0);
    }
    // With the parent's write end closed, read sees the end of the pipe if the child dies early,
    // and does not wait forever.
    close(out[1]);
    int result[2] = {97, 97};
    if (read(out[0], result, sizeof result) != sizeof result)
        result[0] = result[1] = 96;
    close(out[0]);
    waitpid(child, nullptr, 0);
    return {result[0], result[1]};
}

TEST(CpuPriority, RaisedAsFarAsAllowedAndPutBack) {
    // RLIMIT_NICE allows nice down to 20 - limit: 25 gives -5, 39 gives -19, 40 gives -20. For 0
    // and 20 nothing better than the starting 0 is allowed, so the value must stay there.
    struct Case {
        rlim_t limit;
        int raised;
    } cases[] = {{0, 0}, {20, 0}, {25, -5}, {39, -19}, {40, -20}};
    for (const Case& c : cases) {
        auto [raised, after] = niceRaisedAndRestored(c.limit);
        if (raised == 98) // raising the hard limit needs CAP_SYS_RESOURCE
            continue;
        EXPECT_EQ(raised, c.raised) << c.limit;
        EXPECT_EQ(after, 0) << c.limit;
    }
}

} // namespace
