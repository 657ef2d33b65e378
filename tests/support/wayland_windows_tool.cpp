// What the program's Wayland window service sees and does, for the Wayland script tests:
//   vt_wayland_windows list                   one line per window: HANDLE PID STATES GEOMETRY APP_ID TITLE
//                                             (STATES: visible, iconic, zoomed, foreground, kind u/n/d/o)
//   vt_wayland_windows show|hide|min|max|close HANDLE
// Exit status 0 when the service did it, 1 when it did not, 3 when no compositor's window list
// can be reached.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/linux/window_session.h"

int main(int argc, char** argv) {
    auto windows = makeCompositorWindows();
    if (!windows) {
        std::fprintf(stderr, "vt_wayland_windows: no compositor's window list at WAYLAND_DISPLAY\n");
        return 3;
    }
    const std::string what = argc > 1 ? argv[1] : "list";
    if (what == "list") {
        for (const WindowInfo& w : windows->EnumWindows()) {
            std::string states;
            states += w.visible ? 'v' : '-';
            states += w.iconic ? 'i' : '-';
            states += w.zoomed ? 'z' : '-';
            states += w.foreground ? 'f' : '-';
            // Its kind: unknown, normal, dialog or other.
            states += w.type == WindowType::Unknown  ? 'u'
                      : w.type == WindowType::Dialog ? 'd'
                      : w.type == WindowType::Other  ? 'o'
                                                     : 'n';
            // Its frame's size and place where the compositor tells them, else "-".
            std::string geometry = "-";
            if (w.window.right > w.window.left && w.window.bottom > w.window.top) {
                char text[64];
                std::snprintf(text, sizeof text, "%dx%d%+d%+d", w.window.right - w.window.left,
                              w.window.bottom - w.window.top, w.window.left, w.window.top);
                geometry = text;
            }
            std::printf("%llu\t%d\t%s\t%s\t%s\t%s\n", static_cast<unsigned long long>(w.handle), w.pid,
                        states.c_str(), geometry.c_str(), w.wmClass.c_str(), w.title.c_str());
        }
        return 0;
    }
    if (argc != 3)
        return 2;
    const uint64_t handle = std::strtoull(argv[2], nullptr, 0);
    windows->EnumWindows();
    bool done = false;
    if (what == "close")
        done = windows->PostClose(handle);
    else if (what == "show")
        done = windows->ShowWindow(handle, SW_SHOW);
    else if (what == "hide")
        done = windows->ShowWindow(handle, SW_HIDE);
    else if (what == "min")
        done = windows->ShowWindow(handle, SW_MINIMIZE);
    else if (what == "max")
        done = windows->ShowWindow(handle, SW_MAXIMIZE);
    else
        return 2;
    return done ? 0 : 1;
}
