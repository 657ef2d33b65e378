#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <condition_variable>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/pages/internet_page.h"
#include "benchmarks/base64.h"
#include "benchmarks/internet_speed.h"
#include "benchmarks/link_cipher.h"
#include "controls/htedit.h"
#include "monitors/net_info.h"
#include "platform/files.h"
#include "support/main_form_fixture.h"
#include "support/monitor_test.h"

namespace {

TEST(LinkCipher, LinesFromTheOpensslToolDecipherAndOurLinesRoundTrip) {
    const LinkKey key = deriveLinkKey(builtInLinkPassPhrase());
    EXPECT_EQ(builtInLinkPassPhrase().size(), 26u);
    // key=$(printf %s VelocitroneSpeedKey2004071 | sha256sum | cut -c1-32)
    // printf %s http://127.0.0.1:8080/speed_test/test.dat | openssl enc -des-ede-ecb -K $key -a -A
    const std::string fromTool = "dUpRybRXclaaGUnMCD96A28MijHZJn4ZBXn4Djfiit1oMExOieZozQMg9k3zPVuy";
    EXPECT_EQ(decipherLine(fromTool, key), "http://127.0.0.1:8080/speed_test/test.dat");
    EXPECT_EQ(decipherLine("  " + fromTool + "\r", key), "http://127.0.0.1:8080/speed_test/test.dat");
    EXPECT_EQ(encipherLine("http://127.0.0.1:8080/speed_test/test.dat", key), fromTool);
    for (std::string text : {"", "a", "exactly8", "http://lan.example/speed_test/speed_test_link.htm"})
        EXPECT_EQ(decipherLine(encipherLine(text, key), key), text) << text;
}

TEST(LinkBase64, PaddingOnlyAtTheEndAndWholeGroups) {
    auto bytes = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
    for (const std::string& plain :
         std::vector<std::string>{"A", "AB", "ABC", "ABCD", std::string("\0\xff\x10", 3)})
        EXPECT_EQ(fromBase64(toBase64(bytes(plain))), bytes(plain)) << plain;
    EXPECT_EQ(toBase64(bytes("A")), "QQ==");
    EXPECT_EQ(toBase64(bytes("AB")), "QUI=");
    EXPECT_EQ(toBase64(bytes("ABC")), "QUJD");
    EXPECT_EQ(toBase64({}), "");
    EXPECT_EQ(fromBase64("QUJDRA=="), bytes("ABCD"));
    const char* bad[] = {
        "",         // nothing
        "=QUJ",     // padding in the first place of a group
        "Q=UJ",     // in the second
        "QU=J",     // in the third, something after it
        "Q===",     // three padding characters
        "====",     // padding alone
        "QQ==QUJD", // padding in a group that is not the last
        "QUJD=QQ=", // padding in the middle
        "QUJ",      // not a whole group
        "QUJDR",    // a group and a character
        " QUJ",     // a blank at the start
        "QUJ\n",    // a line end in the group
        "QU J",     // a blank inside
        "QUJ*",     // not of the alphabet
        "QUJD----", // characters the library takes for an end
        "QUJ-",
    };
    for (const char* text : bad)
        EXPECT_THROW(fromBase64(text), std::runtime_error) << text;
}

TEST(LinkCipher, WhatDoesNotDecipherIsAnError) {
    const LinkKey key = deriveLinkKey(builtInLinkPassPhrase());
    const std::string good = encipherLine("http://a.example/", key);
    std::string damaged = good; // a character of the last block changed: its padding breaks
    damaged[damaged.size() - 6] = damaged[damaged.size() - 6] == 'A' ? 'B' : 'A';
    const std::string bad[] = {
        "",                              // empty
        "<html>",                        // not Base64
        "QUJD",                          // Base64 of 3 bytes: not whole blocks
        good.substr(0, good.size() - 4), // a block short
        damaged,
        encipherLine("http://a.example/", deriveLinkKey("another phrase")), // another key
        good + "=",                                                         // not whole groups of four
    };
    for (const std::string& line : bad)
        EXPECT_THROW(decipherLine(line, key), std::runtime_error) << line;
}

TEST(SpeedFigures, TablesRoundingModemHalvingAndTheTypedSpeed) {
    struct Case {
        double bps;
        const char* connection;
        const char* typed;
        const char* shown;
        bool fill;
        const char* conSpeed;
        int unit, type;
    };
    const Case cases[] = {
        // 737280000 / 640 ms: 1152 kbps is at least 1050, shown in Mbps rounded to one decimal.
        {1152000, "LAN 100 Mbps ", "", "1.2 Mbps", true, "2", 1, 2},
        // A modem's 100 kbps count half; an empty speed becomes 56 with type Modem.
        {100000, "Modem 56 Kbps ", "", "50 Kbps", true, "56", 0, 0},
        // Halving only below 300 kbps.
        {299999, "Modem", "", "150 Kbps", true, "256", 0, 0},
        {300000, "Modem", "", "300 Kbps", true, "384", 0, 1},
        // Type Modem up to 150 kbps, Cable/DSL from 151.
        {150000, "LAN 100 Mbps ", "", "150 Kbps", true, "256", 0, 0},
        {151000, "LAN 100 Mbps ", "", "151 Kbps", true, "256", 0, 1},
        // The Mbps switch at 1050 kbps.
        {1049999, "", "", "1050 Kbps", true, "1024", 0, 1},
        {1050000, "", "", "1 Mbps", true, "2", 1, 2},
        // Half to even at one decimal: 12.25 -> 12.2, 12.75 -> 12.8.
        {12250, "", "", "12.2 Kbps", true, "14.4", 0, 0},
        {12750, "", "", "12.8 Kbps", true, "14.4", 0, 0},
        // The Mbps table's rows and the nearest ten above it (half to even).
        {59999999, "", "", "60 Mbps", true, "55", 1, 2},
        {109999999, "", "", "110 Mbps", true, "100", 1, 2},
        {115000000, "", "", "115 Mbps", true, "120", 1, 2},
        {125000000, "", "", "125 Mbps", true, "120", 1, 2},
        {135000000, "", "", "135 Mbps", true, "140", 1, 2},
        // Blanks are no speed; a typed speed is never replaced.
        {1152000, "", "   ", "1.2 Mbps", true, "2", 1, 2},
        {1152000, "", "3", "1.2 Mbps", false, "2", 1, 2},
        {0, "", "", "0 Kbps", true, "14.4", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bps);
        SpeedFigures f = speedFigures(c.bps, c.connection, c.typed);
        EXPECT_EQ(f.shown, c.shown);
        EXPECT_EQ(f.fill, c.fill);
        EXPECT_EQ(f.conSpeed, c.conSpeed);
        EXPECT_EQ(f.unit, c.unit);
        EXPECT_EQ(f.type, c.type);
    }
}

TEST(SpeedTestLinks, LinksIniKeysReplaceTheBuiltInOnes) {
    SpeedTestLinks built = builtInSpeedTestLinks("host.example");
    EXPECT_EQ(built.link, "http://host.example/speed_test/speed_test_link.htm");
    EXPECT_EQ(built.passPhrase, builtInLinkPassPhrase());
    SpeedTestLinks l = applySpeedTestIni(built, "\xEF\xBB\xBFspeed_test_link= http://lan/a.htm \r\n"
                                                "SPEED_TEST_KEY=\r\nSPEED_TEST_KEY=late\r\n");
    EXPECT_EQ(l.link, "http://lan/a.htm");
    EXPECT_EQ(l.passPhrase, builtInLinkPassPhrase()) << "an empty first value keeps the built-in one";
    EXPECT_EQ(applySpeedTestIni(built, "SPEED_TEST_KEY=secret\n").passPhrase, "secret");
}

// The machine's one adapter shows traffic only once the worker has finished two downloads of
// the test file, so the wait for traffic ends after them, however slow the machine.
class TrafficAfterDownloads : public NetworkTable {
public:
    TrafficAfterDownloads(SimHttp& http, std::string url) : http_(http), url_(std::move(url)) {}
    bool GetIfTable(std::vector<IfRow>& rows) override {
        for (int i = 0; armed && i < 2000 && http_.count(url_) < 2; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (visible)
            octets_ += 1000000;
        rows = {{"eth0", IF_TYPE_ETHERNET_CSMACD, 100000000, octets_}};
        return true;
    }
    bool armed = true;
    bool visible = true; // false: the downloads come over loopback, which the adapter never shows

private:
    SimHttp& http_;
    std::string url_;
    uint32_t octets_ = 0;
};

struct RecordingReport : ProgressReport {
    void status(const std::string& s) override { log.push_back("status" + s); }
    void beginStep(const std::string& t) override { log.push_back("begin:" + t); }
    void progress(const std::string& t) override {
        log.push_back("progress:" + t);
        if (onProgress)
            onProgress(t);
    }
    void stepDone() override { log.push_back("done"); }
    void letMessagesRun() override {}
    bool cancelled() override { return cancel; }
    std::vector<std::string> log;
    bool cancel = false;
    std::function<void(const std::string&)> onProgress;
};

const std::string Link = "http://speed.example/speed_test/speed_test_link.htm";
const std::string OtherLink = "http://other.example/link.htm";
const std::string TestFile = "http://speed.example/speed_test/test.dat";

class SpeedTestRun : public MonitorTest {
protected:
    void SetUp() override {
        MonitorTest::SetUp();
        appDir = dir.path().toStdString() + "/";
        auto table = std::make_unique<TrafficAfterDownloads>(sim.simHttp(), TestFile);
        traffic = table.get();
        sim.networkTable = std::move(table);
        servePage(Link, {Link, TestFile});
        // 90 KiB in 640 ms: 1152000 bits per second.
        http().serve(TestFile, {std::string(92160, 'x'), 0.64});
    }
    SimHttp& http() { return sim.simHttp(); }
    void servePage(const std::string& url, const std::vector<std::string>& lines) {
        std::string body;
        for (const std::string& l : lines)
            body += encipherLine(l, key) + "\n";
        http().serve(url, {body, 0.05});
    }
    std::string saved() {
        return fileExists(appDir + SpeedTestFile) ? readWholeFile(appDir + SpeedTestFile) : "-";
    }
    void save(const std::string& text) { std::ofstream(appDir + SpeedTestFile, std::ios::binary) << text; }
    SpeedTestOutcome runTest() { return runSpeedTest(report, network, links, appDir); }

    QTemporaryDir dir;
    std::string appDir;
    TrafficAfterDownloads* traffic = nullptr;
    const SpeedTestLinks links{Link, builtInLinkPassPhrase()};
    const LinkKey key = deriveLinkKey(builtInLinkPassPhrase());
    RecordingReport report;
};

TEST_F(SpeedTestRun, WithoutASavedPageTheLinkIsFetchedSavedAndTheTestFileMeasured) {
    SpeedTestOutcome o = runTest();
    EXPECT_EQ(o.end, SpeedTestEnd::Measured);
    EXPECT_EQ(o.bitsPerSecond, 1152000);
    std::vector<std::string> r = http().requests();
    ASSERT_GE(r.size(), 3u);
    EXPECT_EQ(r[0], Link);
    EXPECT_EQ(r[1], TestFile);
    EXPECT_EQ(saved(), encipherLine(Link, key) + "\r\n" + encipherLine(TestFile, key) + "\r\n");
    // The worker has ended and the client is gone: nothing more is fetched.
    EXPECT_EQ(http().clientsAlive, 0);
    EXPECT_EQ(http().requests().size(), r.size());
    EXPECT_EQ(http().lastLimits.connectMs, 10000);
    EXPECT_EQ(http().lastLimits.totalMs, 20000);
    EXPECT_EQ(http().lastLimits.maxBytes, 1 << 20);

    std::vector<std::string> begun;
    for (const std::string& e : report.log)
        if (e.rfind("begin:", 0) == 0)
            begun.push_back(e);
    EXPECT_EQ(begun, (std::vector<std::string>{"begin:Connecting to Remote Host", "begin:Detecting Bandwidth",
                                               "begin:Closing Network Connections"}));
    EXPECT_NE(std::find(report.log.begin(), report.log.end(), "progress:Detecting Bandwidth 0%"),
              report.log.end());
    EXPECT_NE(std::find(report.log.begin(), report.log.end(), "progress:Detecting Bandwidth 100%"),
              report.log.end());
}

TEST_F(SpeedTestRun, TheSavedFirstLineIsTheNextLinkUnlessItDoesNotDecipher) {
    servePage(OtherLink, {OtherLink, TestFile});
    save(encipherLine(OtherLink, key) + "\r\n" + encipherLine(TestFile, key) + "\r\n");
    EXPECT_EQ(runTest().end, SpeedTestEnd::Measured);
    EXPECT_EQ(http().requests()[0], OtherLink);

    http().requested.clear();
    save("garbage\r\nmore garbage\r\n");
    EXPECT_EQ(runTest().end, SpeedTestEnd::Measured);
    EXPECT_EQ(http().requests()[0], Link) << "a saved line that does not decipher falls back to the link";
}

TEST_F(SpeedTestRun, APageThatDoesNotDecipherIsNeverSavedAndTheTestFails) {
    const std::string good = encipherLine(Link, key) + "\r\n" + encipherLine(TestFile, key) + "\r\n";
    struct Case {
        const char* what;
        std::string body;
        bool fails;
    };
    const Case cases[] = {
        {"unreachable", "", true},
        {"empty", "", false},
        {"one line", encipherLine(Link, key) + "\n", false},
        {"binary", std::string("\x00\xff\x01\x02\n\x03\x04", 7), false},
        {"html", "<html>\n<body>moved</body>\n</html>\n", false},
        {"second line garbage", encipherLine(Link, key) + "\nAAAAAAAAAAA=\n", false},
        {"file address", encipherLine(Link, key) + "\n" + encipherLine("file:///etc/passwd", key) + "\n",
         false},
        {"ftp address", encipherLine(Link, key) + "\n" + encipherLine("ftp://speed.example/t", key) + "\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        save(good);
        http().requested.clear();
        http().serve(Link, {c.body, 0.05, c.fails});
        SpeedTestOutcome o = runTest();
        EXPECT_EQ(o.end, SpeedTestEnd::Failed);
        EXPECT_FALSE(o.error.empty());
        EXPECT_EQ(saved(), good);
        EXPECT_EQ(http().count(TestFile), 0) << "no worker started";
        EXPECT_EQ(http().clientsAlive, 0);
    }
}

// A server on this machine: the adapters the monitor counts never show its traffic, so the wait
// for traffic ends with the first finished download instead of running its full ten seconds.
TEST_F(SpeedTestRun, TheWaitForTrafficEndsWithTheFirstDownloadWhereTheAdaptersShowNone) {
    traffic->visible = false;
    const uint32_t start = sim.simClock().GetTickCount();
    uint32_t detecting = 0;
    report.onProgress = [&](const std::string& t) {
        if (t == "Detecting Bandwidth 0%")
            detecting = sim.simClock().GetTickCount();
    };
    SpeedTestOutcome o = runTest();
    EXPECT_EQ(o.end, SpeedTestEnd::Measured);
    EXPECT_EQ(o.bitsPerSecond, 1152000);
    EXPECT_GT(detecting, start);
    EXPECT_LT(detecting - start, 1000u) << "the wait ran on after the first download";
}

TEST_F(SpeedTestRun, NoFinishedDownloadOfTheTestFileIsAFailure) {
    traffic->armed = false;
    http().serve(TestFile, {"", 0.01, true});
    SpeedTestOutcome o = runTest();
    EXPECT_EQ(o.end, SpeedTestEnd::Failed);
    EXPECT_EQ(o.bitsPerSecond, 0);
    EXPECT_NE(saved(), "-") << "the page deciphered and is kept";
}

TEST_F(SpeedTestRun, CancelStopsTheWaitsAbortsAndJoinsTheWorker) {
    report.onProgress = [this](const std::string& t) {
        if (t == "Detecting Bandwidth 10%")
            report.cancel = true;
    };
    SpeedTestOutcome o = runTest();
    EXPECT_EQ(o.end, SpeedTestEnd::Cancelled);
    EXPECT_GE(http().aborts, 1);
    EXPECT_EQ(http().clientsAlive, 0);
    EXPECT_EQ(std::count(report.log.begin(), report.log.end(), "progress:Detecting Bandwidth 11%"), 0);
}

// The Internet page's button on the main window.
struct SpeedTestButton : MainFormFixture {
    void SetUp() override {
        MainFormFixture::SetUp();
        auto table = std::make_unique<TrafficAfterDownloads>(sim.simHttp(), TestFile);
        sim.networkTable = std::move(table);
        const LinkKey key = deriveLinkKey("lan phrase");
        sim.simHttp().serve(Link,
                            {encipherLine(Link, key) + "\n" + encipherLine(TestFile, key) + "\n", 0.05});
        sim.simHttp().serve(TestFile, {std::string(92160, 'x'), 0.64});
        std::ofstream(run().AppDir + "links.ini")
            << "SPEED_TEST_LINK=" << Link << "\nSPEED_TEST_KEY=lan phrase\n";
    }
    std::vector<QString> lines() {
        std::vector<QString> out;
        for (int i = 0; i < status->info->lineCount(); ++i)
            out.push_back(status->info->line(i));
        return out;
    }
    TInternetPage& page() { return form->page<TInternetPage>(); }
};

TEST_F(SpeedTestButton, AnEmptySpeedIsFilledATypedOneKeptAndAFailureChangesNothing) {
    TInternetPage& p = page();
    EXPECT_EQ(p.a_con_speed->text(), "N/A");
    p.con_speed->setText("");
    form->UpdateTimer->start();
    p.NetSpeedTestClick();
    EXPECT_EQ(sim.simHttp().requests().at(0), Link) << "links.ini's link and pass phrase are used";
    EXPECT_EQ(p.a_con_speed->text(), "1.2 Mbps");
    EXPECT_EQ(p.con_speed->text(), "2");
    EXPECT_EQ(p.con_speed_unit->currentText(), "Mbps");
    EXPECT_EQ(p.con_type->currentText(), "LAN/Fiber");
    std::vector<QString> l = lines();
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[l.size() - 2], "Results");
    EXPECT_EQ(l.back(), "Current Bandwidth: 1.2 Mbps");
    EXPECT_EQ(status->title->text(), "Detecting Internet Speed");
    EXPECT_EQ(status->cancel->Caption(), "Close");
    EXPECT_TRUE(form->UpdateTimer->isActive());
    EXPECT_FALSE(status->isVisible());

    p.con_speed->setText("3");
    p.con_speed_unit->setCurrentIndex(0);
    p.NetSpeedTestClick();
    EXPECT_EQ(p.con_speed->text(), "3");
    EXPECT_EQ(p.con_speed_unit->currentText(), "Kbps");
    EXPECT_EQ(p.a_con_speed->text(), "1.2 Mbps");

    // A failure keeps what the person typed, with its unit and type; the next success with a
    // typed speed keeps it too.
    p.con_type->setCurrentIndex(1);
    sim.simHttp().serve(Link, {"", 0, true});
    p.NetSpeedTestClick();
    EXPECT_EQ(lines().back(), "Unable to Connect to Server");
    EXPECT_EQ(p.con_speed->text(), "3");
    EXPECT_EQ(p.con_speed_unit->currentText(), "Kbps");
    EXPECT_EQ(p.con_type->currentText(), "Cable/DSL");
    EXPECT_EQ(p.a_con_speed->text(), "1.2 Mbps");
}

// The download worker lowers its own thread's priority before its first download.
TEST_F(SpeedTestRun, TheWorkerRunsAtALowerThreadPriority) {
    const int before = sim.simCpu().lowered;
    runTest();
    EXPECT_EQ(sim.simCpu().lowered, before + 1);
}

} // namespace
