/*
 * Checks the tree nodes of the probe, from their starting values through copying and child lookup
 * to the thinning of a usage series. Times are in days, taken from a simulated clock, so a test
 * sets the clock before it builds nodes or adds samples. Thinning hangs on one counter shared by
 * all series: an append raises it, and the append that brings it to 102 runs a pass over its own
 * series. Tests therefore often set the counter to 101 and make a single append.
 */
#include <gtest/gtest.h>

#include "platform/sim/sim_platform.h"
#include "probe/pinfo.h"

namespace {

class Nodes : public ::testing::Test {
protected:
    // The counter is static and outlives a test, so appends made by one test would otherwise bring
    // forward the pass in the next.
    void SetUp() override { PStats::thinningCounter = 0; }
    ScopedSimPlatform plat;
    // Refers into plat, so it has to be declared after it: members are built in declaration order.
    SimClock& clock = plat.sim.simClock();
};

// A single pixel is enough, since its colour tells one icon from another.
std::unique_ptr<PIcon> icon(uint32_t colour) {
    auto i = std::make_unique<PIcon>();
    i->width = i->height = 1;
    i->pixels = {colour};
    return i;
}

TEST_F(Nodes, ConstructionValues) {
    clock.setNow(46000.25);
    PComputer c;
    PProcess p;
    PWindow w;
    PAutostart a;
    PStats s;
    PLog l;
    // The order is that of the codes, with the series (16) before the autostart entry (32).
    int32_t codes[] = {c.type, p.type, w.type, s.type, a.type, l.type};
    EXPECT_EQ(std::vector<int32_t>(std::begin(codes), std::end(codes)),
              (std::vector<int32_t>{1, 2, 8, 16, 32, 64}));
    for (PInfo* n : std::initializer_list<PInfo*>{&c, &p, &w, &a, &s, &l}) {
        EXPECT_EQ(n->state, P_NEW);
        EXPECT_EQ(n->id, 0);
        EXPECT_DOUBLE_EQ(n->time, 46000.25);
    }
    EXPECT_EQ(p.mainWindow, -1);
    EXPECT_EQ(p.cpuUsage, -1.0f);
    EXPECT_EQ(p.memUsage, -1);
    // The range starts inside out, so the first ordinary sample lowers the minimum and raises the
    // maximum at once.
    EXPECT_EQ(s.minValue, 1.0e9f) << "until the first sample";
    EXPECT_EQ(s.maxValue, -1.0e9f);
    EXPECT_DOUBLE_EQ(s.firstTime, 46000.25);
    EXPECT_DOUBLE_EQ(l.startTime, l.lastTime);
}

TEST_F(Nodes, GetChildFindsTheFirstMatch) {
    PProcess p;
    EXPECT_EQ(p.getChild(P_ID_CPU_USAGE), nullptr) << "a process without series children";
    auto first = std::make_unique<PWindow>();
    first->id = 7;
    auto second = std::make_unique<PWindow>();
    second->id = 7;
    // Taken before the move: the unique_ptr changes hands, but the window stays at the same
    // address.
    PInfo* expected = first.get();
    p.children.push_back(std::move(first));
    p.children.push_back(std::move(second));
    EXPECT_EQ(p.getChild(7), expected);
    EXPECT_EQ(p.getChild(8), nullptr);
}

TEST_F(Nodes, CloneCopiesTheFiguresButNotTheChildrenOrTheSample) {
    PProcess p;
    p.id = 42;
    p.name = "Editor";
    p.path = "gedit";
    p.basePriority = 8;
    p.threadCount = 5;
    p.cpuUsage = 12.5f;
    // More than 32 bits can hold, so a narrowing copy would be noticed.
    p.memUsage = 5000000000;
    // These two belong to the measuring of the original and must come out as 0 in the copy, unlike
    // the finished figures above.
    p.lastCpuTime = 0.5;
    p.lastSampleTime = 46000;
    p.state = P_CHANGED;
    p.icon = icon(0xff00ff00);
    p.children.push_back(std::make_unique<PWindow>());
    auto copy = p.clone();
    auto& c = static_cast<PProcess&>(*copy);
    EXPECT_EQ(c.id, 42);
    EXPECT_EQ(c.name, "Editor");
    EXPECT_EQ(c.path, "gedit");
    EXPECT_EQ(c.state, P_CHANGED);
    EXPECT_EQ(c.threadCount, 5);
    EXPECT_EQ(c.cpuUsage, 12.5f);
    EXPECT_EQ(c.memUsage, 5000000000);
    EXPECT_TRUE(c.children.empty());
    EXPECT_EQ(c.lastCpuTime, 0.0);
    EXPECT_EQ(c.lastSampleTime, 0.0);
    ASSERT_TRUE(c.icon);
    EXPECT_NE(c.icon.get(), p.icon.get()) << "its own icon object";
    EXPECT_EQ(c.icon->pixels, p.icon->pixels);
}

// The types must be compared before any field is copied, or the window would be left half changed.
// The error text names the calls from the outermost inwards.
TEST_F(Nodes, AssignAcrossTypesFailsAndChangesNothing) {
    PWindow w;
    w.id = 3;
    w.name = "Title";
    w.showState = 1;
    PProcess p;
    p.id = 9;
    try {
        w.assign(p);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "PWindow::assign, PInfo::assign, PInfo::assign(), different types");
    }
    EXPECT_EQ(w.id, 3);
    EXPECT_EQ(w.name, "Title");
    EXPECT_EQ(w.showState, 1);
}

TEST_F(Nodes, AnIconIsTakenOnlyByATargetWithout) {
    PAutostart withIcon, without, source;
    withIcon.icon = icon(1);
    source.icon = icon(2);
    source.command = "app --x";
    withIcon.assign(source);
    EXPECT_EQ(withIcon.icon->pixels[0], 1u);
    // Keeping its own icon does not stop the target from taking the other fields.
    EXPECT_EQ(withIcon.command, "app --x");
    without.assign(source);
    ASSERT_TRUE(without.icon);
    EXPECT_EQ(without.icon->pixels[0], 2u);
    PAutostart none;
    withIcon.assign(none);
    EXPECT_TRUE(withIcon.icon) << "a source without an icon leaves the target's";
}

TEST_F(Nodes, EraseAtKeepsTheOrder) {
    std::vector<PStatsValue> v{{1, 0}, {2, 0}, {3, 0}};
    eraseAt(v, 1);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1].value, 3.0f);
    // Index 2 was valid before the erase; with two elements left it equals the size and must
    // throw.
    EXPECT_THROW(eraseAt(v, 2), std::out_of_range);
}

// The usage series.
TEST_F(Nodes, AddingSkipsRepeatsAndTracksTheRange) {
    PStats s;
    s.add(5);
    s.add(5);
    s.add(5);
    EXPECT_EQ(s.values.size(), 1u);
    EXPECT_EQ(s.state, P_NEW) << "built in this update";
    PStats t;
    t.state = P_UNCHANGED;
    t.add(0);
    t.add(10);
    EXPECT_EQ(t.minValue, 0.0f);
    EXPECT_EQ(t.maxValue, 10.0f);
    EXPECT_EQ(t.values.size(), 2u);
    EXPECT_EQ(t.state, P_CHANGED);
    t.state = P_UNCHANGED;
    t.add(10);
    EXPECT_EQ(t.state, P_UNCHANGED) << "a repeat changes nothing, not even the state";
}

// Times are counted in days, so an hour is 1/24.
constexpr double hour = 1.0 / 24;

// A series with the given samples (value, hours before the newest sample, which comes last).
void fill(PStats& s, std::initializer_list<std::pair<float, double>> samples, double newest = 46000) {
    // Fills the fields directly instead of through add, so thinningCounter does not move and equal
    // neighbours are not dropped. With the range set to 0..100, a change of 5 % is 5 units.
    s.values.clear();
    for (auto [v, ago] : samples)
        s.values.push_back({v, newest - ago * hour});
    s.lastTime = newest;
    s.minValue = 0;
    s.maxValue = 100;
}

TEST_F(Nodes, ThePassRunsOnThe102ndAppendProgramWide) {
    PStats other;
    // Values alternate between 0 and 1 because a repeat is skipped and would not count as an
    // append.
    for (int i = 0; i < 101; ++i)
        other.add(float(i % 2)); // 101 appends on another series
    EXPECT_EQ(PStats::thinningCounter, 101);
    clock.setNow(46000);
    PStats s;
    // The ages at the pass are about 30 hours, 26 hours and 36 seconds. The first is older than
    // the limit too but stays for being first.
    fill(s, {{0, 30}, {50, 26}, {0, 0.01}}, 46000 - 0.001 * hour);
    s.add(60); // the 102nd: a pass over this series
    EXPECT_EQ(PStats::thinningCounter, 0);
    ASSERT_EQ(s.values.size(), 3u) << "the 26-hour sample went; the first and newest stay";
    EXPECT_EQ(s.values[1].value, 0.0f);
    EXPECT_EQ(s.values[0].value, 0.0f);
    EXPECT_EQ(s.values[2].value, 60.0f);
}

TEST_F(Nodes, RecentSamplesStayButTheCounterIsCleared) {
    PStats::thinningCounter = 101;
    clock.setNow(46000);
    PStats s;
    // 54, 36 and 18 seconds old, all within the last 72 seconds. The pass removes nothing and
    // still resets the counter.
    fill(s, {{0, 0.015}, {1, 0.01}, {2, 0.005}}, 46000);
    s.add(3);
    EXPECT_EQ(s.values.size(), 4u);
    EXPECT_EQ(PStats::thinningCounter, 0);
    // A series too short for a pass leaves the counter, so the next append tries again.
    PStats::thinningCounter = 101;
    PStats shortOne;
    shortOne.add(1);
    EXPECT_EQ(PStats::thinningCounter, 102);
}

TEST_F(Nodes, ThinningRulesByAge) {
    struct Case {
        // Both are in hours, so 31.0 / 3600 is 31 seconds. The gap is the distance to the sample
        // before.
        double age, gapHours;
        // The change needed grows with age: 2.5 % is enough at 6 minutes and 5 % at an hour, but
        // at 10 hours 5 % is too little and 7 % is enough.
        float change; // share of the 0..100 range
        bool keep;
        const char* what;
    } cases[] = {
        {26, 1, 1, false, "older than 25 hours"},
        {1, 10.0 / 3600, 1, false, "an hour old, 10 s after its predecessor"},
        {1, 31.0 / 3600, 0.05f, true, "an hour old, 31 s later, moved 5 %"},
        {1, 31.0 / 3600, 0.03f, false, "an hour old, moved only 3 %"},
        {10, 0.1, 0.07f, true, "10 hours old, 6 minutes later, moved 7 %"},
        {10, 0.1, 0.05f, false, "10 hours old, moved only 5 %"},
        {0.1, 4.0 / 3600, 0.025f, true, "6 minutes old, 4 s later, moved 2.5 %"},
        {0.1, 2.0 / 3600, 0.5f, false, "6 minutes old, 2 s after its predecessor"},
        {0.019, 0.0001, 0, true, "the last 72 seconds are kept in full"},
    };
    for (const Case& c : cases) {
        PStats::thinningCounter = 101;
        clock.setNow(46000);
        PStats s;
        // The predecessor is the first sample (never removed), then the sample and the newest.
        fill(s, {{10, c.age + c.gapHours}, {10 + c.change * 100, c.age}, {99, 0}}, 46000);
        s.add(98);
        // Three filled samples and the appended one make 4; a removal leaves 3.
        bool stayed = s.values.size() == 4;
        EXPECT_EQ(stayed, c.keep) << c.what;
    }
}

// An erase moves the next sample into the freed place and the pass goes on behind it, so that
// sample waits for the next pass. The values go from 0, 10, 20, 30, 31 to 0, 20, 30, 31, and after
// the second append and pass to 0, 30, 31, 32.
TEST_F(Nodes, OfTwoRemovableNeighboursAPassTakesTheFirst) {
    clock.setNow(46000);
    PStats s;
    fill(s, {{0, 40}, {10, 30}, {20, 29}, {30, 0.001}}, 46000);
    PStats::thinningCounter = 101;
    s.add(31);
    ASSERT_EQ(s.values.size(), 4u) << "the 30-hour sample went, the 29-hour one moved into its place";
    EXPECT_EQ(s.values[1].value, 20.0f);
    // The first pass reset the counter, so it has to be set again.
    PStats::thinningCounter = 101;
    s.add(32);
    ASSERT_EQ(s.values.size(), 4u);
    EXPECT_EQ(s.values[1].value, 30.0f);
}

} // namespace
