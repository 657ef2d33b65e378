/*
 * Tests the overview report from its inputs to its plain text. Most cases start from a quiet
 * machine and quiet choices, change the fields they name, and pass both to composeSystemOverview,
 * whose list of styled runs is then checked directly, reduced to the keys of its actions, or
 * flattened by overviewPlainText. One case asks recommendedActions for the actions themselves. The
 * last two tests read the facts through readOverviewFacts on a simulated platform, to check where
 * the figures come from and that reading them does not wait.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "overview/system_overview.h"
#include "platform/sim/sim_platform.h"

namespace {

// A machine and choices under which no action is recommended; each case changes what it names.
OverviewFacts quietFacts() {
    OverviewFacts f;
    f.osName = "Linux";
    f.productText = "Debian GNU/Linux 12 (bookworm)";
    // Totals are in bytes; the plain text test below shows these 8 GB as 8193 MB.
    f.totalPhys = 8.0 * 1024 * 1024 * 1024;
    // Both loads stay under their limits, 50 for memory alone and 70 for the page file together
    // with memory. A higher default here would add actions to every case.
    f.memoryLoad = 40;
    f.totalPageFile = 10.0 * 1024 * 1024 * 1024;
    f.pageFileLoad = 30;
    f.cpuName = "Test CPU @ 3.00GHz";
    f.cpuClockMhz = 2995;
    f.networkConnection = "LAN 1000 Mbps ";
    return f;
}

OverviewChoices quietChoices() {
    OverviewChoices c;
    // The cases below use 0 for modem, 1 for cable, 2 for LAN and -1 for no type chosen. The text
    // is a separate field, so a test that checks the printed connection must set both.
    c.connectionType = 2;
    c.connectionTypeText = "LAN/Fiber";
    c.connectionSpeed = "100";
    c.connectionUnit = "Mbps";
    c.internetOptimized = true;
    c.browserOptimized = true;
    // Each of these switches adds an action when it is off, so all must be on for a quiet report.
    c.alertPage = c.freeRamAuto = c.quickKeys = c.detSec = true;
    c.startupLogExists = true;
    return c;
}

// The keys of the links the report writes, in order ("-" for the heading of an action without one).
std::vector<std::string> writtenActions(const std::vector<OverviewRun>& runs) {
    std::vector<std::string> keys;
    // A link can also stand before the actions, such as the one offering to detect the connection,
    // and it has font 5 too. Runs therefore count only after the "Recommended Actions" heading.
    bool inActions = false;
    for (const OverviewRun& r : runs) {
        if (r.text == "Recommended Actions")
            inActions = true;
        else if (inActions && r.font == 5)
            keys.push_back(r.key);
        else if (inActions && r.font == 2)
            keys.push_back("-");
    }
    return keys;
}

std::vector<std::string> keys(const OverviewFacts& f, const OverviewChoices& c) {
    return writtenActions(composeSystemOverview(f, c));
}

using Keys = std::vector<std::string>;

TEST(SystemOverview, EachConditionOnBothSidesOfItsLimit) {
    // The change is a plain function pointer, so the lambdas in the table cannot capture anything.
    // The expected keys are compared in order, not as a set.
    struct Case {
        const char* what;
        void (*change)(OverviewFacts&, OverviewChoices&);
        Keys expect;
    };
    const Case cases[] = {
        {"nothing to recommend", [](OverviewFacts&, OverviewChoices&) {}, {}},
        {"memory load 50", [](OverviewFacts& f, OverviewChoices&) { f.memoryLoad = 50; }, {}},
        {"memory load 51", [](OverviewFacts& f, OverviewChoices&) { f.memoryLoad = 51; }, {"free ram"}},
        {"modem after optimising",
         [](OverviewFacts&, OverviewChoices& c) { c.connectionType = 0; },
         {"opt inet"}},
        {"cable, internet optimised", [](OverviewFacts&, OverviewChoices& c) { c.connectionType = 1; }, {}},
        {"cable, internet not optimised",
         [](OverviewFacts&, OverviewChoices& c) {
             // Cable needs the internet flag off to get this action, while a modem gets it even
             // with the flag on.
             c.connectionType = 1;
             c.internetOptimized = false;
         },
         {"opt inet"}},
        {"LAN, internet not optimised, browser optimised",
         [](OverviewFacts&, OverviewChoices& c) { c.internetOptimized = false; },
         {}},
        {"LAN, browser not optimised",
         [](OverviewFacts&, OverviewChoices& c) { c.browserOptimized = false; },
         {"opt http"}},
        {"modem, browser not optimised",
         [](OverviewFacts&, OverviewChoices& c) {
             // Both actions could apply here, but the internet one is written alone, without "opt
             // http".
             c.connectionType = 0;
             c.browserOptimized = false;
         },
         {"opt inet"}},
        {"no connection type chosen",
         [](OverviewFacts&, OverviewChoices& c) {
             // With no type chosen neither optimisation is offered, although both flags are off.
             c.connectionType = -1;
             c.internetOptimized = false;
             c.browserOptimized = false;
         },
         {}},
        {"page file alarm off",
         [](OverviewFacts&, OverviewChoices& c) { c.alertPage = false; },
         {"alert page"}},
        {"page file and memory at 70",
         [](OverviewFacts& f, OverviewChoices&) { f.pageFileLoad = f.memoryLoad = 70; },
         {"free ram"}},
        {"page file 71, memory 70",
         [](OverviewFacts& f, OverviewChoices&) {
             // The page file heading needs both loads above 70. Here memory is exactly 70, so only
             // "free ram" appears, since 70 is over its own limit of 50.
             f.pageFileLoad = 71;
             f.memoryLoad = 70;
         },
         {"free ram"}},
        {"page file and memory at 71",
         [](OverviewFacts& f, OverviewChoices&) { f.pageFileLoad = f.memoryLoad = 71; },
         {"free ram", "-"}},
        {"automatic recovery off",
         [](OverviewFacts&, OverviewChoices& c) { c.freeRamAuto = false; },
         {"ram limit"}},
        {"no startup log",
         [](OverviewFacts&, OverviewChoices& c) { c.startupLogExists = false; },
         {"opt startup"}},
        {"quick keys off", [](OverviewFacts&, OverviewChoices& c) { c.quickKeys = false; }, {"quick keys"}},
        {"threat detection off", [](OverviewFacts&, OverviewChoices& c) { c.detSec = false; }, {"det sec"}},
        {"three of the last five",
         [](OverviewFacts& f, OverviewChoices& c) {
             // A load of 45 keeps "free ram" out. All five switches are off, yet only the first
             // three actions are listed; quick keys and threat detection are dropped.
             f.memoryLoad = 45;
             c.alertPage = c.freeRamAuto = c.startupLogExists = c.quickKeys = c.detSec = false;
         },
         {"alert page", "ram limit", "opt startup"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Facts and choices are built anew for each case, so one case's change cannot leak into
        // the next.
        OverviewFacts f = quietFacts();
        OverviewChoices c = quietChoices();
        k.change(f, c);
        EXPECT_EQ(keys(f, c), k.expect);
    }
}

TEST(SystemOverview, WithoutAnActionTheReportEndsWithTheInternetLine) {
    std::vector<OverviewRun> runs = composeSystemOverview(quietFacts(), quietChoices());
    ASSERT_FALSE(runs.empty());
    // Type, speed and unit come joined in a single run.
    EXPECT_EQ(runs.back().text, "LAN/Fiber 100 Mbps");
    for (const OverviewRun& r : runs)
        EXPECT_NE(r.text, "Recommended Actions");
}

TEST(SystemOverview, ThePageFileActionIsAHeadingWithTheLoadInItsNote) {
    OverviewFacts f = quietFacts();
    // 75 is over both memory limits, so "free ram" comes first and the page file action is at
    // index 1.
    f.memoryLoad = 75;
    f.pageFileLoad = 88;
    auto actions = recommendedActions(f, quietChoices());
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[1].title, "Increase Page File Size");
    EXPECT_TRUE(actions[1].key.empty());
    // rfind with position 0 only matches at the start, so this is a "begins with" check.
    EXPECT_EQ(actions[1].note.rfind("88% of your paging file (RAM + swap)", 0), 0u) << actions[1].note;

    f.osName = "XP";
    actions = recommendedActions(f, quietChoices());
    EXPECT_EQ(actions[1].note.rfind("88% of your paging file is currently used by Windows.", 0), 0u);
}

TEST(SystemOverview, PlainTextLinesUpTheValuesAndNamesTheSystem) {
    OverviewFacts f = quietFacts();
    OverviewChoices c = quietChoices();
    c.connectionType = 1;
    c.connectionTypeText = "Cable/DSL";
    c.connectionSpeed = "512";
    c.connectionUnit = "Kbps";
    // The only change that adds an action: cable with the internet already optimised adds none.
    c.alertPage = false;
    const std::string text = overviewPlainText(composeSystemOverview(f, c));
    // Values start after 22 characters: the 17 of "Operating System:" and 5 blanks.
    EXPECT_EQ(text.rfind("System Overview\n\nOperating System:     Debian GNU/Linux 12 (bookworm)\n\n", 0),
              0u)
        << text;
    // 8 * 1024 is 8192, and the report shows one more; the page file's 10240 likewise reads 10241.
    EXPECT_NE(text.find("Physical Memory:      8193 MB (Used: 40%)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Page File:            10241 MB of RAM + swap (Used: 30%)\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("CPU Clock Frequency:  2995 MHz\n"), std::string::npos) << text;
    EXPECT_NE(
        text.find("Internet Connection:  Cable/DSL 512 Kbps\n\nRecommended Actions\n\nSet Page File Alarm"),
        std::string::npos)
        << text;
    // A wrapped note continues under its first line, indented by the same 22 blanks.
    EXPECT_NE(text.find("Set Page File Alarm   By enabling the page file monitor you will be alerted\n"
                        "                      before your run out of paging resources."),
              std::string::npos)
        << text;
    // Measures each line without its line end. Text after the last line end would escape the loop,
    // which the next check rules out.
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 79u) << text.substr(start, end - start);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_NE(text.substr(text.size() - 2), "\n\n");

    // For XP the name is built from osName; productText still holds the Debian text and is not
    // shown.
    f.osName = "XP";
    EXPECT_NE(overviewPlainText(composeSystemOverview(f, c)).find("Operating System:     Windows XP\n"),
              std::string::npos);
}

TEST(SystemOverview, AnEmptySpeedOffersTheDetectionLink) {
    OverviewChoices c = quietChoices();
    c.connectionSpeed.clear();
    const std::vector<OverviewRun> runs = composeSystemOverview(quietFacts(), c);
    // Must stop the test here: with fewer than three runs the unsigned subtraction below would
    // wrap around.
    ASSERT_GE(runs.size(), 3u);
    const OverviewRun* tail = &runs[runs.size() - 3];
    // The brackets are runs of their own, so only the words between them are the link.
    EXPECT_EQ(tail[0].text, "N/A (");
    EXPECT_EQ(tail[1].text, "Click Here to Detect Connection");
    EXPECT_EQ(tail[1].font, 5);
    EXPECT_EQ(tail[1].key, "speed test");
    EXPECT_EQ(tail[2].text, ")");
    EXPECT_NE(overviewPlainText(runs).find("Internet Connection:  N/A (Click Here to Detect Connection)"),
              std::string::npos);
}

// The facts are read without waiting for a sample the report does not use. The processor's
// clock is measured once per run; after that a report takes no time of the clock at all.
TEST(SystemOverview, ReadingTheFactsWaitsForNothing) {
    ScopedSimPlatform p;
    Samplers samplers;
    // This first call takes the one-time clock measurement, so that it falls outside the span
    // compared below.
    readOverviewFacts(samplers, CycleSample{});
    const uint32_t before = p.sim.simClock().GetTickCount();
    const OverviewFacts f = readOverviewFacts(samplers, CycleSample{});
    EXPECT_EQ(p.sim.simClock().GetTickCount(), before);
    EXPECT_GT(f.totalPhys, 0);
}

// The memory figures are the latest cycle's where one has run; before the first cycle they are
// read from the machine.
TEST(SystemOverview, MemoryFiguresComeFromTheLatestCycle) {
    ScopedSimPlatform p;
    // Total and free memory, then total and free page file: 40 of 100 million free gives a load of
    // 60, and 30 of 300 million gives 90.
    p.sim.simMemory().status = {100000000, 40000000, 300000000, 30000000};
    Samplers samplers;
    CycleSample latest;
    OverviewFacts f = readOverviewFacts(samplers, latest);
    EXPECT_EQ(f.totalPhys, 100000000);
    EXPECT_EQ(f.memoryLoad, 60);
    EXPECT_EQ(f.totalPageFile, 300000000);
    EXPECT_EQ(f.pageFileLoad, 90);

    latest.taken = true;
    // Differs from the machine's figures in every value, so a mix-up would show: 150 of 200
    // million free is a load of 25, as is 300 of 400 million.
    latest.loads.memory = {200000000, 150000000, 400000000, 300000000};
    const int queries = p.sim.simMemory().queries;
    f = readOverviewFacts(samplers, latest);
    EXPECT_EQ(p.sim.simMemory().queries, queries) << "nothing read again";
    EXPECT_EQ(f.totalPhys, 200000000);
    EXPECT_EQ(f.memoryLoad, 25);
    EXPECT_EQ(f.totalPageFile, 400000000);
    EXPECT_EQ(f.pageFileLoad, 25);
}

} // namespace
