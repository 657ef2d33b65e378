#pragma once
#include <string>

// The desktop's own ways of showing things: its default programs for addresses and files, and the
// kind of tray it offers.
class Shell {
public:
    virtual ~Shell() = default;
    // Opens an address (a URL with a scheme) or a local file (absolute path) with the desktop's
    // default program, like a double click in a file manager. Returns at once; failures (no
    // browser, no viewer, a missing file) are not reported: returns false, never throws.
    virtual bool open(const std::string& target) = 0;
    // Whether the tray icon is served by a StatusNotifierItem host over D-Bus (KDE, GNOME with
    // AppIndicator) rather than an X11 system tray.
    virtual bool statusNotifierTray() = 0;
};
