/*
 * Follows the system tweaks from the lists of registry lines to a complete optimise or restore
 * run. The list tests check which lines apply to an operating system, a connection type and a
 * mode, including values on the machine that are already good enough. The run tests drive the
 * optimizer with a recording report, a temporary directory and a simulated registry. A marker file
 * in that directory carries the state between runs: without it a run optimises, with it a run
 * restores, so consecutive runs in one test depend on each other.
 */
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>

#include "optimizers/optimizer.h"
#include "optimizers/registry_tweaks.h"
#include "optimizers/tweak_lists.h"
#include "platform/sim/sim_platform.h"
#include "support/refusing_registry.h"

namespace {

using Lines = std::vector<std::string>;

// The expected paths are spelled out here independently of the code under test. Lines are compared
// as exact text, so the differing case of "SYSTEM" and "System" or of "VxD" and "VXD" matters in
// the lists even though registry key names ignore case.
const std::string Tcpip = "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\";
const std::string Mstcp = "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VxD\\MSTCP\\";
const std::string Class = "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Class\\";
const std::string Ie = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\";

// The order is part of the expectation, because whole vectors are compared. The window size and
// duplicate-ack lines may drop out of an optimisation when the machine already has a value at
// least as good; a restore still lists all eight.
const Lines tcpipLines = {Tcpip + "Tcp1323Opts=1",
                          Tcpip + "GlobalMaxTcpWindowSize=256960",
                          Tcpip + "TcpWindowSize=256960",
                          Tcpip + "DefaultTTL=64",
                          Tcpip + "EnablePMTUDiscovery=1",
                          Tcpip + "EnablePMTUBHDetect=0",
                          Tcpip + "SackOpts=1",
                          Tcpip + "TcpMaxDupAcks=2"};
// The space after the equals sign belongs to these lines and can end up in the stored text, as the
// Windows 98 modem test shows with " 576". The last line has none and lies under a separate
// Parameters key.
const Lines mstcpLines = {
    Mstcp + "DefaultRcvWindow= 256960",
    Mstcp + "DefaultTTL= 64",
    Mstcp + "PMTUDiscovery= 1",
    Mstcp + "PMTUBlackHoleDetect= 0",
    Mstcp + "Tcp1323Opts= 1",
    "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VXD\\MSTCP\\Parameters\\MaxDupAcks=2"};
// The default profile comes first and the current user second, with the same two values for each.
const Lines browserLines = {"HKEY_USERS\\.DEFAULT\\" + Ie + "MaxConnectionsPerServer=20",
                            "HKEY_USERS\\.DEFAULT\\" + Ie + "MaxConnectionsPer1_0Server=20",
                            "HKEY_CURRENT_USER\\" + Ie + "MaxConnectionsPerServer=20",
                            "HKEY_CURRENT_USER\\" + Ie + "MaxConnectionsPer1_0Server=20"};

// The argument is the driver key relative to the Class key, such as "Net\\0001", which is what the
// adapter search returns.
Lines adapterLines(const std::string& driver) {
    return {Class + driver + "\\MaxMTU= 576", Class + driver + "\\MaxMSS= 536"};
}
// The left list is taken by value, so joining two of the shared constants leaves both as they
// were.
Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A Windows 98 network adapter n with its description and TCP/IP bindings.
void addAdapter(SimRegistry& reg, int n, const std::string& desc, const Lines& bindings) {
    // The number is simply appended to three zeros, so n has to be a single digit for the usual
    // four-digit key name.
    std::string path = "Enum\\Root\\Net\\000" + std::to_string(n);
    auto key = reg.tree.openKey(HKEY_LOCAL_MACHINE, path, RegAccess::Full, true);
    key->WriteString("DeviceDesc", desc);
    auto b = reg.tree.openKey(HKEY_LOCAL_MACHINE, path + "\\Bindings", RegAccess::Full, true);
    // A binding is recorded by the name of a value, not by its data. The search reads these names
    // to find the matching key under Enum\Network.
    for (auto& name : bindings)
        b->WriteString(name, "");
}
// A null driver still creates the key but leaves out its Driver value, which lets a test tell a
// missing key from an incomplete one.
void addBinding(SimRegistry& reg, const std::string& binding, const char* driver) {
    auto key = reg.tree.openKey(HKEY_LOCAL_MACHINE, "Enum\\Network\\" + binding, RegAccess::Full, true);
    if (driver)
        key->WriteString("Driver", driver);
}

// An optimisation depends on the connection type, while a restore lists everything the system
// could have had changed, whatever type is selected now. On 98 and ME a modem gets the adapter
// lines and cable the MSTCP lines. On 2000, XP and Linux the TCP lines apply to any type, and the
// browser lines to cable and LAN. Systems outside these five get nothing, even for a restore.
TEST(TweakLists, BySystemConnectionAndMode) {
    ScopedSimPlatform plat;
    addAdapter(plat.sim.simRegistry(), 0, "Dial-Up Adapter", {"MSTCP\\0000"});
    // The binding leads from the adapter to the driver key Net\0001; without it the modem lists
    // would name the binding itself instead of the driver.
    addBinding(plat.sim.simRegistry(), "MSTCP\\0000", "Net\\0001");
    const Lines modem = adapterLines("Net\\0001");
    struct Case {
        const char* os;
        int type;
        bool restore;
        Lines internet, browser;
    } cases[] = {
        {"98", ConModem, false, modem, {}},
        {"98", ConCableDsl, false, mstcpLines, {}},
        {"98", ConLanFiber, false, {}, {}},
        {"98", -1, false, {}, {}},
        {"98", ConLanFiber, true, modem + mstcpLines, {}},
        {"ME", ConCableDsl, false, mstcpLines, {}},
        {"ME", -1, true, modem + mstcpLines, {}},
        {"2000", ConModem, false, tcpipLines, {}},
        {"2000", ConCableDsl, false, tcpipLines, browserLines},
        {"XP", ConLanFiber, false, tcpipLines, browserLines},
        {"XP", -1, false, tcpipLines, {}},
        {"XP", ConModem, true, tcpipLines, browserLines},
        {"Linux", ConLanFiber, false, tcpipLines, browserLines},
        {"Linux", ConModem, false, tcpipLines, {}},
        {"Linux", -1, true, tcpipLines, browserLines},
        {"95", ConCableDsl, true, {}, {}},
        {"NT", ConLanFiber, false, {}, {}},
        {"", ConCableDsl, true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.os) + " " + std::to_string(c.type) + (c.restore ? " restore" : ""));
        EXPECT_EQ(internetTweakLines(c.os, c.type, c.restore), c.internet);
        EXPECT_EQ(browserTweakLines(c.os, c.type, c.restore), c.browser);
    }
}

// Only descriptions containing "Dial" with a capital D count. Normally the last binding of an
// adapter decides, but MSTCP\0009 ends the search at once, even with another binding after it. A
// binding whose key is missing stands in for the driver itself, while a key without a Driver value
// yields nothing. Adapters are visited by number, so adapter 2 comes before 9 although it was
// added later.
TEST(TweakLists, DialUpAdapterSearch) {
    struct Adapter {
        int n;
        const char* desc;
        Lines bindings;
    };
    struct Binding {
        const char* name;
        const char* driver; // nullptr: no Driver value
    };
    struct Case {
        const char* what;
        std::vector<Adapter> adapters;
        std::vector<Binding> bindings;
        Lines drivers;
    } cases[] = {
        {"none", {}, {}, {}},
        {"a network card", {{0, "NE2000 Compatible", {"MSTCP\\0000"}}}, {{"MSTCP\\0000", "Net\\0000"}}, {}},
        {"lower case dial", {{0, "dial-up adapter", {"MSTCP\\0000"}}}, {{"MSTCP\\0000", "Net\\0000"}}, {}},
        {"last binding wins",
         {{0, "Dial-Up Adapter", {"MSTCP\\0000", "MSTCP\\0002"}}},
         {{"MSTCP\\0000", "Net\\0000"}, {"MSTCP\\0002", "Net\\0002"}},
         {"Net\\0002"}},
        {"MSTCP\\0009 wins", {{3, "Dial-Up Adapter", {"MSTCP\\0009", "MSTCP\\0001"}}}, {}, {"MSTCP\\0009"}},
        {"binding key missing: its name serves",
         {{0, "Dial-Up Adapter #2", {"MSTCP\\0004"}}},
         {},
         {"MSTCP\\0004"}},
        {"binding without Driver", {{0, "Dial-Up Adapter", {"MSTCP\\0000"}}}, {{"MSTCP\\0000", nullptr}}, {}},
        {"no bindings", {{0, "Dial-Up Adapter", {}}}, {}, {}},
        {"adapters in order, 0009 the last looked at",
         {{9, "Dial-Up Adapter", {"MSTCP\\0001"}}, {2, "PPP Dial", {"MSTCP\\0000"}}},
         {{"MSTCP\\0000", "Net\\0000"}, {"MSTCP\\0001", "Net\\0001"}},
         {"Net\\0000", "Net\\0001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh platform per case keeps the adapters of one case out of the next one's search.
        ScopedSimPlatform plat;
        for (auto& a : c.adapters)
            addAdapter(plat.sim.simRegistry(), a.n, a.desc, a.bindings);
        for (auto& b : c.bindings)
            addBinding(plat.sim.simRegistry(), b.name, b.driver);
        EXPECT_EQ(dialUpAdapterDriverKeys(), c.drivers);
    }
}

TEST(TweakLists, AnOptimisationNeverMakesAWindowSmaller) {
    struct Case {
        const char* what;
        std::optional<uint32_t> global, window;
        const char* globalText; // as REG_SZ instead
        // True means that the tweak line stays in the list, so the machine's own value would be
        // replaced; false means that the present value is left alone.
        bool keepGlobal, keepWindow;
    } cases[] = {
        {"absent", std::nullopt, std::nullopt, nullptr, true, true},
        {"one below", 256959, 256959, nullptr, true, true},
        {"equal", 256960, 256960, nullptr, false, false},
        {"larger (4 MiB)", 4194304, 131072, nullptr, false, true},
        {"decimal text", std::nullopt, std::nullopt, "6291456", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedSimPlatform plat;
        auto key = plat.sim.simRegistry().tree.openKey(
            HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters", RegAccess::Full,
            true);
        if (c.global)
            key->WriteInteger("GlobalMaxTcpWindowSize", *c.global);
        // A number stored as decimal text has to count like an integer value: 6291456 is above
        // 256960, so its line is dropped.
        if (c.globalText)
            key->WriteString("GlobalMaxTcpWindowSize", c.globalText);
        if (c.window)
            key->WriteInteger("TcpWindowSize", *c.window);
        Lines optimize = internetTweakLines("Linux", ConCableDsl, false);
        auto has = [&](const std::string& v) {
            return std::find(optimize.begin(), optimize.end(), Tcpip + v + "=256960") != optimize.end();
        };
        EXPECT_EQ(has("GlobalMaxTcpWindowSize"), c.keepGlobal);
        EXPECT_EQ(has("TcpWindowSize"), c.keepWindow);
        // The flags add as 0 or 1 to the six lines that this test does not influence. With 4194304
        // and 131072 present, the global line goes and the window line stays, which makes 7.
        EXPECT_EQ(optimize.size(), 6u + c.keepGlobal + c.keepWindow);
        EXPECT_EQ(internetTweakLines("XP", ConCableDsl, true), tcpipLines) << "a restore lists every line";
    }
}

// The tolerance of reordered packets (tcp_reordering, 3 by the kernel's default) is never
// lowered: a present value at least the program's is left as it is and said so.
TEST(TweakLists, TheReorderingToleranceIsNeverLowered) {
    struct Case {
        std::optional<uint32_t> present;
        bool set;
        const char* said; // nullptr: nothing said
    } cases[] = {
        {std::nullopt, true, nullptr},
        {1, true, nullptr},
        {2, false, "TcpMaxDupAcks was already better (2): left as it is"},
        {3, false, "TcpMaxDupAcks was already better (3): left as it is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.present.value_or(0));
        ScopedSimPlatform plat;
        // The key is created even when no value is written, so the first case tests an absent
        // value in an existing key.
        auto key = plat.sim.simRegistry().tree.openKey(
            HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters", RegAccess::Full,
            true);
        if (c.present)
            key->WriteInteger("TcpMaxDupAcks", *c.present);
        const Lines optimize = internetTweakLines("Linux", ConCableDsl, false);
        EXPECT_EQ(std::count(optimize.begin(), optimize.end(), Tcpip + "TcpMaxDupAcks=2"), c.set ? 1 : 0);
        EXPECT_EQ(internetValuesAlreadyBetter("Linux", ConCableDsl), c.said ? Lines{c.said} : Lines{});
        // The Windows 98 lists do not use this value, so its presence must not produce a remark
        // there.
        EXPECT_TRUE(internetValuesAlreadyBetter("98", ConCableDsl).empty());
    }
}

// The steps as the report receives them.
class RecordingReport : public ProgressReport {
public:
    // The suffix is joined without a separator, so a plain "status" entry in the expected calls
    // means that it was empty.
    void status(const std::string& suffix) override { calls.push_back("status" + suffix); }
    void beginStep(const std::string& text) override { calls.push_back("begin " + text); }
    // Cancelling is triggered from inside the reported step, so the optimizer can notice it only
    // when it next asks. The counter is raised before the comparison, so the default of -1 never
    // matches.
    void progress(const std::string& text) override {
        calls.push_back("progress " + text);
        if (++progressCount == cancelAfter)
            cancel = true;
    }
    void stepDone() override { calls.push_back("done"); }
    // Counted apart from the other calls, so the expected sequence of steps does not have to list
    // every time messages were allowed to run.
    void letMessagesRun() override { ++messageRuns; }
    bool cancelled() override { return cancel; }

    std::vector<std::string> calls;
    int messageRuns = 0, progressCount = 0, cancelAfter = -1;
    bool cancel = false;
};

// Gives each test its own platform, directory and inputs, with XP and cable as the starting point.
// Tests change single inputs and call run; results are then read back from the registry and from
// the marker file.
class OptimizerRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The marker's name is appended directly to this path, so the closing slash is required.
        in.appDir = dir.path().toStdString() + "/";
        in.osName = "XP";
        in.connectionType = ConCableDsl;
        in.connectionText = "Cable/DSL 512 Kbps";
        // Starts below the tweak's 2, so an optimisation has something to raise and a restore has
        // an original value to bring back. A value of 2 or more would be left untouched.
        tcpip()->WriteInteger("TcpMaxDupAcks", 1);
    }
    // Opens the key directly in the simulated tree and creates it if needed. This way around the
    // platform's registry interface still works when a test makes the root read-only, and it does
    // not add to the count of changes.
    std::unique_ptr<RegistryKey> tcpip() {
        return sim.simRegistry().tree.openKey(HKEY_LOCAL_MACHINE,
                                              "SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters",
                                              RegAccess::Full, true);
    }
    bool marker(const OptimizerDescriptor& d) const {
        return std::filesystem::exists(in.appDir + d.markerFile);
    }
    // The flag is set by the run to the resulting state. What the run does follows from the marker
    // file, so tests may pass the opposite value to prove that it was written.
    ResultLines run(const OptimizerDescriptor& d, RecordingReport& r, bool& optimized) {
        return RunOptimizer(d, in, r, optimized);
    }

    ScopedSimPlatform plat;
    // Refers into the member above, which therefore has to be declared first.
    SimPlatform& sim = plat.sim;
    QTemporaryDir dir;
    OptimizerInputs in;
};

// The second pass restores what the first one changed, so both must share the fixture and keep
// this order. TcpMaxDupAcks goes from 1 to 2 and back to 1.
TEST_F(OptimizerRun, OptimizeThenRestoreStepsTextsAndMarker) {
    for (bool restore : {false, true}) {
        SCOPED_TRACE(restore ? "restore" : "optimize");
        const std::string mode = restore ? "Restoring" : "Optimizing";
        EXPECT_EQ(optimizerTitle(InternetOptimizer, in.appDir), mode + " Internet Settings");
        RecordingReport r;
        // Starts as the state before the run and must come out inverted.
        bool optimized = restore;
        uint32_t start = sim.simClock().GetTickCount();
        ResultLines lines = run(InternetOptimizer, r, optimized);
        EXPECT_EQ(sim.simClock().GetTickCount() - start, 2000u) << "500 + 50 x 20 + 500 ms";
        std::vector<std::string> expected = {"status", "begin Gathering Information", "done",
                                             "begin " + mode + " Settings"};
        // Fifty steps of two percent: i = 0 reports 2% and i = 49 reports 100%.
        for (int i = 0; i < 50; ++i)
            expected.push_back("progress " + mode + " Settings " + std::to_string(2 * i + 2) + "%");
        expected.insert(expected.end(), {"done", "begin Updating Network Settings", "done"});
        EXPECT_EQ(r.calls, expected);
        EXPECT_EQ(r.messageRuns, 52);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].text, restore
                                     ? "Your Original Internet Settings have been Restored"
                                     : "Your Internet Settings have been Optimized for: Cable/DSL 512 Kbps");
        // Font 3 goes with the success line; the explanatory line below it, and the refusals in
        // the other tests, use 2.
        EXPECT_EQ(lines[0].font, 3);
        EXPECT_EQ(lines[1].text, "The new settings are in effect now.");
        EXPECT_EQ(lines[1].font, 2);
        EXPECT_EQ(optimized, !restore);
        EXPECT_EQ(marker(InternetOptimizer), !restore);
        EXPECT_EQ(tcpip()->ReadInteger("TcpMaxDupAcks"), restore ? 1u : 2u);
        EXPECT_EQ(optimizerCaption(InternetOptimizer, optimized),
                  restore ? "Optimize Internet Settings" : "Restore Internet Settings");
    }
    // Only the value that was there at the start may remain. Values the optimisation added have to
    // be deleted, not set to some default.
    EXPECT_EQ(tcpip()->GetValueNames(), (std::vector<std::string>{"TcpMaxDupAcks"}))
        << "values that did not exist are gone again";
}

// Cancelling at the third step stops the remaining progress reports, yet the setting is written,
// the marker exists and the last step is closed with "done". A cancelled run is therefore a
// completed optimisation that a later run will restore.
TEST_F(OptimizerRun, CancelEndsOnlyTheAnimation) {
    RecordingReport r;
    r.cancelAfter = 3;
    bool optimized = false;
    ResultLines lines = run(InternetOptimizer, r, optimized);
    EXPECT_EQ(r.progressCount, 3);
    EXPECT_TRUE(optimized);
    EXPECT_TRUE(marker(InternetOptimizer));
    EXPECT_EQ(tcpip()->ReadInteger("TcpMaxDupAcks"), 2u);
    EXPECT_EQ(r.calls.back(), "done");
}

TEST_F(OptimizerRun, AnEmptyListStillSwitchesTheState) {
    // A modem has no browser lines on XP, so there is nothing to write. The connection text is a
    // separate input and still names the cable connection in the result.
    in.connectionType = ConModem;
    RecordingReport r;
    bool optimized = false;
    ResultLines lines = run(BrowserOptimizer, r, optimized);
    EXPECT_TRUE(optimized);
    EXPECT_TRUE(marker(BrowserOptimizer));
    EXPECT_EQ(lines[0].text, "Your Browser Settings have been Optimized for: Cable/DSL 512 Kbps");
    EXPECT_EQ(lines[1].text, "You must restart your Browser to use the new settings!");
    // The count of changes proves that success was reported without touching the registry; only
    // the marker and the flag moved.
    EXPECT_EQ(sim.simRegistry().changes, 0);
    EXPECT_EQ(optimizerCaption(BrowserOptimizer, optimized), "Restore Browser Settings");
}

// Covers both directions: an optimisation and a restore that cannot write must each leave flag,
// marker and value as they were, and report one line instead of two.
TEST_F(OptimizerRun, WithoutRightsNothingChangesAndTheRunSaysSo) {
    sim.simRegistry().readOnlyRoots.insert(HKEY_LOCAL_MACHINE);
    for (bool optimizedBefore : {false, true}) {
        SCOPED_TRACE(optimizedBefore);
        // Opening the file for writing is enough to create it, and its existence alone makes the
        // next run a restore.
        if (optimizedBefore)
            std::ofstream(in.appDir + InternetOptimizer.markerFile);
        RecordingReport r;
        // Begins with the wrong state, so the later comparison fails if the run leaves the flag
        // unset.
        bool optimized = !optimizedBefore;
        ResultLines lines = run(InternetOptimizer, r, optimized);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text, "Administrator rights are needed to change these settings.");
        EXPECT_EQ(lines[0].font, 2);
        EXPECT_EQ(optimized, optimizedBefore) << "the state stays";
        EXPECT_EQ(marker(InternetOptimizer), optimizedBefore);
        EXPECT_EQ(tcpip()->ReadInteger("TcpMaxDupAcks"), 1u);
    }
}

// A missing key is not treated as a refusal: the run skips it, still switches the state and gives
// the usual two result lines. Compare the read-only root, where the state stays.
TEST_F(OptimizerRun, KeysThatDoNotExistKeepTheUsualBehaviour) {
    in.osName = "98"; // no MSTCP key on this machine
    RecordingReport r;
    bool optimized = false;
    ResultLines lines = run(InternetOptimizer, r, optimized);
    EXPECT_TRUE(optimized);
    EXPECT_TRUE(marker(InternetOptimizer));
    EXPECT_EQ(lines.size(), 2u);
}

// The type selected at restore time differs from the one used to optimise. Since a restore
// considers modem and cable lines alike, the adapter is still put back, and the MSTCP value that
// was never changed must survive.
TEST_F(OptimizerRun, Windows98ModemThenRestoreWithCableSelected) {
    in.osName = "98";
    in.connectionType = ConModem;
    addAdapter(sim.simRegistry(), 0, "Dial-Up Adapter", {"MSTCP\\0000"});
    addBinding(sim.simRegistry(), "MSTCP\\0000", "Net\\0001");
    auto adapter = sim.simRegistry().tree.openKey(
        HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Services\\Class\\Net\\0001", RegAccess::Full, true);
    adapter->WriteString("MaxMTU", "1500");
    auto mstcp = sim.simRegistry().tree.openKey(
        HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Services\\VxD\\MSTCP", RegAccess::Full, true);
    mstcp->WriteString("DefaultTTL", "32");
    RecordingReport r;
    bool optimized = false;
    run(InternetOptimizer, r, optimized);
    // The value that replaces an existing text keeps the space from the tweak line, whereas the
    // newly created MaxMSS below is stored without it.
    EXPECT_EQ(adapter->ReadString("MaxMTU"), " 576");
    EXPECT_EQ(adapter->ReadString("MaxMSS"), "536");
    EXPECT_EQ(mstcp->ReadString("DefaultTTL"), "32") << "cable lines are not for a modem";
    in.connectionType = ConCableDsl;
    run(InternetOptimizer, r, optimized);
    EXPECT_FALSE(optimized);
    EXPECT_EQ(adapter->ReadString("MaxMTU"), "1500");
    // MaxMSS did not exist before the optimisation, so restoring means removing it, while MaxMTU
    // gets its old 1500 back.
    EXPECT_FALSE(adapter->ValueExists("MaxMSS"));
    EXPECT_EQ(mstcp->ReadString("DefaultTTL"), "32");
    EXPECT_EQ(mstcp->GetValueNames().size(), 1u) << "exactly what was changed is undone";
}

// The two values take different ways back: 4 becomes 20 and then 4 again, while the one that was
// absent is created and later deleted.
TEST_F(OptimizerRun, BrowserOnWindows2000KeepsAPresentValue) {
    in.osName = "2000";
    auto ie = sim.simRegistry().tree.openKey(HKEY_CURRENT_USER, Ie, RegAccess::Full, true);
    ie->WriteInteger("MaxConnectionsPerServer", 4);
    RecordingReport r;
    bool optimized = false;
    run(BrowserOptimizer, r, optimized);
    EXPECT_EQ(ie->ReadInteger("MaxConnectionsPerServer"), 20u);
    EXPECT_EQ(ie->ReadInteger("MaxConnectionsPer1_0Server"), 20u);
    EXPECT_EQ(sim.registry->OpenKey(HKEY_USERS, ".DEFAULT\\" + Ie, RegAccess::Read), nullptr)
        << "a missing profile key is not made";
    // A modem would have an empty browser list for an optimisation. The restore must not depend on
    // that list, or the values from the cable run would stay behind.
    in.connectionType = ConModem;
    run(BrowserOptimizer, r, optimized);
    EXPECT_EQ(ie->ReadInteger("MaxConnectionsPerServer"), 4u);
    EXPECT_FALSE(ie->ValueExists("MaxConnectionsPer1_0Server"));
}

// Without a connection type an optimisation would change nothing and still claim success: it
// asks for the type instead and the state stays. A restore needs no type.
TEST_F(OptimizerRun, WithoutAConnectionTypeTheRunAsksForOne) {
    // Both -1 and 3 have to be handled as no choice, for either optimizer. Nothing may be written
    // in any round, so the rounds can share one registry and its count of changes.
    for (const OptimizerDescriptor* d : {&InternetOptimizer, &BrowserOptimizer})
        for (int type : {-1, 3}) {
            SCOPED_TRACE(std::string(d->area) + " " + std::to_string(type));
            in.connectionType = type;
            RecordingReport r;
            // Starts as true although no marker exists, so the check for false shows that the run
            // reports the real state.
            bool optimized = true;
            ResultLines lines = run(*d, r, optimized);
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].text, "Choose your connection type on the Internet page first.");
            EXPECT_EQ(lines[0].font, 2);
            EXPECT_FALSE(optimized);
            EXPECT_FALSE(marker(*d));
            EXPECT_EQ(sim.simRegistry().changes, 0);
            // The run ends after its first step: no progress is shown for settings that will not
            // be changed.
            EXPECT_EQ(r.calls, (std::vector<std::string>{"status", "begin Gathering Information", "done"}));
        }
    // Optimized with a type, restored after the choice was cleared.
    in.connectionType = ConCableDsl;
    RecordingReport r;
    bool optimized = false;
    run(InternetOptimizer, r, optimized);
    in.connectionType = -1;
    // The marker from the run above makes this a restore, so the cleared type does not lead to the
    // question.
    ResultLines lines = run(InternetOptimizer, r, optimized);
    EXPECT_EQ(lines[0].text, "Your Original Internet Settings have been Restored");
    EXPECT_FALSE(optimized);
    EXPECT_EQ(tcpip()->ReadInteger("TcpMaxDupAcks"), 1u);
}

// On Linux the browser's key is Firefox's preferences, there only where a profile is.
TEST_F(OptimizerRun, TheBrowserOnLinuxNeedsAFirefoxProfile) {
    // Without a profile the refusal depends on there being lines to write: cable has some and is
    // refused, while a modem has none and succeeds without a change.
    in.osName = "Linux";
    struct Case {
        const char* what;
        bool profile;
        int type;
        const char* result; // nullptr: no result line, the state stays
        bool optimized;
    } cases[] = {
        {"no profile", false, ConCableDsl, "No Firefox profile was found.", false},
        {"no profile, modem: nothing to change anyway", false, ConModem,
         "Your Browser Settings have been Optimized for: Cable/DSL 512 Kbps", true},
        {"a profile", true, ConLanFiber, "Your Browser Settings have been Optimized for: Cable/DSL 512 Kbps",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The modem case succeeds and leaves its marker behind. Without this removal the following
        // case would be a restore and give another result.
        std::filesystem::remove(in.appDir + BrowserOptimizer.markerFile);
        // The platform is shared by the cases and the key stays once it is made, so the case with
        // a profile has to come last.
        if (c.profile)
            sim.simRegistry().tree.create(HKEY_CURRENT_USER, Ie);
        in.connectionType = c.type;
        RecordingReport r;
        bool optimized = false;
        ResultLines lines = run(BrowserOptimizer, r, optimized);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].text, c.result);
        EXPECT_EQ(lines[0].font, c.optimized ? 3 : 2);
        EXPECT_EQ(optimized, c.optimized);
        EXPECT_EQ(marker(BrowserOptimizer), c.optimized);
    }
    auto ie = sim.registry->OpenKey(HKEY_CURRENT_USER, Ie, RegAccess::Read);
    // Reads through the platform's interface what the last case wrote, proving that its success
    // line stands for a real change.
    EXPECT_EQ(ie->ReadInteger("MaxConnectionsPerServer"), 20u);
}

// A value the system would not keep: nothing stays changed, the state stays and the result says
// why: rights for an ordinary user, the refusal itself for an administrator.
TEST_F(OptimizerRun, ARefusedChangeIsNoSuccess) {
    const std::string path = "SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters";
    // The wrapper takes over the original registry and is in turn owned by the platform. The raw
    // pointer is kept only to switch the refusal and read the log, and is valid as long as the
    // platform keeps this wrapper.
    auto* reg = new RefusingRegistry(std::move(sim.registry), path);
    sim.registry.reset(reg);
    auto value = [&](const char* name) {
        return reg->OpenKey(HKEY_LOCAL_MACHINE, path, RegAccess::Read, false)->ReadInteger(name);
    };
    // The same refusal is worded by who meets it: an ordinary user is told about rights, an
    // administrator gets the name of the value, which is the first of the TCP lines. A failed
    // restore promises another try, which works because the marker stays.
    struct Case {
        bool administrator, optimizedBefore;
        const char* line;
    } cases[] = {
        {false, false, "Administrator rights are needed to change these settings."},
        {true, false, "The system refused to change Tcp1323Opts, so no setting was changed."},
        {true, true, "The system refused to put back Tcp1323Opts; the next restore tries again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        sim.simProcesses().administrator = c.administrator;
        // A restore needs something to undo, so the refusal is lifted for one real optimisation
        // and set again before the run under test.
        if (c.optimizedBefore) {
            reg->refuse = false;
            bool optimized = false;
            RecordingReport setup;
            run(InternetOptimizer, setup, optimized);
            ASSERT_TRUE(optimized);
            reg->refuse = true;
        }
        // Drops the entries from the setup run, so that a filled log afterwards can only come from
        // the attempt being tested.
        reg->log.clear();
        RecordingReport r;
        bool optimized = !c.optimizedBefore;
        ResultLines lines = run(InternetOptimizer, r, optimized);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text, c.line);
        EXPECT_EQ(lines[0].font, 2);
        EXPECT_EQ(optimized, c.optimizedBefore);
        EXPECT_EQ(marker(InternetOptimizer), c.optimizedBefore);
        EXPECT_FALSE(reg->log.empty()) << "the change was tried";
        // After a refused optimisation the value is still the original 1. After a refused restore
        // it is still the optimised 2, in step with the marker that remains.
        EXPECT_EQ(value("TcpMaxDupAcks"), c.optimizedBefore ? 2u : 1u);
    }
}

} // namespace
