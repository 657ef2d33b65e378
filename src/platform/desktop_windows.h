#pragma once
#include <cstdint>
#include <string>
#include <vector>

// An icon image: ARGB pixels (0xAARRGGBB), rows top to bottom.
struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

struct WindowRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// One top-level window of the desktop as the program sees it.
struct WindowInfo {
    uint64_t handle = 0;
    int32_t pid = 0;   // owning process, 0 when it cannot be told
    std::string title; // UTF-8, as the window names itself
    std::string wmClass; // class part of WM_CLASS
    bool visible = false;
    bool iconic = false;     // minimised
    bool zoomed = false;     // maximised
    bool foreground = false; // the active window
    WindowRect window;       // frame included
    WindowRect client;       // the client area, in screen coordinates
};

class DesktopWindows {
public:
    virtual ~DesktopWindows() = default;
    // The top-level windows in the desktop's order. Without a display: none, and no error. A window
    // that vanishes while it is being read is passed over.
    virtual std::vector<WindowInfo> EnumWindows() = 0;
    // The window's icon nearest 16x16; false when it has none or is gone.
    virtual bool GetSmallIcon(uint64_t handle, IconImage& out) = 0;
};
