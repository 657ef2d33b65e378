#pragma once
#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/desktop_windows.h"

// The desktop of the simulated machine: the windows a test sets, in their order, and their icons.
class SimDesktopWindows : public DesktopWindows {
public:
    std::vector<WindowInfo> EnumWindows() override { return windows; }
    // A window that is no longer listed has no icon, as on a real desktop.
    bool GetSmallIcon(uint64_t handle, IconImage& out) override {
        auto it = icons.find(handle);
        if (it == icons.end() || std::none_of(windows.begin(), windows.end(),
                                              [&](const WindowInfo& w) { return w.handle == handle; }))
            return false;
        out = it->second;
        return true;
    }

    std::vector<WindowInfo> windows;
    std::map<uint64_t, IconImage> icons;
};
