#include <gtest/gtest.h>

#include "platform/sim/sim_platform.h"

TEST(SimKeyboard, HeldKeysAndTapsAsTheRealKeyboardReportsThem) {
    ScopedSimPlatform machine;
    // The simulated machine's keyboard is the one the program asks.
    Keyboard& kb = *platform().keyboard;
    SimKeyboard& sim = machine.sim.simKeyboard();
    EXPECT_TRUE(kb.available());
    EXPECT_FALSE(kb.isKeyHeld(VK_CONTROL));

    // Held: seen at every query until released; the press itself is not seen again after that.
    sim.press(VK_CONTROL);
    EXPECT_TRUE(kb.isKeyHeld(VK_CONTROL));
    EXPECT_TRUE(kb.isKeyHeld(VK_CONTROL));
    sim.release(VK_CONTROL);
    EXPECT_FALSE(kb.isKeyHeld(VK_CONTROL));

    // Pressed and released between two queries: seen by the next query of that key only, each key
    // on its own.
    sim.press('R');
    sim.release('R');
    sim.tap(VK_SHIFT);
    EXPECT_TRUE(kb.isKeyHeld(VK_SHIFT));
    EXPECT_FALSE(kb.isKeyHeld(VK_SHIFT));
    EXPECT_TRUE(kb.isKeyHeld('R'));
    EXPECT_FALSE(kb.isKeyHeld('R'));

    // Held across a query, released and pressed again before the next: seen at both.
    sim.press('M');
    EXPECT_TRUE(kb.isKeyHeld('M'));
    sim.release('M');
    sim.tap('M');
    EXPECT_TRUE(kb.isKeyHeld('M'));
    EXPECT_FALSE(kb.isKeyHeld('M'));

    // No keyboard to read: nothing is held, and taps meanwhile are not kept for later.
    sim.press(VK_MENU);
    sim.present = false;
    EXPECT_FALSE(kb.available());
    EXPECT_FALSE(kb.isKeyHeld(VK_MENU));
    sim.releaseAll();
    sim.present = true;
    EXPECT_FALSE(kb.isKeyHeld(VK_MENU));
}
