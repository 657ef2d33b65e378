#pragma once
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/desktop_windows.h"

// The desktop of the simulated machine: the windows a test sets, in their order, and their icons.
class SimDesktopWindows : public DesktopWindows {
public:
    std::vector<WindowInfo> EnumWindows() override { return windows; }
    bool seesAllWindows() override { return allWindows; }
    UnseenWindows whyUnseen() override { return unseen; }
    // A window that is no longer listed has no icon, as on a real desktop.
    bool GetSmallIcon(uint64_t handle, IconImage& out) override {
        auto it = icons.find(handle);
        if (it == icons.end() || std::none_of(windows.begin(), windows.end(),
                                              [&](const WindowInfo& w) { return w.handle == handle; }))
            return false;
        out = it->second;
        return true;
    }

    bool ShowWindow(uint64_t handle, int cmd) override {
        shows.push_back({handle, cmd});
        WindowInfo* w = find(handle);
        if (!w)
            return false;
        switch (cmd) {
        case SW_HIDE:
            w->visible = false;
            return true;
        case SW_SHOW:
            w->visible = true;
            return true;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
            w->visible = true;
            w->iconic = w->zoomed = false;
            return true;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
            w->visible = w->iconic = true;
            return true;
        case SW_MAXIMIZE:
            w->visible = w->zoomed = true;
            w->iconic = false;
            return true;
        default:
            return false;
        }
    }
    // The window's program closes it at once.
    bool PostClose(uint64_t handle) override {
        closes.push_back(handle);
        return std::erase_if(windows, [&](const WindowInfo& w) { return w.handle == handle; }) != 0;
    }

    // The program closes the window at once, unless it is one that never closes.
    bool PostCloseRequest(uint64_t handle) override {
        closeRequests.push_back(handle);
        if (!find(handle) || unrequestable.count(handle))
            return false;
        if (!stubborn.count(handle))
            std::erase_if(windows, [&](const WindowInfo& w) { return w.handle == handle; });
        return true;
    }

    std::vector<WindowInfo> windows;
    bool allWindows = true; // false: a Wayland desktop of which only X programs' windows are seen
    UnseenWindows unseen = UnseenWindows::NoWindowList; // and why
    std::map<uint64_t, IconImage> icons;
    std::vector<std::pair<uint64_t, int>> shows; // every ShowWindow asked for, in order
    std::vector<uint64_t> closes;                // every PostClose asked for, in order
    std::vector<uint64_t> closeRequests;         // every PostCloseRequest, in order
    std::set<uint64_t> stubborn;                 // windows whose program takes the request and stays
    std::set<uint64_t> unrequestable;            // windows that take no close request at all

private:
    WindowInfo* find(uint64_t handle) {
        auto it = std::find_if(windows.begin(), windows.end(),
                               [&](const WindowInfo& w) { return w.handle == handle; });
        return it == windows.end() ? nullptr : &*it;
    }
};
