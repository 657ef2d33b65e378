#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/linux/machine_counters.h"
#include "support/fixture_tree.h"

namespace {

// The counters of a fixture machine: processor seconds by mode from the "cpu " line (the
// processors' own lines and the guest times aside), bytes of whole disks only (partitions,
// loop and device-mapper stacks aside), bytes received and sent on adapters only (loopback,
// bridges and veth aside).
TEST(MachineCounters, CountedAsTheLoadsCountThem) {
    FixtureTree t;
    const double tick = 1.0 / double(sysconf(_SC_CLK_TCK));
    t.write("proc/stat", "cpu  100 20 30 400 50 6 7 8 900 900\n"
                         "cpu0 1 1 1 1 1 1 1 1 0 0\n"
                         "intr 12345\n");
    t.write("proc/diskstats", "   8       0 sda 10 0 100 0 20 0 200 0 0 0 0\n"
                              "   8       1 sda1 5 0 50 0 10 0 100 0 0 0 0\n"
                              "   7       0 loop0 1 0 1000 0 1 0 1000 0 0 0 0\n"
                              " 253       0 dm-0 1 0 3000 0 1 0 3000 0 0 0 0\n"
                              " 259       0 nvme0n1 1 0 4 0 1 0 8 0 0 0 0\n");
    t.mkdir("sys/block/sda");
    t.mkdir("sys/block/sda1");
    t.write("sys/block/sda1/partition", "1\n");
    t.mkdir("sys/block/loop0");
    t.mkdir("sys/block/dm-0/slaves/sda1");
    t.mkdir("sys/block/nvme0n1");
    t.write("proc/net/dev", "Inter-|   Receive                                                |  Transmit\n"
                            " face |bytes    packets errs drop fifo frame compressed multicast|bytes    ...\n"
                            "    lo: 5000 1 0 0 0 0 0 0 5000 1 0 0 0 0 0 0\n"
                            "  eth0: 1000 1 0 0 0 0 0 0 2000 1 0 0 0 0 0 0\n"
                            "  br0: 7000 1 0 0 0 0 0 0 7000 1 0 0 0 0 0 0\n"
                            "  ppp0: 30 1 0 0 0 0 0 0 40 1 0 0 0 0 0 0\n"
                            "  short: 1 2 3\n");
    t.write("sys/class/net/lo/type", "772\n");
    t.write("sys/class/net/eth0/type", "1\n");
    t.mkdir("sys/class/net/eth0/device");
    t.write("sys/class/net/br0/type", "1\n");
    t.write("sys/class/net/ppp0/type", "512\n");

    MachineCounterReader reader(t.path("proc"), t.path("sys"));
    const MachineCounters c = reader.read();
    ASSERT_TRUE(c.cpuSeconds);
    const double expected[CpuModeCount] = {100, 20, 30, 400, 50, 6, 7, 8};
    for (int i = 0; i < CpuModeCount; ++i)
        EXPECT_DOUBLE_EQ((*c.cpuSeconds)[size_t(i)], expected[i] * tick) << CpuModeNames[i];
    EXPECT_EQ(c.diskReadBytes, (100u + 4u) * 512);
    EXPECT_EQ(c.diskWrittenBytes, (200u + 8u) * 512);
    EXPECT_EQ(c.networkReceivedBytes, 1030u);
    EXPECT_EQ(c.networkSentBytes, 2040u);
}

// What the system does not tell stays absent; an old kernel's four processor fields still count.
TEST(MachineCounters, WhatCannotBeReadIsAbsent) {
    FixtureTree t;
    t.write("proc/stat", "cpu  1 2 3 4\n");
    MachineCounterReader reader(t.path("proc"), t.path("sys"));
    MachineCounters c = reader.read();
    ASSERT_TRUE(c.cpuSeconds);
    EXPECT_EQ((*c.cpuSeconds)[CpuSteal], 0);
    EXPECT_FALSE(c.diskReadBytes || c.diskWrittenBytes || c.networkReceivedBytes || c.networkSentBytes);

    t.write("proc/stat", "cpu  1 2 3\nintr 1\n");
    EXPECT_FALSE(reader.read().cpuSeconds) << "too few fields";
}

} // namespace
