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

// What a window says it is (the desktop's window types). A window that names no type is Normal;
// one that names only types the program does not know is Other; Unknown where the desktop tells
// no window's kind (a Wayland compositor's window list), so no rule takes it for a plain window.
enum class WindowType : uint8_t { Normal, Dialog, Other, Unknown };

// One top-level window of the desktop as the program sees it.
struct WindowInfo {
    uint64_t handle = 0;
    int32_t pid = 0;        // owning process, 0 when it cannot be told
    std::string title;      // UTF-8, as the window names itself
    std::string wmClass;    // class part of WM_CLASS
    std::string wmInstance; // instance part of WM_CLASS (a browser names its web apps' windows here)
    bool visible = false;
    bool iconic = false;     // minimised
    bool zoomed = false;     // maximised
    bool foreground = false; // the active window
    WindowRect window;       // frame included
    WindowRect client;       // the client area, in screen coordinates
    WindowType type = WindowType::Normal;
    uint64_t transientFor = 0; // the window it belongs to (a dialog's owner), 0 for none
    bool modal = false;        // it keeps the user from its owner until it is answered
    std::string role;          // what its program calls it among its own windows ("pop-up", ...)
    int32_t minWidth = 0;      // the smallest width its program allows, 0 when it names none
    // What a Wayland compositor's list tells of the window's program, where it tells it: the X
    // window it is (an X program's, through XWayland), or that it is a Wayland program's own.
    uint32_t xWindow = 0;
    bool nativeWayland = false;
};

// What ShowWindow does with a window, numbered as the program has always numbered them.
enum ShowCommand : int {
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1, // shown, neither minimised nor maximised, and active
    SW_NORMAL = 1,
    SW_SHOWMINIMIZED = 2,
    SW_MAXIMIZE = 3,
    SW_SHOWMAXIMIZED = 3,
    SW_SHOW = 5, // shown as it was
    SW_MINIMIZE = 6,
    SW_RESTORE = 9,
};

// Why a desktop keeps windows from the program: it lists them to no other program (GNOME), or
// only to programs its launchers allow (KDE Plasma lists them to the installed program alone).
enum class UnseenWindows : uint8_t { NoWindowList, InstalledOnly };

class DesktopWindows {
public:
    virtual ~DesktopWindows() = default;
    // The top-level windows in the desktop's order. Without a display: none, and no error. A window
    // that vanishes while it is being read is passed over.
    virtual std::vector<WindowInfo> EnumWindows() = 0;
    // The window's icon nearest 16x16; false when it has none or is gone.
    virtual bool GetSmallIcon(uint64_t handle, IconImage& out) = 0;
    // Hides, shows, minimises, maximises or restores the window (cmd: a ShowCommand). A window
    // hidden so stays in EnumWindows, not visible, for as long as it exists. False when the
    // window is gone, the command unknown or there is no display.
    virtual bool ShowWindow(uint64_t handle, int cmd) = 0;
    // Asks the window to close, as its close button would; the program may still ask the user
    // first. False when the window is gone or there is no display.
    virtual bool PostClose(uint64_t handle) = 0;
    // Asks the window's own program to close it and nothing more: never through the window
    // manager, which may cut off a program that does not take the request. False when the window
    // takes no such request, is gone, or there is no display.
    virtual bool PostCloseRequest(uint64_t handle) = 0;
    // Whether the desktop's windows are all seen: false where only the X programs' windows of a
    // Wayland desktop are, its compositor listing its windows to no other program (GNOME).
    virtual bool seesAllWindows() { return true; }
    // Why, where seesAllWindows() is false.
    virtual UnseenWindows whyUnseen() { return UnseenWindows::NoWindowList; }
};
