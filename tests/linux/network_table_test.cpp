/*
 * Checks the network interface table from its text parsers up to the monitors that use it, on
 * fixture proc and sys folders and at the end on the machine itself. Names and byte counts come
 * from proc/net/dev, while type, speed and the device entry under sys/class/net decide whether an
 * interface is a row and what it shows. The third argument of makeLinuxNetworkTable sets how long
 * those kinds are kept: with 0 a changed file shows at the next call, with a large value it does
 * not.
 */
#include <gtest/gtest.h>

#include "monitors/net_info.h"
#include "platform/linux/linux_services.h"
#include "platform/linux/network_table.h"
#include "platform/sim/sim_platform.h"
#include "support/fixture_tree.h"

namespace {

// Two heading lines, three good interfaces and three lines to skip: a count that is no number, a
// line without a colon and a last line cut off after its name. The count of ppp0 is 2^32 + 10,
// past what 32 bits hold.
const char* const netDev =
    "Inter-|   Receive                                                |  Transmit\n"
    " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs drop fifo colls "
    "carrier compressed\n"
    "    lo:    3267      29    0    0    0     0          0         0     3267      29    0    0    0     0 "
    " "
    "     0          0\n"
    "  eth0: 78757670    2432    0    0    0     0          0         0   130961    1720    0    0    0     "
    "0 "
    "      0          0\n"
    "  ppp0:4294967306 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
    "  bad0: x 1 2\n"
    "no colon here\n"
    "  wg0:";

TEST(NetDev, InterfaceLines) {
    auto rows = parseNetDev(netDev);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "lo");
    EXPECT_EQ(rows[0].receivedBytes, 3267u);
    EXPECT_EQ(rows[1].name, "eth0");
    EXPECT_EQ(rows[1].receivedBytes, 78757670u);
    EXPECT_EQ(rows[2].name, "ppp0") << "a count touching the colon";
    EXPECT_EQ(rows[2].receivedBytes, 4294967306u);
    EXPECT_TRUE(parseNetDev("").empty());
}

// The whole text has to be a number, so "1x" is no Ethernet. Speeds are in megabits: "100" gives
// 100,000,000 bits. Zero, -1 and 4294967295, which is -1 in 32 unsigned bits, all stand for an
// unknown speed and give 0.
TEST(NetSysfs, TypesAndSpeeds) {
    struct TypeCase {
        const char* text;
        uint32_t type;
    } types[] = {{"1\n", IF_TYPE_ETHERNET_CSMACD},
                 {"772\n", IF_TYPE_SOFTWARE_LOOPBACK},
                 {"512\n", IF_TYPE_PPP},
                 {"65534\n", IF_TYPE_OTHER},
                 {"", IF_TYPE_OTHER},
                 {"1x", IF_TYPE_OTHER}};
    for (auto& c : types)
        EXPECT_EQ(ifTypeFromArphrd(c.text), c.type) << c.text;
    struct SpeedCase {
        const char* text;
        uint64_t bits;
    } speeds[] = {{"100\n", 100000000}, {"10000\n", 10000000000ull}, {"-1\n", 0}, {"0\n", 0}, {"", 0},
                  {"fast", 0},          {"4294967295\n", 0}};
    for (auto& c : speeds)
        EXPECT_EQ(ifSpeedFromSysfs(c.text), c.bits) << c.text;
}

// A machine with a wired and a wireless card, a dial-up link, Docker's bridge and one of its
// veth pairs, a VPN's tun, an ifb and the loopback.
struct AdapterTree {
    FixtureTree t;
    AdapterTree() {
        writeCounts(0, 0, 0);
        for (auto [name, type] : {std::pair{"lo", "772"},
                                  {"wlan0", "1"},
                                  {"eth0", "1"},
                                  {"docker0", "1"},
                                  {"veth1234", "1"},
                                  {"tun0", "65534"},
                                  {"ifb0", "1"},
                                  {"ppp0", "512"}})
            t.write(std::string("sys/class/net/") + name + "/type", std::string(type) + "\n");
        // docker0, veth1234 and ifb0 have the same type as the two cards; the device entry is what
        // tells the cards apart. ppp0 has none and is a row by its type.
        t.mkdir("sys/class/net/eth0/device");
        t.mkdir("sys/class/net/wlan0/device");
        t.write("sys/class/net/eth0/speed", "1000\n");
        // Speeds of interfaces that must not be rows: they would show up in the results if one
        // were let in.
        t.write("sys/class/net/veth1234/speed", "10000\n");
        t.write("sys/class/net/tun0/speed", "10\n");
        // wlan0's and docker0's speed files cannot be read; ppp0 has none.
    }
    // Received bytes of the local interfaces (lo, docker0, veth1234, tun0, ifb0), of eth0 and of
    // wlan0; ppp0 always shows a count past 2^32.
    void writeCounts(uint64_t local, uint64_t eth, uint64_t wlan) {
        std::string text = "Inter-|   Receive\n face |bytes    packets\n";
        auto line = [&](const char* name, uint64_t bytes) {
            text +=
                std::string("  ") + name + ": " + std::to_string(bytes) + " 1 0 0 0 0 0 0 5 1 0 0 0 0 0 0\n";
        };
        line("lo", local);
        line("wlan0", wlan);
        line("eth0", eth);
        line("docker0", local);
        line("veth1234", local);
        line("tun0", local);
        line("ifb0", local);
        text += "  ppp0:4294967306 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
        t.write("proc/net/dev", text);
    }
};

TEST(LinuxNetworkTable, OnlyTheMachinesAdaptersAreRows) {
    AdapterTree a;
    auto table = makeLinuxNetworkTable(a.t.path("proc"), a.t.path("sys"), 0);
    std::vector<IfRow> rows;
    ASSERT_TRUE(table->GetIfTable(rows));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "wlan0");
    EXPECT_EQ(rows[0].dwType, IF_TYPE_ETHERNET_CSMACD) << "a wireless card counts as LAN, as on Windows";
    EXPECT_EQ(rows[0].dwSpeed, 0u);
    EXPECT_EQ(rows[1].name, "eth0");
    EXPECT_EQ(rows[1].dwType, IF_TYPE_ETHERNET_CSMACD);
    EXPECT_EQ(rows[1].dwSpeed, 1000000000u);
    EXPECT_EQ(rows[2].name, "ppp0");
    EXPECT_EQ(rows[2].dwType, IF_TYPE_PPP);
    EXPECT_EQ(rows[2].dwSpeed, 0u);
    EXPECT_EQ(rows[2].dwInOctets, 10u) << "received bytes wrap at 2^32";

    // Traffic over the loopback, the bridge, veth, tun and ifb changes no row.
    std::vector<IfRow> later;
    a.writeCounts(123456789, 0, 0);
    ASSERT_TRUE(table->GetIfTable(later));
    ASSERT_EQ(later.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(later[i].dwInOctets, rows[i].dwInOctets) << rows[i].name;

    // An empty speed file gives 0 at the very next call, since this table keeps nothing.
    a.t.write("sys/class/net/eth0/speed", "");
    ASSERT_TRUE(table->GetIfTable(rows));
    EXPECT_EQ(rows[1].dwSpeed, 0u);
    // Without a proc folder the call fails and also empties the list, which still held three rows.
    EXPECT_FALSE(makeLinuxNetworkTable(a.t.path("none"), a.t.path("sys"))->GetIfTable(rows));
    EXPECT_TRUE(rows.empty());
}

TEST(LinuxNetworkTable, KindsAreKeptForAWhileButReadAfreshWhenAnInterfaceReturns) {
    AdapterTree a;
    auto cached = makeLinuxNetworkTable(a.t.path("proc"), a.t.path("sys"), 3600000);
    std::vector<IfRow> rows;
    ASSERT_TRUE(cached->GetIfTable(rows));
    // Three changes while the interfaces stay listed: a new speed, a new type, and a device that
    // would make veth1234 a row. None may show, as the kinds are still kept.
    a.t.write("sys/class/net/eth0/speed", "100\n");
    a.t.write("sys/class/net/ppp0/type", "1\n");
    a.t.mkdir("sys/class/net/veth1234/device");
    ASSERT_TRUE(cached->GetIfTable(rows));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].dwSpeed, 1000000000u);
    EXPECT_EQ(rows[2].dwType, IF_TYPE_PPP);
    // Every interface but eth0 leaves the list for one call, which is what makes the table forget
    // their kinds; the full list then brings them back to be read again.
    a.t.write("proc/net/dev", "  eth0: 5 0 0 0 0 0 0 0\n");
    ASSERT_TRUE(cached->GetIfTable(rows));
    a.writeCounts(0, 0, 0);
    ASSERT_TRUE(cached->GetIfTable(rows));
    ASSERT_EQ(rows.size(), 3u) << "ppp0 came back as an Ethernet without a device: no row; veth1234 "
                                  "stayed listed: still no row";
    // The file says 100 by now, but eth0 was never away, so its first reading of 1000 still holds.
    EXPECT_EQ(rows[1].dwSpeed, 1000000000u) << "eth0 stayed listed";
    // veth1234 was away for a call and returns with a device, so it takes the third place, which
    // ppp0 has lost.
    EXPECT_EQ(rows[2].name, "veth1234");
}

// The monitors on this table: the connection is described by a real adapter, and only the
// adapters' traffic is network load.
TEST(LinuxNetworkTable, MonitorsSeeOnlyAdapters) {
    AdapterTree a;
    ScopedSimPlatform plat;
    // wlan0 comes first in the table but has speed 0, so the 1000 Mbps expected below can only
    // come from eth0.
    plat.sim.networkTable = makeLinuxNetworkTable(a.t.path("proc"), a.t.path("sys"), 0);
    NetworkSampler network;
    // Were docker0 a row it would give "LAN 0 Mbps ", were veth1234 one "LAN 10000 Mbps ".
    EXPECT_EQ(DescribeNetworkConnection(), "LAN 1000 Mbps ");

    // The first call only sets the counts and the time that the next one is measured against.
    network.rate(); // baselines
    plat.sim.simClock().advance(500);
    a.writeCounts(50000000, 0, 0);
    EXPECT_EQ(network.rate(), 0.0) << "local and container traffic";
    plat.sim.simClock().advance(500);
    a.writeCounts(50000000, 62500, 0);
    // 62,500 bytes are 500,000 bits; over 501 ms, one more than the clock was moved, that is about
    // 998,004 bits per second.
    EXPECT_NEAR(network.rate(), 500000.0 * 1000 / 501, 0.01) << "62,500 bytes in 500 ms on eth0";
}

// Reads the real proc and sys folders, so it cannot expect certain rows: a machine without
// adapters gives an empty list and passes.
TEST(LinuxNetworkTable, ThisMachineListsNoLoopbackOrVirtualInterface) {
    std::vector<IfRow> rows;
    ASSERT_TRUE(makeLinuxNetworkTable()->GetIfTable(rows));
    for (auto& r : rows) {
        EXPECT_NE(r.name, "lo");
        EXPECT_NE(r.dwType, IF_TYPE_SOFTWARE_LOOPBACK) << r.name;
    }
}

} // namespace
