#pragma once
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <xcb/xcb.h>

struct XcbFree {
    void operator()(void* p) const { std::free(p); }
};
template <class T> using XReply = std::unique_ptr<T, XcbFree>;

// The reply to a request sent earlier. An X error (most often: the window is gone) or a broken
// connection gives none; errors arrive per request, so one gone window spoils nothing else.
template <class T, class Cookie>
XReply<T> take(xcb_connection_t* c, T* (*fn)(xcb_connection_t*, Cookie, xcb_generic_error_t**), Cookie ck) {
    xcb_generic_error_t* err = nullptr;
    XReply<T> r(fn(c, ck, &err));
    std::free(err);
    return r;
}

// A service's own connection to the X display, through XCB: Xlib's error and connection-lost
// handlers are process-wide and would clash with Qt's. Made when first needed, let go when it
// breaks; while the display is gone or refuses, a new try is due no sooner than every 3 s.
class XcbLink {
public:
    // A display name, or nullptr for $DISPLAY as it is at each try.
    explicit XcbLink(const char* display) : named_(display != nullptr), name_(display ? display : "") {}
    ~XcbLink() { close(); }
    XcbLink(const XcbLink&) = delete;
    XcbLink& operator=(const XcbLink&) = delete;

    bool up() const { return c && !xcb_connection_has_error(c); }
    // Whether a new try is due now; a true answer counts as the try.
    bool tryDue() {
        const auto now = std::chrono::steady_clock::now();
        if (lastTry_ && now - *lastTry_ < retryEvery)
            return false;
        lastTry_ = now;
        return true;
    }
    // Connects and finds the root window of the display's screen; false, with nothing open, when
    // either fails.
    bool open() {
        close();
        const char* display = named_ ? name_.c_str() : std::getenv("DISPLAY");
        if (!display || !*display)
            return false;
        int screen = 0;
        c = xcb_connect(display, &screen);
        if (xcb_connection_has_error(c)) {
            close();
            return false;
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (int i = 0; i < screen && it.rem; ++i)
            xcb_screen_next(&it);
        if (!it.rem) {
            close();
            return false;
        }
        root = it.data->root;
        return true;
    }
    void close() {
        if (c)
            xcb_disconnect(c);
        c = nullptr;
        root = 0;
    }

    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;

private:
    static constexpr std::chrono::seconds retryEvery{3};
    bool named_;
    std::string name_;
    std::optional<std::chrono::steady_clock::time_point> lastTry_;
};
