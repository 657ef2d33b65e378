#include "platform/linux/window_session.h"

#include <cstdlib>
#include <string_view>

#include "platform/linux/joined_windows.h"
#include "platform/linux/linux_services.h"
#include "platform/linux/portal_keyboard.h"
#include "platform/linux/wayland_windows.h"

namespace {

bool waylandSession() {
    return windowSessionOf(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_SESSION_TYPE")) ==
           WindowSession::Wayland;
}

} // namespace

WindowSession windowSessionOf(const char* waylandDisplay, const char* sessionType) {
    if (!waylandDisplay || !*waylandDisplay)
        return WindowSession::X11;
    if (sessionType && std::string_view(sessionType) == "x11")
        return WindowSession::X11;
    return WindowSession::Wayland;
}

std::unique_ptr<DesktopWindows> makeCompositorWindows() {
    // Plasma's list tells more (processes, sizes): taken where the compositor offers both.
    // Its X programs' windows are read from XWayland, which tells what the pop-up blocker and
    // hiding need of them.
    // The same on wlroots compositors, whose list holds the X programs' windows too.
    const char* x = std::getenv("DISPLAY");
    const bool xwayland = x && *x;
    if (auto plasma = makePlasmaDesktopWindows())
        return xwayland ? joinWindows(std::move(plasma), makeLinuxDesktopWindows(nullptr, true))
                        : std::move(plasma);
    auto wlr = makeWlrDesktopWindows();
    if (!wlr || !xwayland)
        return wlr;
    return joinWindows(std::move(wlr), makeLinuxDesktopWindows(nullptr, true), sameWlrWindow);
}

std::unique_ptr<DesktopWindows> makeSessionDesktopWindows() {
    if (!waylandSession())
        return makeLinuxDesktopWindows();
    if (auto compositor = makeCompositorWindows())
        return compositor;
    return makeLinuxDesktopWindows(nullptr, true);
}

std::unique_ptr<Keyboard> makeSessionKeyboard() {
    return waylandSession() ? makePortalKeyboard() : makeLinuxKeyboard();
}
