#pragma once
#include <chrono>
#include <poll.h>
#include <wayland-client.h>

// Reads and dispatches the display's events until ready() holds, the deadline passes, the
// connection fails or pump() (the list's own bookkeeping after each dispatch) says it failed.
// Whether ready() held.
template <class Ready, class Pump>
bool dispatchUntil(wl_display* display, std::chrono::steady_clock::time_point deadline, Ready ready,
                   Pump pump) {
    while (!ready()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !display)
            return false;
        while (wl_display_prepare_read(display) != 0)
            wl_display_dispatch_pending(display);
        wl_display_flush(display);
        pollfd fd{wl_display_get_fd(display), POLLIN, 0};
        if (::poll(&fd, 1, int(left.count())) > 0)
            wl_display_read_events(display);
        else
            wl_display_cancel_read(display);
        if (wl_display_dispatch_pending(display) < 0 || !pump())
            return false;
    }
    return true;
}
