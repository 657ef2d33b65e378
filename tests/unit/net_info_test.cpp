/*
 * Pins how traffic rates are measured, worded and paired with a connection description. Each
 * sampler test fills the simulated interface table, takes one call as the baseline, moves the
 * clock, changes byte counters and compares the next rate in bits per second. The sampler keeps
 * state between calls, so the order of calls, clock steps and counter changes is part of each
 * test. The formatting and description tests need no baseline.
 */
#include <cmath>

#include "support/monitor_test.h"

namespace {

class NetSampler : public MonitorTest {
protected:
    std::vector<IfRow>& rows() { return sim.simNetworkTable().rows; }
    // The pointer leads into the table's vector, so it must not be kept across an insertion, an
    // erasure or a new assignment of the rows. An unknown name gives nullptr, which the callers do
    // not expect.
    IfRow* row(const std::string& name) {
        for (auto& r : rows())
            if (r.name == name)
                return &r;
        return nullptr;
    }
};

// The input is in bytes per second and the text in bits, cut down rather than rounded: 125000 x 8
// is 1000000, so 1 Mbps, while 124999 x 8 is 999992 and stays at 999 Kbps. Negative rates keep
// their sign and not-a-number reads as zero.
TEST(FormatRate, Table) {
    struct Case {
        double rate;
        const char* text;
    } cases[] = {
        {125000, "1 Mbps"}, {124999, "999 Kbps"},     {0, "0 Kbps"},      {124, "0 Kbps"},
        {125, "1 Kbps"},    {249999, "1 Mbps"},       {250000, "2 Mbps"}, {1.25e9, "10000 Mbps"},
        {-500, "-4 Kbps"},  {std::nan(""), "0 Kbps"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatRate(c.rate), c.text) << c.rate;
    EXPECT_NE(FormatRate(1e30).find(" Mbps"), std::string::npos) << "beyond 64 bits: no overflow";
}

// A LAN row replaces whatever was chosen before it, even another LAN, whereas among other types
// the first one stays. Loopback is passed over. Speeds are cut to whole megabits, so a 56000 bit/s
// modem shows 0, and the trailing space belongs to the text.
TEST_F(NetSampler, DescribeConnection) {
    struct Case {
        const char* what;
        std::vector<IfRow> rows;
        const char* text;
    } cases[] = {
        {"LAN and loopback",
         {{"lo", IF_TYPE_SOFTWARE_LOOPBACK, 0, 0}, {"eth0", IF_TYPE_ETHERNET_CSMACD, 100000000, 0}},
         "LAN 100 Mbps "},
        {"PPP only",
         {{"lo", IF_TYPE_SOFTWARE_LOOPBACK, 0, 0}, {"ppp0", IF_TYPE_PPP, 56000, 0}},
         "Modem 0 Mbps "},
        {"LAN wins over an earlier modem",
         {{"ppp0", IF_TYPE_PPP, 56000, 0}, {"eth0", IF_TYPE_ETHERNET_CSMACD, 0, 0}},
         "LAN 0 Mbps "},
        {"the first non-LAN stays",
         {{"ppp0", IF_TYPE_PPP, 2000000, 0}, {"wg0", IF_TYPE_OTHER, 5000000, 0}},
         "Modem 2 Mbps "},
        {"last LAN wins",
         {{"eth0", IF_TYPE_ETHERNET_CSMACD, 1000000000, 0}, {"eth1", IF_TYPE_ETHERNET_CSMACD, 10000000, 0}},
         "LAN 10 Mbps "},
        {"unknown type first", {{"tun0", IF_TYPE_OTHER, 0, 0}}, " 0 Mbps "},
        {"loopback only", {{"lo", IF_TYPE_SOFTWARE_LOOPBACK, 0, 0}}, ""},
        {"no rows", {}, ""},
        {"10 Gb/s does not overflow",
         {{"eth0", IF_TYPE_ETHERNET_CSMACD, 10000000000ull, 0}},
         "LAN 10000 Mbps "},
    };
    for (const Case& c : cases) {
        rows() = c.rows;
        EXPECT_EQ(DescribeNetworkConnection(), c.text) << c.what;
    }
    // The rows of the last case are still in the table, so the empty text comes from the failed
    // query and not from an empty list.
    sim.simNetworkTable().ok = false;
    EXPECT_EQ(DescribeNetworkConnection(), "") << "the table cannot be had";
}

TEST_F(NetSampler, RateOfOneInterface) {
    rows() = {{"eth0", IF_TYPE_ETHERNET_CSMACD, 100000000, 1000}};
    EXPECT_EQ(network.rate(), 0.0) << "the first call records the baseline";
    advance(500);
    row("eth0")->dwInOctets += 62500;
    // 62500 bytes are 500000 bits. The divisor is the elapsed time plus one millisecond, 501 here,
    // which is why other tests advance by 499 or 999 to get round figures.
    EXPECT_NEAR(network.rate(), 500000.0 * 1000 / 501, 1e-6);
    advance(500);
    EXPECT_EQ(network.rate(), 0.0);
}

TEST_F(NetSampler, ByteCounterWrapsAt2To32) {
    rows() = {{"eth0", IF_TYPE_ETHERNET_CSMACD, 0, 0xFFFFFF00u}};
    network.rate();
    advance(999);
    // The difference is taken modulo 2^32: 0x100 bytes up to the wrap and 0x100 after it make 512.
    row("eth0")->dwInOctets = 0x100; // 512 bytes later, across the wrap
    EXPECT_DOUBLE_EQ(network.rate(), 512.0 * 8);
}

TEST_F(NetSampler, FastTrafficBeyondTheBitCounter) {
    // 300 MiB in 500 ms: the bits (2.5e9) no longer fit a signed 32-bit difference of bit counts.
    rows() = {{"lo", IF_TYPE_SOFTWARE_LOOPBACK, 0, 7}};
    network.rate();
    advance(499);
    row("lo")->dwInOctets += 300u << 20;
    EXPECT_DOUBLE_EQ(network.rate(), double(300u << 20) * 8 * 1000 / 500);
}

TEST_F(NetSampler, EveryRowKeepsItsOwnBaselineWhileRowsComeAndGo) {
    rows() = {{"lo", IF_TYPE_SOFTWARE_LOOPBACK, 0, 5000},
              {"eth0", IF_TYPE_ETHERNET_CSMACD, 0, 900000},
              {"eth1", IF_TYPE_ETHERNET_CSMACD, 0, 70}};
    // Four more rows bring the table to seven, each with a different counter, so a baseline taken
    // from the wrong row would show up as a rate.
    for (int i = 0; i < 4; ++i)
        rows().push_back({"veth" + std::to_string(i), IF_TYPE_ETHERNET_CSMACD, 0, uint32_t(i * 1000000)});
    EXPECT_EQ(network.rate(), 0.0) << "seven rows, none compared with another's counter";
    advance(999);
    for (auto& r : rows())
        r.dwInOctets += 1000;
    EXPECT_DOUBLE_EQ(network.rate(), 7 * 8000.0) << "every row beyond five is measured too";

    // A row vanishes and a new one appears in front: the others keep their own baselines.
    rows().erase(rows().begin() + 1);
    // Inserting in front shifts the position of the rows behind it. Matching baselines by index
    // would compare unrelated counters; only lo moved by 2000 bytes, hence 16000 bits.
    rows().insert(rows().begin(), {"wlan0", IF_TYPE_OTHER, 0, 123456789});
    advance(999);
    row("lo")->dwInOctets += 2000;
    EXPECT_DOUBLE_EQ(network.rate(), 16000.0) << "the new row only records its baseline";

    // The vanished interface comes back with its counter restarted: a new baseline, no rate.
    rows().push_back({"eth0", IF_TYPE_ETHERNET_CSMACD, 0, 10});
    advance(999);
    EXPECT_EQ(network.rate(), 0.0);
    advance(999);
    row("eth0")->dwInOctets += 500;
    EXPECT_DOUBLE_EQ(network.rate(), 4000.0);
}

TEST_F(NetSampler, CounterThatWentBackAddsNothing) {
    rows() = {{"eth0", IF_TYPE_ETHERNET_CSMACD, 0, 500000}, {"lo", IF_TYPE_SOFTWARE_LOOPBACK, 0, 0}};
    network.rate();
    advance(999);
    // Plain 32-bit subtraction would make this step 4294467396 bytes. It has to count as a reset
    // instead of a wrap, leaving only the 1000 bytes of lo in the sum.
    row("eth0")->dwInOctets = 100; // reset between two calls
    row("lo")->dwInOctets = 1000;
    EXPECT_DOUBLE_EQ(network.rate(), 8000.0) << "no negative rate cancels the other rows";
    advance(999);
    row("eth0")->dwInOctets += 1000;
    EXPECT_DOUBLE_EQ(network.rate(), 8000.0) << "measured from the new baseline";
}

TEST_F(NetSampler, FailingTableGivesZeroAndKeepsTheBaselines) {
    rows() = {{"eth0", IF_TYPE_ETHERNET_CSMACD, 0, 0}};
    network.rate();
    sim.simNetworkTable().ok = false;
    advance(499);
    EXPECT_EQ(network.rate(), 0.0);
    sim.simNetworkTable().ok = true;
    advance(500);
    row("eth0")->dwInOctets = 1000;
    // The failed call must not move the time of the baseline either: 499 + 500 + 1 ms give 1000 ms
    // for 1000 bytes. Had it restarted the clock, the divisor would be 501 and the rate nearly
    // double.
    EXPECT_DOUBLE_EQ(network.rate(), 8000.0);
}

} // namespace
