#include "platform/linux/portal_shortcuts.h"

#include <cctype>
#include <utility>

#include "platform/keyboard.h"

namespace {

struct KeyName {
    int code;
    std::string name;    // as the quick-key boxes write it
    std::string trigger; // as a portal trigger names it
    bool modifier;
};

const std::vector<KeyName>& keyNames() {
    static const std::vector<KeyName> names = [] {
        std::vector<KeyName> n = {{VK_CONTROL, "CTRL", "CTRL", true},  {VK_SHIFT, "SHIFT", "SHIFT", true},
                                  {VK_MENU, "ALT", "ALT", true},       {VK_RETURN, "ENTER", "Return", false},
                                  {VK_DELETE, "DEL", "Delete", false}, {VK_ESCAPE, "ESC", "Escape", false},
                                  {VK_TAB, "TAB", "Tab", false},       {VK_HOME, "HOME", "Home", false}};
        for (int f = 1; f <= 16; ++f)
            n.push_back({VK_F1 + f - 1, "F" + std::to_string(f), "F" + std::to_string(f), false});
        for (char c = 'A'; c <= 'Z'; ++c)
            n.push_back({c, std::string(1, c), std::string(1, char(std::tolower(c))), false});
        for (char c = '0'; c <= '9'; ++c)
            n.push_back({c, std::string(1, c), std::string(1, c), false});
        return n;
    }();
    return names;
}

std::vector<const KeyName*> partsOf(const std::string& text) {
    std::vector<const KeyName*> parts;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('+', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string part = text.substr(pos, end - pos);
        const KeyName* found = nullptr;
        for (const KeyName& k : keyNames())
            if (k.name == part)
                found = &k;
        if (!found)
            return {};
        for (const KeyName* seen : parts)
            if (seen == found)
                return {};
        parts.push_back(found);
        pos = end + 1;
    }
    return parts.size() >= 2 ? parts : std::vector<const KeyName*>{};
}

} // namespace

std::vector<int> keysOfCombination(const std::string& text) {
    std::vector<int> keys;
    for (const KeyName* k : partsOf(text))
        keys.push_back(k->code);
    return keys;
}

std::string portalTrigger(const std::string& text) {
    const std::vector<const KeyName*> parts = partsOf(text);
    // A trigger names its modifiers first and one other key last.
    std::string modifiers, key;
    for (const KeyName* k : parts) {
        if (k->modifier) {
            modifiers += k->trigger + "+";
        } else {
            if (!key.empty())
                return {};
            key = k->trigger;
        }
    }
    if (key.empty() || modifiers.empty())
        return {};
    return modifiers + key;
}
