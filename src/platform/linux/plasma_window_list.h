#pragma once
#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <vector>

#include "platform/desktop_windows.h"

// The state bits KDE Plasma's compositor reports of a window (its window-management protocol).
namespace plasma_state {
constexpr uint32_t active = 1u << 0;
constexpr uint32_t minimized = 1u << 1;
constexpr uint32_t maximized = 1u << 2;
constexpr uint32_t fullscreen = 1u << 3;
constexpr uint32_t keepAbove = 1u << 4;
constexpr uint32_t closeable = 1u << 8;
constexpr uint32_t minimizable = 1u << 9;
constexpr uint32_t maximizable = 1u << 10;
constexpr uint32_t skipTaskbar = 1u << 12;
constexpr uint32_t skipSwitcher = 1u << 18;
} // namespace plasma_state

// What kind of window the reported state makes it: one that belongs to another window is a
// dialog; one kept out of the task bar or the window switcher, or that cannot be closed, is the
// desktop's or a program's helper window (a panel, an on-screen display, a notification, a tool
// window): Other; the rest are plain windows.
WindowType plasmaWindowType(uint32_t state, bool hasParent);

// One window as KDE Plasma's compositor has described it so far.
struct PlasmaWindow {
    uint64_t key = 0; // the service's own name for it (its proxy), never 0
    std::string title, appId;
    uint32_t state = 0;
    int32_t pid = 0;
    bool hasGeometry = false;
    int32_t x = 0, y = 0;
    uint32_t width = 0, height = 0;
    uint64_t parentKey = 0;
    bool ready = false;  // its initial state has all come
    bool gone = false;   // unmapped: let go of at the next settle
    uint64_t handle = 0; // numbered once ready
};

// The windows of a KDE Plasma session as its compositor's events describe them, apart from the
// connection that brings the events, so their handling can be followed without a compositor.
class PlasmaWindowList {
public:
    // A new window was announced; its events follow.
    PlasmaWindow& add(uint64_t key);
    // Null for a key that is not (or no longer) listed.
    PlasmaWindow* byKey(uint64_t key);
    PlasmaWindow* byHandle(uint64_t handle);

    // Numbers the windows that became ready and lets go of the ones unmapped; the keys let go of.
    std::vector<uint64_t> settle();

    // The listed windows, in the order they were announced. A window this service minimised to
    // hide it is listed hidden for as long as it stays minimised.
    std::vector<WindowInfo> windows() const;
    // Marks a window as hidden by this service, or no longer so.
    void setHidden(uint64_t handle, bool hidden);
    bool hiddenByUs(const PlasmaWindow& w) const;
    // Forgets the hiding of windows that are gone or that someone else brought back.
    void forgetShown();
    void clear();

private:
    std::list<PlasmaWindow> windows_;
    std::set<uint64_t> hidden_;
};
