#include <gtest/gtest.h>

#include <cstdlib>
#include <poll.h>
#include <sstream>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/linux/linux_services.h"
#include "support/scoped_env.h"

namespace {

// Every key of the quick-key table, with an X key that stands for it.
struct TableKey {
    int vk;
    std::string keysym;
};

std::vector<TableKey> tableKeys() {
    std::vector<TableKey> keys = {{VK_CONTROL, "Control_L"}, {VK_SHIFT, "Shift_L"}, {VK_MENU, "Alt_L"},
                                  {VK_RETURN, "Return"},     {VK_DELETE, "Delete"}, {VK_ESCAPE, "Escape"},
                                  {VK_TAB, "Tab"},           {VK_HOME, "Home"}};
    // The test server's layout has no F13 to F16; the tool would bind them only for a moment.
    for (int i = 1; i <= 12; ++i)
        keys.push_back({VK_F1 + i - 1, "F" + std::to_string(i)});
    for (char ch = 'A'; ch <= 'Z'; ++ch)
        keys.push_back({ch, std::string(1, char(ch - 'A' + 'a'))});
    for (char ch = '0'; ch <= '9'; ++ch)
        keys.push_back({ch, std::string(1, ch)});
    return keys;
}

// The combination the tests press, in table order.
std::vector<int> combination() {
    return {VK_CONTROL, VK_SHIFT, 'R'};
}

// The virtual keys held now, in table order.
std::vector<int> heldKeys(Keyboard& kb) {
    std::vector<int> held;
    for (const TableKey& k : tableKeys())
        if (kb.isKeyHeld(k.vk))
            held.push_back(k.vk);
    return held;
}

TEST(KeyboardNoDisplay, NothingHeldAndNotAvailable) {
    ScopedEnv noDisplay("DISPLAY", nullptr);
    for (const char* display : {":999", "", static_cast<const char*>(nullptr)}) {
        auto kb = makeLinuxKeyboard(display);
        const char* what = display ? display : "DISPLAY unset";
        EXPECT_FALSE(kb->available()) << what;
        EXPECT_EQ(kb->eventDescriptor(), -1) << what << ": no events to wait for, the caller polls";
        EXPECT_FALSE(kb->keysActive()) << what;
        EXPECT_TRUE(heldKeys(*kb).empty()) << what;
        EXPECT_TRUE(heldKeys(*kb).empty()) << what << ", asked again";
    }
}

// Keys pressed on the test's own X server (DISPLAY, which test.sh points at its Xvfb) with
// xdotool, as another program's user would press them.
class KeyboardOnX : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "no X display";
        kb = makeLinuxKeyboard();
        ASSERT_TRUE(kb->available());
        heldKeys(*kb); // presses from before the test are not its business
    }
    void TearDown() override {
        if (kb)
            xdotool("keyup Control_L Control_R Shift_L Shift_R Alt_L r m");
    }
    // Runs xdotool with args, then a query the server answers only after the keys before it: when
    // this returns, the keys have been pressed or released.
    static void xdotool(const std::string& args) {
        ASSERT_EQ(std::system(("xdotool " + args + " getmouselocation >/dev/null").c_str()), 0) << args;
    }

    std::unique_ptr<Keyboard> kb;
};

TEST_F(KeyboardOnX, EachKeyOfTheTableIsItsOwn) {
    for (const TableKey& k : tableKeys()) {
        xdotool("keydown " + k.keysym);
        EXPECT_EQ(heldKeys(*kb), std::vector<int>{k.vk}) << k.keysym << " down";
        EXPECT_EQ(heldKeys(*kb), std::vector<int>{k.vk}) << k.keysym << " still down";
        xdotool("keyup " + k.keysym);
        EXPECT_TRUE(heldKeys(*kb).empty()) << k.keysym << " released";
    }
}

TEST_F(KeyboardOnX, EitherHandAndTheKeypadCount) {
    const struct {
        const char* keysyms;
        std::vector<int> held;
    } cases[] = {
        {"Control_R", {VK_CONTROL}},
        {"Shift_R", {VK_SHIFT}},
        {"Control_L Control_R", {VK_CONTROL}},
        {"KP_Enter", {VK_RETURN}},
        {"Control_R Shift_R Alt_L r", {VK_CONTROL, VK_SHIFT, VK_MENU, 'R'}},
    };
    for (const auto& c : cases) {
        xdotool(std::string("keydown ") + c.keysyms);
        EXPECT_EQ(heldKeys(*kb), c.held) << c.keysyms;
        xdotool(std::string("keyup ") + c.keysyms);
        EXPECT_TRUE(heldKeys(*kb).empty()) << c.keysyms << " released";
    }
}

TEST_F(KeyboardOnX, HeldInWhateverOrderTheyWerePressed) {
    for (const char* order : {"Control_L Shift_L r", "r Shift_L Control_L", "Shift_L r Control_L"}) {
        // One key at a time, each a separate press.
        std::istringstream keys(order);
        for (std::string key; keys >> key;)
            xdotool("keydown " + key);
        EXPECT_EQ(heldKeys(*kb), combination()) << order;
        EXPECT_EQ(heldKeys(*kb), combination()) << order << ", polled again while held";
        xdotool(std::string("keyup ") + order);
        EXPECT_TRUE(heldKeys(*kb).empty()) << order << " released";
    }
}

TEST_F(KeyboardOnX, TappedBetweenTwoQueriesCountsOnceForEachKey) {
    xdotool("key ctrl+shift+r");
    // Each key is asked about after the others: asking about one leaves the others' taps alone.
    EXPECT_TRUE(kb->isKeyHeld('R'));
    EXPECT_TRUE(kb->isKeyHeld(VK_SHIFT));
    EXPECT_TRUE(kb->isKeyHeld(VK_CONTROL));
    EXPECT_FALSE(kb->isKeyHeld('M'));
    EXPECT_FALSE(kb->isKeyHeld(VK_MENU));
    // Seen once: the next queries find nothing.
    EXPECT_TRUE(heldKeys(*kb).empty());

    // A key tapped twice between two queries still counts once; one tapped again after its
    // query counts again.
    xdotool("key r key r");
    EXPECT_EQ(heldKeys(*kb), std::vector<int>{'R'});
    EXPECT_TRUE(heldKeys(*kb).empty());
    xdotool("key r");
    EXPECT_EQ(heldKeys(*kb), std::vector<int>{'R'});
    EXPECT_TRUE(heldKeys(*kb).empty());

    // The whole list asked at once, from one reading: the tapped combination, then nothing;
    // a held one at every reading.
    std::vector<int> all;
    for (const TableKey& k : tableKeys())
        all.push_back(k.vk);
    xdotool("key ctrl+shift+r");
    EXPECT_EQ(kb->keysHeld(all), combination());
    EXPECT_TRUE(kb->keysHeld(all).empty());
    xdotool("keydown ctrl+shift+r");
    EXPECT_EQ(kb->keysHeld(all), combination());
    EXPECT_EQ(kb->keysHeld(all), combination());
    xdotool("keyup ctrl+shift+r");

    // Held across a query, released, and pressed again before the next: seen at both.
    xdotool("keydown m");
    EXPECT_TRUE(kb->isKeyHeld('M'));
    xdotool("keyup m keydown m keyup m");
    EXPECT_TRUE(kb->isKeyHeld('M'));
    EXPECT_FALSE(kb->isKeyHeld('M'));
}

// Whether the descriptor turns readable within 5 s (at once when it already is).
bool readableSoon(int fd, int ms = 5000) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) == 1;
}

// The key events wake the caller: the descriptor turns readable at a press and a release, and
// keysActive takes the events and tells whether a key may be down, without which the caller
// rests.
TEST_F(KeyboardOnX, KeyEventsTurnTheDescriptorReadableAndKeysActiveFollowsTheKeys) {
    const int fd = kb->eventDescriptor();
    ASSERT_GE(fd, 0) << "the test server has XInput 2";
    EXPECT_FALSE(kb->keysActive()) << "no key down";
    EXPECT_FALSE(readableSoon(fd, 0)) << "quiet at rest";

    xdotool("keydown Shift_L");
    EXPECT_TRUE(readableSoon(fd));
    EXPECT_TRUE(kb->keysActive());
    EXPECT_FALSE(readableSoon(fd, 0)) << "the event was taken";
    EXPECT_TRUE(kb->keysActive()) << "still down, with no new event";
    xdotool("keyup Shift_L");
    EXPECT_TRUE(readableSoon(fd));
    EXPECT_TRUE(kb->keysActive()) << "its press is not taken yet";
    EXPECT_EQ(kb->keysHeld({VK_SHIFT}), std::vector<int>{VK_SHIFT});
    EXPECT_FALSE(kb->keysActive()) << "up and taken";

    // A tap between two looks keeps the caller awake until a query takes it.
    xdotool("key r");
    EXPECT_TRUE(readableSoon(fd));
    EXPECT_TRUE(kb->keysActive());
    EXPECT_EQ(kb->keysHeld({'R'}), std::vector<int>{'R'});
    EXPECT_FALSE(kb->keysActive());

    // A key outside the quick-key table wakes the caller but is never active.
    xdotool("keydown space");
    EXPECT_TRUE(readableSoon(fd));
    EXPECT_FALSE(kb->keysActive());
    xdotool("keyup space");
    EXPECT_FALSE(kb->keysActive());
    EXPECT_EQ(kb->eventDescriptor(), fd) << "the same connection all along";
}

} // namespace
