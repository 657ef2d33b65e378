#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <map>

#include "app/quick_keys.h"
#include "app/status_form.h"
#include "support/main_form_fixture.h"

namespace {

struct QuickKeys : MainFormFixture {
    SimKeyboard& keys = sim.simKeyboard();
    void hold(std::initializer_list<int> codes) {
        for (int c : codes)
            keys.press(c);
    }
};

TEST_F(QuickKeys, CombinationTextFollowsTheFixedKeyOrderWhateverThePressOrder) {
    struct Case {
        std::vector<int> pressed;
        const char* text;
    };
    const Case cases[] = {
        {{'R', VK_SHIFT, VK_CONTROL}, "CTRL+SHIFT+R"},
        {{VK_SHIFT, 'R', VK_CONTROL}, "CTRL+SHIFT+R"},
        {{VK_CONTROL, VK_MENU, VK_SHIFT, 'R'}, "CTRL+SHIFT+ALT+R"},
        {{'0', 'A', VK_HOME, VK_TAB, VK_ESCAPE, VK_DELETE, VK_RETURN, VK_F16, VK_F1 + 11},
         "F12+F16+ENTER+DEL+ESC+TAB+HOME+A+0"},
        {{0x20 /* space: not in any combination */, 'Z', '9'}, "Z+9"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        keys.releaseAll();
        for (int code : c.pressed)
            keys.press(code);
        EXPECT_EQ(CurrentKeyCombination(), c.text);
    }
    // A tap between two looks counts once.
    keys.releaseAll();
    keys.tap(VK_CONTROL);
    keys.tap('M');
    EXPECT_EQ(CurrentKeyCombination(), "CTRL+M");
    EXPECT_EQ(CurrentKeyCombination(), "");
    // No keyboard to read: nothing is ever held.
    keys.present = false;
    hold({VK_CONTROL, 'R'});
    EXPECT_EQ(CurrentKeyCombination(), "");
}

TEST_F(QuickKeys, ThePollStartsEachOperationOnlyOnAnExactMatchOfFourOrMoreCharacters) {
    struct Case {
        const char* quick;
        bool quickOn;
        const char* ramKeys;
        bool ramOn;
        std::vector<int> held;
        bool crash, ram;
    };
    const Case cases[] = {
        {"CTRL+SHIFT+R", true, "CTRL+SHIFT+M", true, {VK_CONTROL, VK_SHIFT, 'R'}, true, false},
        {"CTRL+SHIFT+R", true, "CTRL+SHIFT+M", true, {VK_CONTROL, VK_MENU, VK_SHIFT, 'R'}, false, false},
        {"SHIFT+CTRL+R", true, "CTRL+SHIFT+M", true, {VK_CONTROL, VK_SHIFT, 'R'}, false, false},
        {"CTRL+SHIFT+R", false, "CTRL+SHIFT+M", true, {VK_CONTROL, VK_SHIFT, 'R'}, false, false},
        {"CTRL+SHIFT+R", false, "CTRL+SHIFT+M", true, {VK_CONTROL, VK_SHIFT, 'M'}, false, true},
        {"CTRL+SHIFT+R", true, "CTRL+SHIFT+M", false, {VK_CONTROL, VK_SHIFT, 'M'}, false, false},
        {"A+B", true, "F1+A", true, {'A', 'B'}, false, false},  // three characters never match
        {"A+B", true, "F1+A", true, {VK_F1, 'A'}, false, true}, // four do
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quick) + " / " + c.ramKeys);
        form->quick->setText(c.quick);
        form->quick_keys->setChecked(c.quickOn);
        form->ram_qk->setText(c.ramKeys);
        form->use_ram_qk->setChecked(c.ramOn);
        status->title->clear();
        sim.simHeap().allocations.clear();
        keys.releaseAll();
        for (int k : c.held)
            keys.press(k);
        form->TrapTimerTimer();
        EXPECT_EQ(status->title->text() == "Automatic Crash Recovery", c.crash);
        EXPECT_EQ(!sim.simHeap().allocations.empty(), c.ram);
    }
}

// A keyboard whose keys follow a script over the simulated time: state k holds from 100 * k ms
// after the start, so each 100 ms round of a capture sees the next state.
struct ScriptedKeyboard : Keyboard {
    ScriptedKeyboard(SimClock& c, std::vector<std::set<int>> s)
        : clock(c), script(std::move(s)), start(c.GetTickCount()) {}
    bool isKeyHeld(int code) override {
        size_t k = std::min<size_t>((clock.GetTickCount() - start) / 100, script.size() - 1);
        return script[k].count(code) != 0;
    }
    bool available() override { return true; }
    SimClock& clock;
    std::vector<std::set<int>> script;
    uint32_t start;
};

TEST_F(QuickKeys, CaptureWaitsForTwoKeysAndKeepsTheLongestCombination) {
    struct Case {
        const char* what;
        std::vector<std::set<int>> script;
        const char* stored;
    };
    const Case cases[] = {
        {"ctrl, shift, m in turn",
         {{},
          {VK_CONTROL},
          {VK_CONTROL},
          {VK_CONTROL, VK_SHIFT},
          {VK_CONTROL, VK_SHIFT, 'M'},
          {VK_SHIFT, 'M'},
          {}},
         "CTRL+SHIFT+M"},
        {"shift added to ctrl+m",
         {{VK_CONTROL, 'M'}, {VK_CONTROL, 'M'}, {VK_CONTROL, VK_SHIFT, 'M'}, {'M'}, {}},
         "CTRL+SHIFT+M"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Keyboard* real = sim.keyboard.release();
        sim.keyboard.reset(new ScriptedKeyboard(sim.simClock(), c.script));
        form->UpdateTimer->start();
        std::vector<QString> seen;
        bool timersStopped = true, again = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            seen.push_back(form->ram_qk->text());
            timersStopped = timersStopped && !form->UpdateTimer->isActive() && !form->TrapTimer->isActive();
            if (!again) {
                again = true;
                press(form->set_ram_qk); // a second capture while this one runs does nothing
            }
        });
        watch.start(0);
        press(form->set_ram_qk);
        watch.stop();
        EXPECT_EQ(form->ram_qk->text(), c.stored);
        EXPECT_TRUE(timersStopped);
        EXPECT_TRUE(form->UpdateTimer->isActive() && form->TrapTimer->isActive());
        if (std::string(c.what) == "ctrl, shift, m in turn") {
            EXPECT_EQ(seen.front(), "Press Quick Keys...");
        }
        sim.keyboard.reset(real);
    }
}

} // namespace

namespace {

TEST_F(QuickKeys, ATappedRamCombinationIsSeenThoughTheCrashCombinationIsCheckedFirst) {
    keys.tap(VK_CONTROL);
    keys.tap(VK_SHIFT);
    keys.tap('M');
    form->TrapTimerTimer();
    EXPECT_EQ(sim.simHeap().allocations.size(), 101u);
}

// Without a keyboard no key could end a capture: it does not start, and the cycle keeps running.
TEST_F(QuickKeys, NoCaptureWithoutAKeyboard) {
    keys.present = false;
    form->UpdateTimer->start();
    form->TrapTimer->start();
    press(form->set_qkeys);
    EXPECT_EQ(form->quick->text(), "CTRL+SHIFT+R");
    EXPECT_TRUE(form->UpdateTimer->isActive() && form->TrapTimer->isActive());
}

// With both combinations off the poll leaves the keyboard alone: a tap stays unread.
TEST_F(QuickKeys, WithBothCombinationsOffThePollReadsNoKeys) {
    form->quick_keys->setChecked(false);
    form->use_ram_qk->setChecked(false);
    keys.tap(VK_CONTROL);
    form->TrapTimerTimer();
    EXPECT_TRUE(keys.isKeyHeld(VK_CONTROL));
    EXPECT_FALSE(keys.isKeyHeld(VK_CONTROL)) << "the first reading consumes the tap";
}

} // namespace
