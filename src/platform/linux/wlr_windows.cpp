#include <algorithm>
#include <chrono>
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <set>
#include <wayland-client.h>

#include "platform/linux/linux_services.h"
#include "platform/linux/sigpipe_hold.h"
#include "platform/linux/sway_ipc.h"
#include "platform/linux/wayland_wait.h"
#include "platform/linux/wayland_windows.h"
#include "platform/linux/window_owner.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

uint32_t stableWindowHandle(const std::string& appId, int32_t pid, uint32_t rank) {
    // FNV-1a: the same window of the same program gets the same number in every run.
    uint32_t h = 2166136261u;
    auto mix = [&](const void* data, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            h ^= static_cast<const unsigned char*>(data)[i];
            h *= 16777619u;
        }
    };
    mix(appId.data(), appId.size());
    mix("", 1);
    mix(&pid, sizeof pid);
    mix(&rank, sizeof rank);
    h &= 0x7FFFFFFFu;
    return h ? h : 1u;
}

namespace {

using Clock = std::chrono::steady_clock;

// How long an action waits for the compositor to report the state it asked for.
constexpr auto stateWait = std::chrono::milliseconds(500);
// While the compositor is gone or refuses, a new connection is tried no sooner than this.
constexpr auto retryEvery = std::chrono::seconds(3);

struct Toplevel {
    zwlr_foreign_toplevel_handle_v1* proxy = nullptr;
    uint64_t handle = 0; // 0 until its first done event has been seen
    std::string title, appId;
    bool maximized = false, minimized = false, activated = false;
    Toplevel* parent = nullptr;
    bool ready = false; // a done event came
    int32_t pid = 0;
    std::string ownerOf;       // the app id pid was found for
    int64_t swayId = 0;        // sway's container, when sway tells which one it is
    bool inScratchpad = false; // hidden in sway's scratchpad
    // What sway tells of its program: the X window it is (XWayland), or that it is a Wayland one.
    uint32_t xWindow = 0;
    bool native = false;
};

// Where a window hidden in sway's scratchpad goes back to.
struct SwayPlace {
    int64_t container = 0;
    std::string workspace;
    bool floating = false;
};

constexpr char swayScratchpad[] = "__i3_scratch";

class WlrDesktopWindows : public DesktopWindows {
public:
    explicit WlrDesktopWindows(const char* display)
        : named_(display != nullptr), name_(display ? display : "") {}
    ~WlrDesktopWindows() override { disconnect(); }

    std::vector<WindowInfo> EnumWindows() override;
    bool GetSmallIcon(uint64_t, IconImage&) override { return false; } // the protocol has no icons
    bool ShowWindow(uint64_t handle, int cmd) override;
    bool PostClose(uint64_t handle) override;
    bool PostCloseRequest(uint64_t handle) override;

    bool connect();

    // What the compositor calls back with.
    static void global(void* data, wl_registry* r, uint32_t name, const char* iface, uint32_t version);
    static void globalRemove(void*, wl_registry*, uint32_t) {}
    static void toplevel(void* data, zwlr_foreign_toplevel_manager_v1*, zwlr_foreign_toplevel_handle_v1* h);
    static void finished(void* data, zwlr_foreign_toplevel_manager_v1*);

private:
    bool ensureConnected();
    void disconnect();
    // Takes in what the compositor has sent; false, and the connection let go, when it broke.
    bool pump();
    // Reads events until ready() holds or the wait is over; whether it holds.
    template <class F> bool waitFor(F ready);
    Toplevel* find(uint64_t handle);
    // Finds the process of a window once it has described itself, and numbers it.
    void settle(Toplevel& t);
    // Which sway container each window is, and whether it is in the scratchpad: a window is
    // matched by app id, title and process, and left unmatched when sway has several such.
    void readSway();
    bool swayHide(uint64_t handle, Toplevel& t);
    bool swayShow(uint64_t handle, Toplevel& t);
    bool isHidden(const Toplevel& t) const {
        return (hidden_.count(t.handle) && t.minimized) || t.inScratchpad;
    }

    bool named_;
    std::string name_;
    Clock::time_point lastTry_{};
    bool tried_ = false;
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    zwlr_foreign_toplevel_manager_v1* manager_ = nullptr;
    // In the compositor's order of announcement.
    std::list<Toplevel> toplevels_;
    // Windows this service hid (minimised), listed as hidden until they come back.
    std::set<uint64_t> hidden_;
    // sway's command socket, where the session has one, and where the windows this service put
    // in its scratchpad came from.
    std::unique_ptr<SwayIpc> sway_;
    std::map<uint64_t, SwayPlace> swayPlaces_;
    WindowOwnerRoots roots_;
};

const wl_registry_listener registryListener = {&WlrDesktopWindows::global, &WlrDesktopWindows::globalRemove};

const zwlr_foreign_toplevel_manager_v1_listener managerListener = {&WlrDesktopWindows::toplevel,
                                                                   &WlrDesktopWindows::finished};

Toplevel& of(void* data) {
    return *static_cast<Toplevel*>(data);
}

const zwlr_foreign_toplevel_handle_v1_listener toplevelListener = {
    .title = [](void* d, zwlr_foreign_toplevel_handle_v1*, const char* s) { of(d).title = s ? s : ""; },
    .app_id = [](void* d, zwlr_foreign_toplevel_handle_v1*, const char* s) { of(d).appId = s ? s : ""; },
    .output_enter = [](void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {},
    .output_leave = [](void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {},
    .state =
        [](void* d, zwlr_foreign_toplevel_handle_v1*, wl_array* states) {
            Toplevel& t = of(d);
            t.maximized = t.minimized = t.activated = false;
            const size_t n = states->size / sizeof(uint32_t);
            for (size_t i = 0; i < n; ++i) {
                uint32_t s = 0;
                std::memcpy(&s, static_cast<const char*>(states->data) + i * sizeof s, sizeof s);
                t.maximized |= s == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MAXIMIZED;
                t.minimized |= s == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MINIMIZED;
                t.activated |= s == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED;
            }
        },
    .done = [](void* d, zwlr_foreign_toplevel_handle_v1*) { of(d).ready = true; },
    // Marked here and let go of by the next pump, outside the compositor's callbacks.
    .closed =
        [](void* d, zwlr_foreign_toplevel_handle_v1*) {
            of(d).ready = false;
            of(d).handle = ~0ull;
        },
    .parent =
        [](void* d, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1* p) {
            of(d).parent =
                p ? static_cast<Toplevel*>(zwlr_foreign_toplevel_handle_v1_get_user_data(p)) : nullptr;
        },
};

void WlrDesktopWindows::global(void* data, wl_registry* r, uint32_t name, const char* iface,
                               uint32_t version) {
    auto* self = static_cast<WlrDesktopWindows*>(data);
    if (std::strcmp(iface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0 && !self->manager_) {
        self->manager_ = static_cast<zwlr_foreign_toplevel_manager_v1*>(
            wl_registry_bind(r, name, &zwlr_foreign_toplevel_manager_v1_interface, std::min(version, 3u)));
        zwlr_foreign_toplevel_manager_v1_add_listener(self->manager_, &managerListener, self);
    } else if (std::strcmp(iface, wl_seat_interface.name) == 0 && !self->seat_) {
        self->seat_ = static_cast<wl_seat*>(wl_registry_bind(r, name, &wl_seat_interface, 1));
    }
}

void WlrDesktopWindows::toplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                                 zwlr_foreign_toplevel_handle_v1* h) {
    auto* self = static_cast<WlrDesktopWindows*>(data);
    Toplevel& t = self->toplevels_.emplace_back();
    t.proxy = h;
    zwlr_foreign_toplevel_handle_v1_add_listener(h, &toplevelListener, &t);
}

void WlrDesktopWindows::finished(void* data, zwlr_foreign_toplevel_manager_v1*) {
    auto* self = static_cast<WlrDesktopWindows*>(data);
    zwlr_foreign_toplevel_manager_v1_destroy(self->manager_);
    self->manager_ = nullptr;
}

bool WlrDesktopWindows::connect() {
    disconnect();
    const char* display = named_ ? name_.c_str() : nullptr;
    display_ = wl_display_connect(display);
    if (!display_)
        return false;
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &registryListener, this);
    sway_ = SwayIpc::ofSession();
    // The globals, then the windows already open and what each says of itself.
    if (wl_display_roundtrip(display_) < 0 || !manager_ || wl_display_roundtrip(display_) < 0) {
        disconnect();
        return false;
    }
    // The compositor announces the newest window first: numbered from the oldest, a window keeps
    // its number while windows of its program opened after it come and go.
    for (auto it = toplevels_.rbegin(); it != toplevels_.rend(); ++it)
        if (it->ready && it->handle == 0)
            settle(*it);
    return true;
}

void WlrDesktopWindows::disconnect() {
    if (!display_)
        return;
    for (Toplevel& t : toplevels_)
        zwlr_foreign_toplevel_handle_v1_destroy(t.proxy);
    toplevels_.clear();
    if (manager_)
        zwlr_foreign_toplevel_manager_v1_destroy(manager_);
    if (seat_)
        wl_seat_destroy(seat_);
    wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
    manager_ = nullptr;
    seat_ = nullptr;
    registry_ = nullptr;
    display_ = nullptr;
    hidden_.clear();
    swayPlaces_.clear();
}

bool WlrDesktopWindows::ensureConnected() {
    if (display_ && manager_)
        return true;
    const auto now = Clock::now();
    if (tried_ && now - lastTry_ < retryEvery)
        return false;
    tried_ = true;
    lastTry_ = now;
    return connect();
}

void WlrDesktopWindows::settle(Toplevel& t) {
    t.pid = windowOwner(t.appId, roots_);
    t.ownerOf = t.appId;
    // The windows of the same program numbered before it.
    uint32_t rank = 0;
    for (const Toplevel& o : toplevels_)
        if (&o != &t && o.handle != 0 && o.handle != ~0ull && o.appId == t.appId && o.pid == t.pid)
            ++rank;
    uint32_t h = stableWindowHandle(t.appId, t.pid, rank);
    while (find(h))
        h = h >= 0x7FFFFFFFu ? 1u : h + 1;
    t.handle = h;
}

bool WlrDesktopWindows::pump() {
    if (!display_)
        return false;
    if (wl_display_roundtrip(display_) < 0) {
        disconnect();
        return false;
    }
    for (auto it = toplevels_.begin(); it != toplevels_.end();) {
        if (it->handle == ~0ull) {
            for (Toplevel& o : toplevels_)
                if (o.parent == &*it)
                    o.parent = nullptr;
            zwlr_foreign_toplevel_handle_v1_destroy(it->proxy);
            it = toplevels_.erase(it);
            continue;
        }
        if (it->ready && it->handle == 0)
            settle(*it);
        else if (it->ready && it->ownerOf != it->appId) {
            it->pid = windowOwner(it->appId, roots_);
            it->ownerOf = it->appId;
        }
        ++it;
    }
    return true;
}

template <class F> bool WlrDesktopWindows::waitFor(F ready) {
    return dispatchUntil(display_, Clock::now() + stateWait, ready, [this] { return pump(); });
}

Toplevel* WlrDesktopWindows::find(uint64_t handle) {
    if (handle == 0 || handle == ~0ull)
        return nullptr;
    for (Toplevel& t : toplevels_)
        if (t.handle == handle)
            return &t;
    return nullptr;
}

std::vector<WindowInfo> WlrDesktopWindows::EnumWindows() {
    std::vector<WindowInfo> out;
    SigpipeHold hold;
    if (!ensureConnected() || !pump())
        return out;
    readSway();
    for (const Toplevel& t : toplevels_) {
        if (t.handle == 0 || t.handle == ~0ull)
            continue;
        WindowInfo w;
        w.handle = t.handle;
        w.pid = t.pid;
        w.title = t.title;
        w.wmClass = t.appId;
        const bool hidden = isHidden(t);
        w.visible = !hidden;
        w.iconic = t.minimized && !hidden;
        w.zoomed = t.maximized;
        w.foreground = t.activated;
        // The protocol tells no position, size or kind of window: a window with an owner is
        // told as transient for it, its kind as unknown (so the pop-up blocker never judges it)
        // and the rectangles stay empty, saying their size is unknown.
        w.transientFor = t.parent ? t.parent->handle : 0;
        w.type = WindowType::Unknown;
        w.xWindow = t.xWindow;
        w.nativeWayland = t.native;
        out.push_back(std::move(w));
    }
    // A window brought back by someone else is no longer one this service hid.
    std::erase_if(swayPlaces_, [&](const auto& entry) {
        const Toplevel* t = find(entry.first);
        return !t || !t->inScratchpad;
    });
    std::erase_if(hidden_, [&](uint64_t h) {
        const Toplevel* t = find(h);
        return !t || !isHidden(*t);
    });
    return out;
}

bool WlrDesktopWindows::ShowWindow(uint64_t handle, int cmd) {
    SigpipeHold hold;
    if (!ensureConnected() || !pump())
        return false;
    Toplevel* t = find(handle);
    if (!t)
        return false;
    readSway();
    auto gone = [&] { return find(handle) == nullptr; };
    auto minimizedNow = [&] { return gone() || find(handle)->minimized; };
    switch (cmd) {
    case SW_HIDE:
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED: {
        // No client may unmap another's window here: hiding is minimising, and it counts only
        // once the compositor reports the window minimised. sway minimises nothing; there a
        // hidden window goes to its scratchpad.
        if (cmd == SW_HIDE && sway_ && !t->minimized)
            return t->inScratchpad || swayHide(handle, *t);
        if (!t->minimized)
            zwlr_foreign_toplevel_handle_v1_set_minimized(t->proxy);
        if (!waitFor(minimizedNow) || gone())
            return false;
        if (cmd == SW_HIDE)
            hidden_.insert(handle);
        return true;
    }
    case SW_SHOW:
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_MAXIMIZE: {
        if (t->inScratchpad && !swayShow(handle, *t))
            return false;
        if (cmd == SW_SHOW && !t->minimized) {
            hidden_.erase(handle);
            return true;
        }
        if (t->minimized)
            zwlr_foreign_toplevel_handle_v1_unset_minimized(t->proxy);
        if (cmd == SW_MAXIMIZE)
            zwlr_foreign_toplevel_handle_v1_set_maximized(t->proxy);
        else if (cmd != SW_SHOW && t->maximized)
            zwlr_foreign_toplevel_handle_v1_unset_maximized(t->proxy);
        if (cmd != SW_SHOW && seat_)
            zwlr_foreign_toplevel_handle_v1_activate(t->proxy, seat_);
        const bool shown = waitFor([&] {
            const Toplevel* now = find(handle);
            return !now || (!now->minimized && (cmd != SW_MAXIMIZE || now->maximized));
        });
        hidden_.erase(handle);
        return shown && !gone();
    }
    default:
        return false;
    }
}

void WlrDesktopWindows::readSway() {
    if (!sway_)
        return;
    const std::vector<SwayView> views = sway_->views();
    // Each window's view: of those with its app id and title, the one of its process where several
    // are (the process is found from the app id and may be another copy's); a view that several
    // windows would take is taken by none, so no action lands on a window it was not meant for.
    std::map<const Toplevel*, const SwayView*> viewOf;
    std::map<const SwayView*, int> takers;
    for (const Toplevel& t : toplevels_) {
        std::vector<const SwayView*> named, ofProcess;
        for (const SwayView& v : views)
            if (v.appId == t.appId && v.title == t.title) {
                named.push_back(&v);
                if (t.pid && v.pid == t.pid)
                    ofProcess.push_back(&v);
            }
        const SwayView* found = named.size() == 1 ? named[0] : ofProcess.size() == 1 ? ofProcess[0] : nullptr;
        if (found) {
            viewOf[&t] = found;
            ++takers[found];
        }
    }
    for (Toplevel& t : toplevels_) {
        auto it = viewOf.find(&t);
        const SwayView* found = it != viewOf.end() && takers[it->second] == 1 ? it->second : nullptr;
        t.swayId = found ? found->id : 0;
        t.inScratchpad = found && found->workspace == swayScratchpad;
        t.xWindow = found ? found->xWindow : 0;
        t.native = found && !found->xWindow;
    }
}

bool WlrDesktopWindows::swayHide(uint64_t handle, Toplevel& t) {
    if (!t.swayId)
        return false;
    // Where it was, read again just before it goes.
    std::optional<SwayPlace> place;
    for (const SwayView& v : sway_->views())
        if (v.id == t.swayId)
            place = SwayPlace{v.id, v.workspace, v.floating};
    if (!place || !sway_->run("[con_id=" + std::to_string(t.swayId) + "] move scratchpad"))
        return false;
    swayPlaces_[handle] = *place;
    t.inScratchpad = true;
    hidden_.insert(handle);
    return true;
}

bool WlrDesktopWindows::swayShow(uint64_t handle, Toplevel& t) {
    // A window put there by someone else comes back tiled on the workspace in view.
    SwayPlace place{t.swayId, "", false};
    if (auto known = swayPlaces_.find(handle);
        known != swayPlaces_.end() && known->second.container == t.swayId)
        place = known->second;
    std::string commands = "[con_id=" + std::to_string(place.container) + "] scratchpad show";
    if (!place.floating)
        commands += ", floating disable";
    if (!place.workspace.empty())
        commands += ", move container to workspace " + swayQuoted(place.workspace);
    if (!sway_->run(commands))
        return false;
    swayPlaces_.erase(handle);
    hidden_.erase(handle);
    t.inScratchpad = false;
    return true;
}

bool WlrDesktopWindows::PostClose(uint64_t handle) {
    SigpipeHold hold;
    if (!ensureConnected() || !pump())
        return false;
    Toplevel* t = find(handle);
    if (!t)
        return false;
    zwlr_foreign_toplevel_handle_v1_close(t->proxy);
    return wl_display_flush(display_) >= 0 && pump();
}

bool WlrDesktopWindows::PostCloseRequest(uint64_t) {
    // The compositor passes a close on to the window's program, but may cut off an X program
    // that takes no such request, and this protocol cannot tell which windows those are.
    return false;
}

} // namespace

std::unique_ptr<DesktopWindows> makeWlrDesktopWindows(const char* display) {
    auto service = std::make_unique<WlrDesktopWindows>(display);
    if (!service->connect())
        return nullptr;
    return service;
}
