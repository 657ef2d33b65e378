/*
 * Picks the implementations behind the program's window list and keyboard from the session's
 * environment variables. Both session factories ask the same Wayland-or-X11 question, reading the
 * variables anew at each call. On Wayland the window list comes from the first source that yields
 * one: Plasma, then a wlroots compositor, then the X display alone. The caller owns the object it
 * gets.
 */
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

// The X display's windows on KDE Plasma, whose own list this copy may not have.
class PlasmaXWindows : public DesktopWindows {
public:
    explicit PlasmaXWindows(std::unique_ptr<DesktopWindows> x) : x_(std::move(x)) {}
    std::vector<WindowInfo> EnumWindows() override { return x_->EnumWindows(); }
    bool GetSmallIcon(uint64_t h, IconImage& out) override { return x_->GetSmallIcon(h, out); }
    bool ShowWindow(uint64_t h, int cmd) override { return x_->ShowWindow(h, cmd); }
    bool PostClose(uint64_t h) override { return x_->PostClose(h); }
    bool PostCloseRequest(uint64_t h) override { return x_->PostCloseRequest(h); }
    bool seesAllWindows() override { return x_->seesAllWindows(); }
    // The one answer not passed on to x_: the wrapper exists to replace it.
    UnseenWindows whyUnseen() override { return UnseenWindows::InstalledOnly; }

private:
    std::unique_ptr<DesktopWindows> x_;
};

} // namespace

WindowSession windowSessionOf(const char* waylandDisplay, const char* sessionType) {
    if (!waylandDisplay || !*waylandDisplay)
        return WindowSession::X11;
    // Only an exact "x11" overrides a named display: "wayland-0" with the type unset or "tty" is
    // still Wayland.
    if (sessionType && std::string_view(sessionType) == "x11")
        return WindowSession::X11;
    return WindowSession::Wayland;
}

bool plasmaDesktop(const char* currentDesktop) {
    std::string_view rest = currentDesktop ? currentDesktop : "";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        // Whole entries are compared: "ubuntu:KDE" matches on the second round, "KDE-x" never
        // does. Without a colon, substr takes all that is left.
        if (rest.substr(0, colon) == "KDE")
            return true;
        // After the last entry npos + 1 would wrap to 0 and yield the same text forever, so the
        // rest is emptied instead.
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return false;
}

std::unique_ptr<DesktopWindows> makeCompositorWindows() {
    // Plasma's list tells more (processes, sizes): taken where the compositor offers both. Both
    // kinds of list hold the X programs' windows too; those are read from XWayland, which tells
    // what the pop-up blocker and hiding need of them.
    const char* x = std::getenv("DISPLAY");
    const bool xwayland = x && *x;
    if (auto plasma = makePlasmaDesktopWindows())
        return xwayland ? joinWindows(std::move(plasma), makeLinuxDesktopWindows(nullptr, true))
                        : std::move(plasma);
    auto wlr = makeWlrDesktopWindows();
    // Null goes back even where XWayland runs, so that the caller chooses the X-only fallback
    // itself.
    if (!wlr || !xwayland)
        return wlr;
    return joinWindows(std::move(wlr), makeLinuxDesktopWindows(nullptr, true), sameWlrWindow);
}

std::unique_ptr<DesktopWindows> makeSessionDesktopWindows() {
    if (!waylandSession())
        return makeLinuxDesktopWindows();
    if (auto compositor = makeCompositorWindows())
        return compositor;
    auto x = makeLinuxDesktopWindows(nullptr, true);
    // Reached only once no compositor list was had.
    if (plasmaDesktop(std::getenv("XDG_CURRENT_DESKTOP")))
        return std::make_unique<PlasmaXWindows>(std::move(x));
    return x;
}

std::unique_ptr<Keyboard> makeSessionKeyboard() {
    return waylandSession() ? makePortalKeyboard() : makeLinuxKeyboard();
}
