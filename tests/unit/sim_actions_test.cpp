/*
 * Checks that the simulated process and window tables change as commands ask and log each request,
 * including the ones that fail. The logs let other tests see what was attempted, while the tables
 * show what took effect.
 */
#include <gtest/gtest.h>

#include "platform/sim/sim_platform.h"

TEST(SimActions, ProcessesEndAndStartAreRecorded) {
    SimProcesses procs;
    procs.table[30].exeFile = "app";
    EXPECT_TRUE(procs.TerminateProcess(30));
    // The first call removed the entry, so the second finds no process, yet its pid is logged
    // again.
    EXPECT_FALSE(procs.TerminateProcess(30)) << "gone";
    EXPECT_EQ(procs.table.count(30), 0u);
    EXPECT_EQ(procs.terminated, (std::vector<int32_t>{30, 30}));
    EXPECT_TRUE(procs.StartCommandLine("app --x"));
    procs.startFails = true;
    EXPECT_FALSE(procs.StartCommandLine("other"));
    EXPECT_EQ(procs.started, (std::vector<std::string>{"app --x", "other"}));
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
        // All three flags start true, so each case shows which ones a command clears: SW_HIDE
        // clears only visible and leaves iconic and zoomed alone.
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
    // Closing removes the window from the table at once, so a repeated close fails but is still
    // logged.
    EXPECT_TRUE(desk.PostClose(7));
    EXPECT_FALSE(desk.PostClose(7));
    ASSERT_EQ(desk.windows.size(), 1u);
    EXPECT_EQ(desk.windows[0].handle, 9u);
    EXPECT_EQ(desk.closes, (std::vector<uint64_t>{7, 7}));
}
