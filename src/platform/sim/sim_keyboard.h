#pragma once
#include <set>

#include "platform/keyboard.h"

// The keyboard of the simulated machine. A test holds keys down and lets them go, or taps them
// (pressed and released between two polls); a tap, like a press, is seen by the next query of
// that key, and only by it.
class SimKeyboard : public Keyboard {
public:
    bool isKeyHeld(int virtualKey) override {
        const bool pressed = pressedSince.erase(virtualKey) != 0;
        return present && (pressed || held.count(virtualKey) != 0);
    }
    bool available() override { return present; }
    void listenFor(const std::vector<KeyCombination>& combinations) override { listenedFor = combinations; }
    bool readsEveryKey() override { return everyKey; }

    void press(int virtualKey) {
        held.insert(virtualKey);
        pressedSince.insert(virtualKey);
    }
    void release(int virtualKey) { held.erase(virtualKey); }
    void tap(int virtualKey) { pressedSince.insert(virtualKey); }
    void releaseAll() { held.clear(); }

    std::set<int> held;         // down now
    std::set<int> pressedSince; // pressed since that key's last query
    bool present = true;        // false: no keyboard to read (no X display), nothing is ever held
    std::vector<KeyCombination> listenedFor; // the combinations last named
    bool everyKey = true;                    // false: only named combinations are told (a portal)
};
