#include <gtest/gtest.h>

#include "platform/linux/linux_services.h"
#include "platform/linux/network_table.h"
#include "support/fixture_tree.h"

namespace {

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

TEST(LinuxNetworkTable, RowsFromAFixtureTree) {
    FixtureTree t;
    t.write("proc/net/dev", netDev);
    t.write("sys/class/net/lo/type", "772\n");
    t.write("sys/class/net/eth0/type", "1\n");
    t.write("sys/class/net/eth0/speed", "1000\n");
    t.write("sys/class/net/ppp0/type", "512\n");
    // ppp0 has no speed file; an interface listed but gone from /sys keeps its row.
    auto table = makeLinuxNetworkTable(t.path("proc"), t.path("sys"), 0);
    std::vector<IfRow> rows;
    ASSERT_TRUE(table->GetIfTable(rows));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].dwType, IF_TYPE_SOFTWARE_LOOPBACK);
    EXPECT_EQ(rows[1].dwType, IF_TYPE_ETHERNET_CSMACD);
    EXPECT_EQ(rows[1].dwSpeed, 1000000000u);
    EXPECT_EQ(rows[2].dwType, IF_TYPE_PPP);
    EXPECT_EQ(rows[2].dwSpeed, 0u);
    EXPECT_EQ(rows[2].dwInOctets, 10u) << "received bytes wrap at 2^32";

    t.write("sys/class/net/eth0/speed", "");
    ASSERT_TRUE(table->GetIfTable(rows));
    EXPECT_EQ(rows[1].dwSpeed, 0u);

    // Kept for a while, except for an interface that vanished and came back.
    auto cached = makeLinuxNetworkTable(t.path("proc"), t.path("sys"), 3600000);
    ASSERT_TRUE(cached->GetIfTable(rows));
    t.write("sys/class/net/eth0/speed", "100\n");
    t.write("sys/class/net/ppp0/type", "1\n");
    ASSERT_TRUE(cached->GetIfTable(rows));
    EXPECT_EQ(rows[1].dwSpeed, 0u);
    EXPECT_EQ(rows[2].dwType, IF_TYPE_PPP);
    t.write("proc/net/dev", "  eth0: 5 0 0 0 0 0 0 0\n");
    ASSERT_TRUE(cached->GetIfTable(rows));
    t.write("proc/net/dev", netDev);
    ASSERT_TRUE(cached->GetIfTable(rows));
    EXPECT_EQ(rows[1].dwSpeed, 0u) << "eth0 stayed listed";
    EXPECT_EQ(rows[2].dwType, IF_TYPE_ETHERNET_CSMACD) << "ppp0 came back: read afresh";
    EXPECT_FALSE(makeLinuxNetworkTable(t.path("none"), t.path("sys"))->GetIfTable(rows));
    EXPECT_TRUE(rows.empty());
}

TEST(LinuxNetworkTable, ThisMachineHasLoopback) {
    std::vector<IfRow> rows;
    ASSERT_TRUE(makeLinuxNetworkTable()->GetIfTable(rows));
    bool loopback = false;
    for (auto& r : rows)
        loopback = loopback || (r.name == "lo" && r.dwType == IF_TYPE_SOFTWARE_LOOPBACK);
    EXPECT_TRUE(loopback);
}

} // namespace
