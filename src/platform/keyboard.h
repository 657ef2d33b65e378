#pragma once
#include <string>
#include <vector>

// Virtual-key codes of the keys a quick-key combination can hold, numbered as the program has
// always numbered them. Letters and digits are their upper-case ASCII codes: 'A'..'Z', '0'..'9'.
enum VirtualKey : int {
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12, // Alt
    VK_ESCAPE = 0x1B,
    VK_HOME = 0x24,
    VK_DELETE = 0x2E,
    VK_F1 = 0x70,
    VK_F16 = 0x7F, // VK_F1 + 15; the keys between are VK_F1 + n - 1
};

// A quick-key combination the program acts on: a name of its own, its keys as the quick-key boxes
// hold them ("CTRL+SHIFT+R") and what it does, for the desktop to show.
struct KeyCombination {
    std::string id;
    std::string keys;
    std::string description;
    bool operator==(const KeyCombination&) const = default;
};

// The keyboard of the whole desktop, whichever program has the focus.
class Keyboard {
public:
    virtual ~Keyboard() = default;
    // Whether the key is down now or was pressed since the previous query for that same key, so
    // a combination tapped between two polls is still seen, once. Either hand's Ctrl, Shift or
    // Alt counts as that key. Codes outside the quick-key table, and every key while there is no
    // keyboard to read, are never held; never throws.
    virtual bool isKeyHeld(int virtualKey) = 0;
    // The keys of the list held as isKeyHeld tells, all from one reading of the keyboard, so a
    // press arriving while the list is asked about cannot split one combination over two polls.
    virtual std::vector<int> keysHeld(const std::vector<int>& virtualKeys) {
        std::vector<int> held;
        for (int key : virtualKeys)
            if (isKeyHeld(key))
                held.push_back(key);
        return held;
    }
    // Whether there is a keyboard to read at all (on Linux: an X display); without one the
    // program tells the user once that its quick keys need X11.
    virtual bool available() = 0;

    // A descriptor that turns readable when a key event has arrived, for the caller to wait on
    // instead of polling; -1 while there is none (no display yet, or a keyboard that can only be
    // polled): then the caller polls. It may change after any call.
    virtual int eventDescriptor() { return -1; }
    // Takes the key events that have arrived, so the descriptor is quiet again, and tells
    // whether a key of the quick-key table may be down or was pressed since its last query. While
    // one is, the caller goes on polling: a key held down sends no further event. Never throws.
    virtual bool keysActive() { return true; }

    // The combinations the program acts on now; called again whenever they may have changed. A
    // desktop that hands out whole combinations rather than keys (the desktop portal on Wayland)
    // is asked for these, and their keys are held while it reports the combination pressed.
    // Keyboards that read the keys themselves need nothing of it.
    virtual void listenFor(const std::vector<KeyCombination>&) {}
    // Whether any key can be read, as capturing a new combination needs; false where only the
    // named combinations are told (the portal).
    virtual bool readsEveryKey() { return true; }
};
