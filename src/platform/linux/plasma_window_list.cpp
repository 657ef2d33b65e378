/*
 * Keeps the windows reported by a Plasma compositor and turns them into the program's window
 * records. An entry is added under a key and filled in by the caller; settle then removes those
 * marked gone and gives the ready ones a handle, without which windows() leaves them out. The set
 * of hidden handles, read together with the minimized state, tells a window hidden through
 * setHidden from one that was simply minimized.
 */
#include "platform/linux/plasma_window_list.h"

#include <algorithm>
#include <cstdint>

#include "platform/linux/wayland_windows.h"

WindowType plasmaWindowType(uint32_t state, bool hasParent) {
    // A parent outweighs the state bits, so a dialog that skips the taskbar is still a dialog.
    if (hasParent)
        return WindowType::Dialog;
    if (state & (plasma_state::skipTaskbar | plasma_state::skipSwitcher))
        return WindowType::Other;
    if (!(state & plasma_state::closeable))
        return WindowType::Other;
    return WindowType::Normal;
}

PlasmaWindow& PlasmaWindowList::add(uint64_t key) {
    PlasmaWindow& w = windows_.emplace_back();
    w.key = key;
    return w;
}

PlasmaWindow* PlasmaWindowList::byKey(uint64_t key) {
    for (PlasmaWindow& w : windows_)
        if (w.key == key && !w.gone)
            return &w;
    return nullptr;
}

PlasmaWindow* PlasmaWindowList::byHandle(uint64_t handle) {
    // 0 marks a window not yet numbered; without this test the lookup could return one of those.
    if (handle == 0)
        return nullptr;
    for (PlasmaWindow& w : windows_)
        if (w.handle == handle && !w.gone)
            return &w;
    return nullptr;
}

std::vector<uint64_t> PlasmaWindowList::settle() {
    std::vector<uint64_t> released;
    for (auto it = windows_.begin(); it != windows_.end();) {
        if (!it->gone) {
            ++it;
            continue;
        }
        // Children of a removed window become parentless, so they stop counting as dialogs and
        // cannot attach to a later window with the same key.
        for (PlasmaWindow& o : windows_)
            if (o.parentKey == it->key)
                o.parentKey = 0;
        // Forgotten before the entry goes, or a later window given the same number could pass for
        // hidden.
        hidden_.erase(it->handle);
        released.push_back(it->key);
        it = windows_.erase(it);
    }
    for (PlasmaWindow& w : windows_) {
        if (!w.ready || w.handle != 0)
            continue;
        // The windows of the same program numbered before it, so a window keeps its number from
        // run to run while later windows of its program come and go.
        uint32_t rank = 0;
        for (const PlasmaWindow& o : windows_)
            if (&o != &w && o.handle != 0 && o.appId == w.appId && o.pid == w.pid)
                ++rank;
        uint32_t h = stableWindowHandle(w.appId, w.pid, rank);
        // On a clash the number steps up until it is free, going from 0x7FFFFFFF to 1 to pass over
        // 0.
        while (byHandle(h))
            h = h >= 0x7FFFFFFFu ? 1u : h + 1;
        w.handle = h;
    }
    return released;
}

bool PlasmaWindowList::hiddenByUs(const PlasmaWindow& w) const {
    // Both are needed: a window restored by other means counts as shown even while its handle is
    // still in the set.
    return hidden_.count(w.handle) && (w.state & plasma_state::minimized);
}

std::vector<WindowInfo> PlasmaWindowList::windows() const {
    std::vector<WindowInfo> out;
    for (const PlasmaWindow& w : windows_) {
        if (w.gone || w.handle == 0)
            continue;
        WindowInfo info;
        info.handle = w.handle;
        info.pid = w.pid;
        info.title = w.title;
        info.wmClass = w.appId;
        const bool minimized = w.state & plasma_state::minimized;
        const bool hidden = hiddenByUs(w);
        info.visible = !hidden;
        info.iconic = minimized && !hidden;
        info.zoomed = w.state & plasma_state::maximized;
        info.foreground = w.state & plasma_state::active;
        // The compositor tells the frame's place and size, not the client area's: that stays
        // empty, saying it is unknown.
        if (w.hasGeometry) {
            auto end = [](int32_t from, uint32_t size) {
                // Added in 64 bits and capped: x 100 with width 800 ends at 900, while a sum
                // beyond INT32_MAX stays at that limit.
                return int32_t(std::min<int64_t>(int64_t(from) + size, INT32_MAX));
            };
            info.window = {w.x, w.y, end(w.x, w.width), end(w.y, w.height)};
        }
        // Stays 0 while the parent is gone or unnumbered, though the type below is still a dialog.
        uint64_t parent = 0;
        for (const PlasmaWindow& o : windows_)
            if (w.parentKey && o.key == w.parentKey && !o.gone)
                parent = o.handle;
        info.transientFor = parent;
        info.type = plasmaWindowType(w.state, w.parentKey != 0);
        out.push_back(std::move(info));
    }
    return out;
}

void PlasmaWindowList::setHidden(uint64_t handle, bool hidden) {
    if (hidden)
        hidden_.insert(handle);
    else
        hidden_.erase(handle);
}

void PlasmaWindowList::forgetShown() {
    // Otherwise a window shown again and later minimized by the user would read as hidden. A
    // handle whose window does not yet report minimized is dropped too.
    std::erase_if(hidden_, [&](uint64_t h) {
        const PlasmaWindow* w = byHandle(h);
        return !w || !hiddenByUs(*w);
    });
}

void PlasmaWindowList::clear() {
    windows_.clear();
    hidden_.clear();
}
