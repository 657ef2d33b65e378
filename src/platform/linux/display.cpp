#include "platform/display.h"

#include <cstdlib>
#include <xcb/xcb.h>

namespace {

bool set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

} // namespace

bool displayAvailable() {
    if (set("QT_QPA_PLATFORM") || set("WAYLAND_DISPLAY"))
        return true;
    if (!set("DISPLAY"))
        return false;
    // A DISPLAY whose server is gone or refuses us would make the window toolkit abort.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool ok = c && xcb_connection_has_error(c) == 0;
    if (c)
        xcb_disconnect(c);
    return ok;
}
