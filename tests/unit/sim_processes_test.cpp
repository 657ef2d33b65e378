/*
 * Checks how a snapshot is built from the simulated process table, and what a failed one leaves
 * behind.
 */
#include <gtest/gtest.h>

#include "platform/sim/sim_platform.h"

TEST(SimProcesses, SnapshotListsTheTableInPidOrderWithoutItself) {
    SimProcesses procs;
    procs.table[30].exeFile = "b";
    procs.table[7].exeFile = "a";
    procs.SetPriorityClass(30, IDLE_PRIORITY_CLASS);
    // The stale entry must vanish: a snapshot replaces the list's contents, and a failed one
    // empties it.
    std::vector<ProcessEntry> list{{99, "stale"}};
    ASSERT_TRUE(procs.Snapshot(list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].pid, 7);
    EXPECT_EQ(list[0].exeFile, "a");
    EXPECT_EQ(list[1].pid, 30);
    EXPECT_EQ(list[1].basePriority, 4);
    procs.listUnreadable = true;
    EXPECT_FALSE(procs.Snapshot(list));
    EXPECT_TRUE(list.empty());
}
