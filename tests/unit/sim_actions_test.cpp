/*
 * Checks the simulated processes and desktop windows, which change tables in memory and log the
 * actions asked of them. A test fills a table, issues commands, then compares both the table and
 * the log. The logs also hold attempts that failed, so they show what was asked for and not what
 * took effect.
 */
#include <gtest/gtest.h>

#include "platform/sim/sim_platform.h"

TEST(SimActions, ProcessesEndAndStartAreRecorded) {
    SimProcesses procs;
    procs.table[30].exeFile = "app";
    EXPECT_TRUE(procs.TerminateProcess(30));
    EXPECT_FALSE(procs.TerminateProcess(30)) << "gone";
    EXPECT_EQ(procs.table.count(30), 0u);
    // The second call found no process, yet it is logged as well.
    EXPECT_EQ(procs.terminated, (std::vector<int32_t>{30, 30}));
    EXPECT_TRUE(procs.StartCommandLine("app --x"));
    procs.startFails = true;
    EXPECT_FALSE(procs.StartCommandLine("other"));
    EXPECT_EQ(procs.started, (std::vector<std::string>{"app --x", "other"}));
}

// A process is named by its id and start time: once the id belongs to a newcomer, the old name
// reaches nothing, and the newcomer only by its own.
TEST(SimActions, AnIdentityReachesOnlyTheProcessItNames) {
    SimProcesses procs;
    procs.table[30] = {NORMAL_PRIORITY_CLASS, "old", 8, 1, 0, 5.0};
    const ProcessIdentity old{30, 5.0};
    // The start time passed is the same 5.0, but reuse gives the newcomer a later one. Its
    // identity is therefore read back from the table.
    procs.reuse(30, {NORMAL_PRIORITY_CLASS, "newcomer", 8, 1, 0, 5.0});
    const ProcessIdentity newcomer{30, procs.table.at(30).startSecsSinceBoot};
    ASSERT_GT(newcomer.startSecsSinceBoot, old.startSecsSinceBoot) << "a later start";
    EXPECT_FALSE(procs.SetPriorityClassIdentified(old, IDLE_PRIORITY_CLASS));
    EXPECT_FALSE(procs.TerminateIdentified(old));
    EXPECT_EQ(procs.table.at(30).exeFile, "newcomer");
    EXPECT_EQ(procs.table.at(30).priorityClass, uint32_t(NORMAL_PRIORITY_CLASS));
    EXPECT_TRUE(procs.SetPriorityClassIdentified(newcomer, IDLE_PRIORITY_CLASS));
    EXPECT_EQ(procs.table.at(30).priorityClass, uint32_t(IDLE_PRIORITY_CLASS));
    EXPECT_TRUE(procs.TerminateIdentified(newcomer));
    EXPECT_FALSE(procs.TerminateIdentified(newcomer)) << "gone";
    // Three attempts: the refused one under the old name, the one that worked and the repeat.
    EXPECT_EQ(procs.terminated, (std::vector<int32_t>{30, 30, 30}));
}

TEST(SimActions, WindowCommandsChangeTheTable) {
    struct Case {
        int cmd;
        bool visible, iconic, zoomed;
    } cases[] = {
        {SW_HIDE, false, true, true},        {SW_SHOW, true, true, true},
        {SW_SHOWNORMAL, true, false, false}, {SW_RESTORE, true, false, false},
        {SW_MINIMIZE, true, true, true},     {SW_SHOWMINIMIZED, true, true, true},
        {SW_MAXIMIZE, true, false, true},
    };
    for (const Case& c : cases) {
        SimDesktopWindows desk;
        WindowInfo w;
        w.handle = 7;
        // All three states start as true, so a false in the table of cases proves that the command
        // cleared it. SW_HIDE, for example, leaves the minimized and maximized states alone.
        w.visible = w.iconic = w.zoomed = true;
        desk.windows = {w};
        ASSERT_TRUE(desk.ShowWindow(7, c.cmd)) << c.cmd;
        EXPECT_EQ(desk.windows[0].visible, c.visible) << c.cmd;
        EXPECT_EQ(desk.windows[0].iconic, c.iconic) << c.cmd;
        EXPECT_EQ(desk.windows[0].zoomed, c.zoomed) << c.cmd;
        EXPECT_FALSE(desk.ShowWindow(8, c.cmd)) << "no such window";
        EXPECT_EQ(desk.shows, (std::vector<std::pair<uint64_t, int>>{{7, c.cmd}, {8, c.cmd}}));
    }
    SimDesktopWindows desk;
    desk.windows.resize(2);
    desk.windows[0].handle = 7;
    desk.windows[1].handle = 9;
    EXPECT_TRUE(desk.PostClose(7));
    EXPECT_FALSE(desk.PostClose(7));
    // Closing removes the window from the list at once, leaving only handle 9.
    ASSERT_EQ(desk.windows.size(), 1u);
    EXPECT_EQ(desk.windows[0].handle, 9u);
    EXPECT_EQ(desk.closes, (std::vector<uint64_t>{7, 7}));
}
