#pragma once
#include <string>
#include <vector>

// The virtual-key codes of a quick-key combination as the quick-key boxes hold it ("CTRL+SHIFT+R":
// CTRL, SHIFT, ALT, F1..F16, ENTER, DEL, ESC, TAB, HOME, A..Z, 0..9 joined by "+"); empty when a
// part is no key or the combination has fewer than two keys.
std::vector<int> keysOfCombination(const std::string& text);

// The same combination as the desktop portal's shortcuts name triggers ("CTRL+SHIFT+r": the
// modifiers, then an XKB key name); empty where keysOfCombination gives nothing.
std::string portalTrigger(const std::string& text);
