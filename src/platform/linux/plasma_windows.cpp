#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <poll.h>
#include <wayland-client.h>

#include "plasma-window-management-client-protocol.h"
#include "platform/linux/plasma_window_list.h"
#include "platform/linux/sigpipe_hold.h"
#include "platform/linux/wayland_wait.h"
#include "platform/linux/wayland_windows.h"

namespace {

using Clock = std::chrono::steady_clock;

// How long an action waits for the compositor to report the state it asked for.
constexpr auto stateWait = std::chrono::milliseconds(500);
// While the compositor is gone or refuses, a new connection is tried no sooner than this.
constexpr auto retryEvery = std::chrono::seconds(3);
// The newest version of the protocol this service knows every event of.
constexpr uint32_t knownVersion = 16;

class PlasmaDesktopWindows : public DesktopWindows {
public:
    explicit PlasmaDesktopWindows(const char* display)
        : named_(display != nullptr), name_(display ? display : "") {}
    ~PlasmaDesktopWindows() override { disconnect(); }

    std::vector<WindowInfo> EnumWindows() override;
    bool GetSmallIcon(uint64_t, IconImage&) override { return false; }
    bool ShowWindow(uint64_t handle, int cmd) override;
    bool PostClose(uint64_t handle) override;
    bool PostCloseRequest(uint64_t handle) override;

    bool connect();

    // What the compositor calls back with.
    static void global(void* data, wl_registry* r, uint32_t name, const char* iface, uint32_t version);
    static void globalRemove(void*, wl_registry*, uint32_t) {}
    // A window was mapped: the compositor's number for it, and its uuid where it sends one.
    void announced(uint32_t id, const char* uuid);

    PlasmaWindowList list_;

private:
    bool ensureConnected();
    void disconnect();
    void release(org_kde_plasma_window* proxy);
    // Takes in what the compositor has sent; false, and the connection let go, when it broke.
    bool pump();
    // Reads events until ready() holds or the wait is over; whether it holds.
    template <class F> bool waitFor(F ready);
    void setState(const PlasmaWindow& w, uint32_t flags, uint32_t state);

    bool named_;
    std::string name_;
    Clock::time_point lastTry_{};
    bool tried_ = false;
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    org_kde_plasma_window_management* manager_ = nullptr;
    uint32_t version_ = 0;
    // The compositor's numbers of the windows asked for, and each one's proxy.
    std::map<uint32_t, org_kde_plasma_window*> asked_;
};

PlasmaWindow* of(void* data, org_kde_plasma_window* proxy) {
    auto* self = static_cast<PlasmaDesktopWindows*>(data);
    return self->list_.byKey(reinterpret_cast<uintptr_t>(proxy));
}

// Each event changes the window it is about, if that window is still listed.
#define PLASMA_ON(body)                                                                                      \
    if (PlasmaWindow* w = of(d, p)) {                                                                        \
        body;                                                                                                \
    }

const org_kde_plasma_window_listener windowListener = {
    .title_changed = [](void* d, org_kde_plasma_window* p,
                        const char* s) { PLASMA_ON(w->title = s ? s : "") },
    .app_id_changed = [](void* d, org_kde_plasma_window* p,
                         const char* s) { PLASMA_ON(w->appId = s ? s : "") },
    .state_changed = [](void* d, org_kde_plasma_window* p, uint32_t flags) { PLASMA_ON(w->state = flags) },
    .virtual_desktop_changed = [](void*, org_kde_plasma_window*, int32_t) {},
    .themed_icon_name_changed = [](void*, org_kde_plasma_window*, const char*) {},
    // Marked here and let go of by the next pump, outside the compositor's callbacks.
    .unmapped = [](void* d, org_kde_plasma_window* p) { PLASMA_ON(w->gone = true) },
    .initial_state = [](void* d, org_kde_plasma_window* p) { PLASMA_ON(w->ready = true) },
    .parent_window =
        [](void* d, org_kde_plasma_window* p, org_kde_plasma_window* parent) {
            PLASMA_ON(w->parentKey = reinterpret_cast<uintptr_t>(parent))
        },
    .geometry =
        [](void* d, org_kde_plasma_window* p, int32_t x, int32_t y, uint32_t width, uint32_t height) {
            PLASMA_ON(w->hasGeometry = true; w->x = x; w->y = y; w->width = width; w->height = height)
        },
    .icon_changed = [](void*, org_kde_plasma_window*) {},
    .pid_changed = [](void* d, org_kde_plasma_window* p, uint32_t pid) { PLASMA_ON(w->pid = int32_t(pid)) },
    .virtual_desktop_entered = [](void*, org_kde_plasma_window*, const char*) {},
    .virtual_desktop_left = [](void*, org_kde_plasma_window*, const char*) {},
    .application_menu = [](void*, org_kde_plasma_window*, const char*, const char*) {},
    .activity_entered = [](void*, org_kde_plasma_window*, const char*) {},
    .activity_left = [](void*, org_kde_plasma_window*, const char*) {},
    .resource_name_changed = [](void*, org_kde_plasma_window*, const char*) {},
};

#undef PLASMA_ON

const org_kde_plasma_window_management_listener managerListener = {
    .show_desktop_changed = [](void*, org_kde_plasma_window_management*, uint32_t) {},
    .window = [](void* d, org_kde_plasma_window_management*,
                 uint32_t id) { static_cast<PlasmaDesktopWindows*>(d)->announced(id, nullptr); },
    .stacking_order_changed = [](void*, org_kde_plasma_window_management*, wl_array*) {},
    .stacking_order_uuid_changed = [](void*, org_kde_plasma_window_management*, const char*) {},
    .window_with_uuid = [](void* d, org_kde_plasma_window_management*, uint32_t id,
                           const char* uuid) { static_cast<PlasmaDesktopWindows*>(d)->announced(id, uuid); },
};

const wl_registry_listener registryListener = {&PlasmaDesktopWindows::global,
                                               &PlasmaDesktopWindows::globalRemove};

void PlasmaDesktopWindows::global(void* data, wl_registry* r, uint32_t name, const char* iface,
                                  uint32_t version) {
    auto* self = static_cast<PlasmaDesktopWindows*>(data);
    if (std::strcmp(iface, org_kde_plasma_window_management_interface.name) != 0 || self->manager_)
        return;
    self->version_ = std::min(version, knownVersion);
    self->manager_ = static_cast<org_kde_plasma_window_management*>(
        wl_registry_bind(r, name, &org_kde_plasma_window_management_interface, self->version_));
    org_kde_plasma_window_management_add_listener(self->manager_, &managerListener, self);
}

void PlasmaDesktopWindows::announced(uint32_t id, const char* uuid) {
    // The compositor may announce a window both ways; it is asked for once.
    if (asked_.count(id))
        return;
    org_kde_plasma_window* proxy =
        uuid && version_ >= ORG_KDE_PLASMA_WINDOW_MANAGEMENT_GET_WINDOW_BY_UUID_SINCE_VERSION
            ? org_kde_plasma_window_management_get_window_by_uuid(manager_, uuid)
            : org_kde_plasma_window_management_get_window(manager_, id);
    asked_[id] = proxy;
    list_.add(reinterpret_cast<uintptr_t>(proxy));
    org_kde_plasma_window_add_listener(proxy, &windowListener, this);
}

void PlasmaDesktopWindows::release(org_kde_plasma_window* proxy) {
    if (version_ >= ORG_KDE_PLASMA_WINDOW_DESTROY_SINCE_VERSION)
        org_kde_plasma_window_destroy(proxy);
    else
        wl_proxy_destroy(reinterpret_cast<wl_proxy*>(proxy));
}

bool PlasmaDesktopWindows::connect() {
    disconnect();
    display_ = wl_display_connect(named_ ? name_.c_str() : nullptr);
    if (!display_)
        return false;
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &registryListener, this);
    // The globals, then the windows already mapped, then what each says of itself.
    if (wl_display_roundtrip(display_) < 0 || !manager_ || wl_display_roundtrip(display_) < 0 ||
        wl_display_roundtrip(display_) < 0) {
        disconnect();
        return false;
    }
    list_.settle();
    return true;
}

void PlasmaDesktopWindows::disconnect() {
    if (!display_)
        return;
    for (const auto& [id, proxy] : asked_)
        release(proxy);
    asked_.clear();
    list_.clear();
    if (manager_)
        org_kde_plasma_window_management_destroy(manager_);
    wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
    manager_ = nullptr;
    registry_ = nullptr;
    display_ = nullptr;
}

bool PlasmaDesktopWindows::ensureConnected() {
    if (display_ && manager_)
        return true;
    const auto now = Clock::now();
    if (tried_ && now - lastTry_ < retryEvery)
        return false;
    tried_ = true;
    lastTry_ = now;
    return connect();
}

bool PlasmaDesktopWindows::pump() {
    if (!display_)
        return false;
    if (wl_display_roundtrip(display_) < 0) {
        disconnect();
        return false;
    }
    for (uint64_t key : list_.settle()) {
        auto* proxy = reinterpret_cast<org_kde_plasma_window*>(uintptr_t(key));
        std::erase_if(asked_, [&](const auto& entry) { return entry.second == proxy; });
        release(proxy);
    }
    return true;
}

template <class F> bool PlasmaDesktopWindows::waitFor(F ready) {
    return dispatchUntil(display_, Clock::now() + stateWait, ready, [this] { return pump(); });
}

void PlasmaDesktopWindows::setState(const PlasmaWindow& w, uint32_t flags, uint32_t state) {
    org_kde_plasma_window_set_state(reinterpret_cast<org_kde_plasma_window*>(uintptr_t(w.key)), flags, state);
}

std::vector<WindowInfo> PlasmaDesktopWindows::EnumWindows() {
    SigpipeHold hold;
    if (!ensureConnected() || !pump())
        return {};
    // A window brought back by someone else is no longer one this service hid.
    list_.forgetShown();
    return list_.windows();
}

bool PlasmaDesktopWindows::ShowWindow(uint64_t handle, int cmd) {
    SigpipeHold hold;
    if (!ensureConnected() || !pump())
        return false;
    PlasmaWindow* w = list_.byHandle(handle);
    if (!w)
        return false;
    using namespace plasma_state;
    auto gone = [&] { return list_.byHandle(handle) == nullptr; };
    switch (cmd) {
    case SW_HIDE:
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED: {
        // No program may take another's window off the screen here: hiding is minimising, and
        // it counts only once the compositor reports the window minimised.
        if (!(w->state & minimized))
            setState(*w, minimized, minimized);
        if (!waitFor([&] { return gone() || (list_.byHandle(handle)->state & minimized); }) || gone())
            return false;
        if (cmd == SW_HIDE)
            list_.setHidden(handle, true);
        return true;
    }
    case SW_SHOW:
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_MAXIMIZE: {
        if (cmd == SW_SHOW && !(w->state & minimized)) {
            list_.setHidden(handle, false);
            return true;
        }
        uint32_t flags = minimized, state = 0;
        if (cmd == SW_MAXIMIZE) {
            flags |= maximized;
            state |= maximized;
        } else if (cmd != SW_SHOW && (w->state & maximized)) {
            flags |= maximized;
        }
        if (cmd != SW_SHOW) {
            flags |= active;
            state |= active;
        }
        setState(*w, flags, state);
        const bool shown = waitFor([&] {
            const PlasmaWindow* now = list_.byHandle(handle);
            return !now || (!(now->state & minimized) && (cmd != SW_MAXIMIZE || (now->state & maximized)));
        });
        list_.setHidden(handle, false);
        return shown && !gone();
    }
    default:
        return false;
    }
}

bool PlasmaDesktopWindows::PostClose(uint64_t handle) {
    SigpipeHold hold;
    if (!ensureConnected() || !pump())
        return false;
    const PlasmaWindow* w = list_.byHandle(handle);
    if (!w)
        return false;
    org_kde_plasma_window_close(reinterpret_cast<org_kde_plasma_window*>(uintptr_t(w->key)));
    return wl_display_flush(display_) >= 0 && pump();
}

bool PlasmaDesktopWindows::PostCloseRequest(uint64_t) {
    // The compositor passes a close on to the window's program, but cuts off an X program that
    // takes no such request, and this protocol cannot tell which windows those are.
    return false;
}

} // namespace

std::unique_ptr<DesktopWindows> makePlasmaDesktopWindows(const char* display) {
    auto service = std::make_unique<PlasmaDesktopWindows>(display);
    if (!service->connect())
        return nullptr;
    return service;
}
