/*
 * Checks that opens made through the platform object reach the simulated shell, are logged even
 * when it answers false, and that the tray answer follows its flag when asked again.
 */
#include <gtest/gtest.h>

#include "platform/sim/sim_platform.h"

TEST(SimShell, TheSimulatedMachineRecordsEachOpenInOrderAndAnswersAsSet) {
    ScopedSimPlatform machine;
    SimShell& sim = machine.sim.simShell();
    EXPECT_TRUE(platform().shell->open("https://host.test/a"));
    sim.answer = false;
    EXPECT_FALSE(platform().shell->open("/tmp/manual.pdf"));
    EXPECT_EQ(sim.opened, (std::vector<std::string>{"https://host.test/a", "/tmp/manual.pdf"}));
    EXPECT_FALSE(platform().shell->statusNotifierTray());
    sim.sniTray = true;
    EXPECT_TRUE(platform().shell->statusNotifierTray());
}
