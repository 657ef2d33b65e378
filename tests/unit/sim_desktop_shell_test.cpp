/*
 * Checks that the simulated shell, reached through the platform object, counts each restart and
 * returns the preset outcome.
 */
#include <gtest/gtest.h>

#include "platform/sim/sim_platform.h"

TEST(SimDesktopShell, RecordsEachRestartAndAnswersAsSet) {
    ScopedSimPlatform machine;
    SimDesktopShell& sim = machine.sim.simDesktopShell();
    int seenAtCall = -1;
    sim.onRestart = [&] { seenAtCall = sim.restarts; };
    EXPECT_EQ(platform().desktopShell->RestartShell(), ShellRestart::Restarted);
    // Seeing 1 inside the callback shows that the count is raised before onRestart runs.
    EXPECT_EQ(seenAtCall, 1);
    sim.outcome = ShellRestart::WouldEndSession;
    EXPECT_EQ(platform().desktopShell->RestartShell(), ShellRestart::WouldEndSession);
    EXPECT_EQ(sim.restarts, 2);
    EXPECT_EQ(seenAtCall, 2);
}
