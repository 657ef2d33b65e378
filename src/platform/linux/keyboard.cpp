#include "platform/keyboard.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include "platform/linux/linux_services.h"
#include "platform/linux/sigpipe_hold.h"
#include "platform/linux/xcb_link.h"

namespace {

using Keysym = uint32_t;

// The keysyms that stand for each key of the quick-key table. Either hand's modifier counts;
// Alt is also the Meta that many layouts put on the same key; the keypad's Enter is Enter too.
std::vector<std::pair<int, std::vector<Keysym>>> keysymTable() {
    std::vector<std::pair<int, std::vector<Keysym>>> t = {
        {VK_CONTROL, {0xffe3, 0xffe4}},              // Control_L, Control_R
        {VK_SHIFT, {0xffe1, 0xffe2}},                // Shift_L, Shift_R
        {VK_MENU, {0xffe9, 0xffea, 0xffe7, 0xffe8}}, // Alt_L, Alt_R, Meta_L, Meta_R
        {VK_RETURN, {0xff0d, 0xff8d}},               // Return, KP_Enter
        {VK_DELETE, {0xffff}},                       // Delete
        {VK_ESCAPE, {0xff1b}},                       // Escape
        {VK_TAB, {0xff09, 0xfe20}},                  // Tab, ISO_Left_Tab (Tab with Shift)
        {VK_HOME, {0xff50}},                         // Home
    };
    for (int i = 0; i < 16; ++i)
        t.push_back({VK_F1 + i, {Keysym(0xffbe + i)}}); // F1..F16
    for (int i = 0; i < 26; ++i)
        t.push_back({'A' + i, {Keysym('a' + i), Keysym('A' + i)}});
    for (int i = 0; i < 10; ++i)
        t.push_back({'0' + i, {Keysym('0' + i)}});
    return t;
}

constexpr int keyCount = 256; // both virtual-key codes and X keycodes fit in a byte

class XcbKeyboard : public Keyboard {
public:
    explicit XcbKeyboard(const char* display) : link_(display) {}
    ~XcbKeyboard() override { disconnect(); }

    bool isKeyHeld(int virtualKey) override;
    std::vector<int> keysHeld(const std::vector<int>& virtualKeys) override;
    bool available() override;
    int eventDescriptor() override;
    bool keysActive() override;

private:
    bool ensureConnected();
    bool connect();
    void disconnect();
    // Which keycodes make each virtual key, from the server's keyboard mapping.
    bool readMapping();
    // The keymap of keys down now, read again when older than keymapReuse.
    bool refreshKeymap();
    // Brings the keys down and the presses up to date; false when there is no keyboard to read.
    bool read();
    // Whether the key is held by the last reading; its press since is then taken.
    bool takeHeld(int virtualKey);
    // Takes every event that has arrived, without waiting: presses mark their keys as pressed
    // since the last query, and a changed keyboard mapping is read again. fromSocket: also what
    // the connection has not read yet (a system call); else only what it has read already.
    void drainEvents(bool fromSocket = true);
    bool stillConnected();

    // One poll asks about every key of the table in a row: the keys down are read from the server
    // once for all of them rather than once for each. A key pressed or released since (when the
    // server sends raw key events) has them read again at once.
    static constexpr std::chrono::milliseconds keymapReuse{10};

    XcbLink link_;
    uint8_t xinputOpcode_ = 0; // 0: the server sends no raw key events
    std::optional<std::chrono::steady_clock::time_point> keymapAt_;
    std::bitset<keyCount> down_;                             // by keycode
    std::array<std::vector<uint8_t>, keyCount> keycodes_;    // by virtual key
    std::array<std::vector<uint8_t>, keyCount> virtualKeys_; // by keycode
    std::bitset<keyCount> pressedSince_;                     // by virtual key
    bool mapped_ = false;
};

bool XcbKeyboard::ensureConnected() {
    if (link_.up())
        return true;
    disconnect();
    return link_.tryDue() && connect();
}

bool XcbKeyboard::connect() {
    if (!link_.open())
        return false;

    // Key presses between two polls come as XInput 2 raw events, which the server sends for
    // every keyboard whichever window has the focus and whatever grab is active. Without the
    // extension only the keys down at each poll are seen.
    xinputOpcode_ = 0;
    const xcb_query_extension_reply_t* xi = xcb_get_extension_data(link_.c, &xcb_input_id);
    if (xi && xi->present) {
        auto v = take(link_.c, xcb_input_xi_query_version_reply, xcb_input_xi_query_version(link_.c, 2, 2));
        if (v && v->major_version >= 2) {
            struct {
                xcb_input_event_mask_t head;
                uint32_t bits;
            } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
                   XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE};
            xcb_generic_error_t* err = xcb_request_check(
                link_.c, xcb_input_xi_select_events_checked(link_.c, link_.root, 1, &mask.head));
            if (!err)
                xinputOpcode_ = xi->major_opcode;
            std::free(err);
        }
    }
    pressedSince_.reset();
    keymapAt_.reset();
    if (!readMapping()) {
        disconnect();
        return false;
    }
    return stillConnected();
}

void XcbKeyboard::disconnect() {
    link_.close();
    mapped_ = false;
    down_.reset();
    pressedSince_.reset();
}

bool XcbKeyboard::stillConnected() {
    if (link_.up())
        return true;
    disconnect();
    return false;
}

bool XcbKeyboard::readMapping() {
    const xcb_setup_t* setup = xcb_get_setup(link_.c);
    const xcb_keycode_t first = setup->min_keycode;
    const int count = int(setup->max_keycode) - first + 1;
    if (count <= 0)
        return false;
    auto map = take(link_.c, xcb_get_keyboard_mapping_reply,
                    xcb_get_keyboard_mapping(link_.c, first, uint8_t(count)));
    if (!map)
        return false;
    const int perKey = map->keysyms_per_keycode;
    const int length = xcb_get_keyboard_mapping_keysyms_length(map.get());
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    if (perKey <= 0 || length < perKey * count)
        return false;

    for (auto& k : keycodes_)
        k.clear();
    for (auto& v : virtualKeys_)
        v.clear();
    // A key is named by what it types in the first layout (its first two columns, without and
    // with Shift); only a keysym no key of the first layout types is looked for among the
    // other layouts' columns, so a second layout does not give a key two names.
    auto findKeys = [&](const std::vector<Keysym>& wanted, int columns) {
        std::vector<uint8_t> found;
        columns = std::min(columns, perKey);
        for (int k = 0; k < count; ++k) {
            const xcb_keysym_t* types = syms + k * perKey;
            if (std::any_of(types, types + columns, [&](xcb_keysym_t s) {
                    return std::find(wanted.begin(), wanted.end(), s) != wanted.end();
                }))
                found.push_back(uint8_t(first + k));
        }
        return found;
    };
    for (const auto& [vk, wanted] : keysymTable()) {
        std::vector<uint8_t> found = findKeys(wanted, 2);
        if (found.empty())
            found = findKeys(wanted, perKey);
        for (uint8_t code : found)
            virtualKeys_[code].push_back(uint8_t(vk));
        keycodes_[size_t(vk)] = std::move(found);
    }
    mapped_ = true;
    return true;
}

bool XcbKeyboard::refreshKeymap() {
    const auto now = std::chrono::steady_clock::now();
    if (keymapAt_ && now - *keymapAt_ < keymapReuse)
        return true;
    auto keymap = take(link_.c, xcb_query_keymap_reply, xcb_query_keymap(link_.c));
    if (!keymap)
        return false;
    down_.reset();
    for (int code = 0; code < keyCount; ++code)
        if (keymap->keys[code / 8] & (1u << (code % 8)))
            down_.set(size_t(code));
    keymapAt_ = now;
    return true;
}

void XcbKeyboard::drainEvents(bool fromSocket) {
    auto next = [&] { return fromSocket ? xcb_poll_for_event(link_.c) : xcb_poll_for_queued_event(link_.c); };
    while (xcb_generic_event_t* e = next()) {
        const uint8_t type = e->response_type & 0x7f;
        if (type == XCB_GE_GENERIC && xinputOpcode_ != 0) {
            const auto* ge = reinterpret_cast<const xcb_ge_generic_event_t*>(e);
            const bool press = ge->event_type == XCB_INPUT_RAW_KEY_PRESS;
            if (ge->extension == xinputOpcode_ && (press || ge->event_type == XCB_INPUT_RAW_KEY_RELEASE)) {
                // The keys down have changed since they were read.
                keymapAt_.reset();
                const uint32_t code = reinterpret_cast<const xcb_input_raw_key_press_event_t*>(e)->detail;
                if (press && code < keyCount)
                    for (uint8_t vk : virtualKeys_[code])
                        pressedSince_.set(vk);
            }
        } else if (type == XCB_MAPPING_NOTIFY &&
                   reinterpret_cast<const xcb_mapping_notify_event_t*>(e)->request == XCB_MAPPING_KEYBOARD) {
            // Presses after this one are of the new mapping: it is read before they are.
            mapped_ = readMapping();
        }
        std::free(e);
    }
    // A mapping that could not be read is asked for again at the next query.
    if (!mapped_)
        mapped_ = readMapping();
}

bool XcbKeyboard::read() {
    if (!ensureConnected())
        return false;
    // Events already here may show keys down read a moment ago as out of date; keys down read
    // longer ago are read again anyway. The keymap's reply comes after every event the server
    // sent before it, and waiting for it reads them all, so the presses drained after it include
    // all those made before the keys down were read, without asking the connection again.
    if (keymapAt_ && std::chrono::steady_clock::now() - *keymapAt_ < keymapReuse)
        drainEvents(true);
    const bool keymapOk = refreshKeymap();
    drainEvents(false);
    return stillConnected() && keymapOk && mapped_;
}

bool XcbKeyboard::takeHeld(int virtualKey) {
    if (virtualKey <= 0 || virtualKey >= keyCount)
        return false;
    bool held = pressedSince_.test(size_t(virtualKey));
    pressedSince_.reset(size_t(virtualKey));
    for (uint8_t code : keycodes_[size_t(virtualKey)])
        held |= down_.test(code);
    return held;
}

bool XcbKeyboard::isKeyHeld(int virtualKey) {
    if (virtualKey <= 0 || virtualKey >= keyCount)
        return false;
    return !keysHeld({virtualKey}).empty();
}

std::vector<int> XcbKeyboard::keysHeld(const std::vector<int>& virtualKeys) {
    SigpipeHold hold;
    std::vector<int> held;
    if (!read())
        return held;
    for (int key : virtualKeys)
        if (takeHeld(key))
            held.push_back(key);
    return held;
}

bool XcbKeyboard::available() {
    SigpipeHold hold;
    if (!ensureConnected())
        return false;
    drainEvents();
    return stillConnected() && mapped_;
}

int XcbKeyboard::eventDescriptor() {
    // Without raw key events nothing would ever turn the connection readable.
    return link_.up() && xinputOpcode_ != 0 ? xcb_get_file_descriptor(link_.c) : -1;
}

bool XcbKeyboard::keysActive() {
    SigpipeHold hold;
    if (!ensureConnected())
        return false;
    drainEvents(true);
    if (!stillConnected())
        return false;
    // An event since the keys down were read makes them worth reading again; with no event they
    // are as they were, and no request goes to the server.
    if (!keymapAt_) {
        if (!refreshKeymap())
            return stillConnected();
        drainEvents(false);
    }
    if (pressedSince_.any())
        return true;
    for (int code = 0; code < keyCount; ++code)
        if (down_.test(size_t(code)) && !virtualKeys_[size_t(code)].empty())
            return true;
    return false;
}

} // namespace

std::unique_ptr<Keyboard> makeLinuxKeyboard(const char* display) {
    return std::make_unique<XcbKeyboard>(display);
}
