#pragma once
#include <string>

// What the window lends the desktop's shell service: its toolkit hands addresses and files to the
// desktop's default programs and knows which kind of tray icon it serves. A run without a window
// (a terminal mode) has none: nothing is opened there and the tray counts as an X11 one.
class ShellHost {
public:
    virtual ~ShellHost() = default;
    // Hands an address with a scheme to the desktop's default program; false when none took it.
    virtual bool openUrl(const std::string& url) = 0;
    // Hands a local file or folder (an absolute path) to the desktop's default program.
    virtual bool openLocalFile(const std::string& path) = 0;
    // Whether the tray icon is served by a StatusNotifierItem host over D-Bus (KDE, GNOME with
    // AppIndicator) rather than an X11 system tray.
    virtual bool statusNotifierTray() = 0;
};
