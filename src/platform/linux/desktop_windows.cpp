#include "platform/linux/desktop_windows.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <optional>
#include <pthread.h>
#include <set>
#include <string_view>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <xcb/res.h>
#include <xcb/xcb.h>

#include "platform/linux/linux_services.h"
#include "platform/linux/sigpipe_hold.h"
#include "platform/linux/xcb_link.h"

bool chooseIcon(const uint32_t* data, size_t count, IconImage& out) {
    // No real icon comes near this; a larger side means the data is garbage.
    constexpr uint32_t maxSide = 4096;
    const uint32_t* best = nullptr;
    uint32_t bestW = 0, bestH = 0;
    size_t at = 0;
    while (data && count - at >= 2) {
        const uint32_t w = data[at], h = data[at + 1];
        if (w == 0 || h == 0 || w > maxSide || h > maxSide)
            break;
        const uint64_t n = uint64_t(w) * h;
        if (n > count - at - 2)
            break;
        const bool big = w >= 16 && h >= 16;
        const bool bestBig = bestW >= 16 && bestH >= 16;
        const uint64_t bestN = uint64_t(bestW) * bestH;
        if (!best || (big && (!bestBig || n < bestN)) || (!big && !bestBig && n > bestN)) {
            best = data + at + 2;
            bestW = w;
            bestH = h;
        }
        at += 2 + n;
    }
    if (!best)
        return false;
    out.width = int(bestW);
    out.height = int(bestH);
    out.pixels.assign(best, best + uint64_t(bestW) * bestH);
    return true;
}

// What X-Resource is asked about one client: the request's own element type, taken from it.
template <class F> struct LastParameter;
template <class R, class A, class B, class C> struct LastParameter<R (*)(A, B, C)> {
    using type = std::remove_const_t<std::remove_pointer_t<C>>;
};
using ClientIdQuery = LastParameter<decltype(&xcb_res_query_client_ids)>::type;

namespace {

xcb_get_property_cookie_t askProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t prop, xcb_atom_t type,
                                      uint32_t longs) {
    return xcb_get_property(c, 0, w, prop, type, 0, longs);
}

XReply<xcb_get_property_reply_t> takeProperty(xcb_connection_t* c, xcb_get_property_cookie_t ck) {
    return take(c, xcb_get_property_reply, ck);
}

// The values of a 32-bit property; none when it is missing or of another format.
std::pair<const uint32_t*, size_t> longsOf(const xcb_get_property_reply_t* r) {
    if (!r || r->format != 32)
        return {nullptr, 0};
    return {static_cast<const uint32_t*>(xcb_get_property_value(r)),
            size_t(xcb_get_property_value_length(r)) / 4};
}

std::string_view bytesOf(const xcb_get_property_reply_t* r) {
    if (!r || r->format != 8)
        return {};
    return {static_cast<const char*>(xcb_get_property_value(r)), size_t(xcb_get_property_value_length(r))};
}

std::string latin1ToUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (unsigned char ch : s) {
        if (ch < 0x80) {
            out += char(ch);
        } else {
            out += char(0xC0 | (ch >> 6));
            out += char(0x80 | (ch & 0x3F));
        }
    }
    return out;
}

std::string_view trimNuls(std::string_view s) {
    while (!s.empty() && s.back() == '\0')
        s.remove_suffix(1);
    return s;
}

// Read limits in 32-bit units: titles are read whole however long a program makes them; the
// small properties need only their first values.
constexpr uint32_t titleLongs = 1u << 20;
constexpr uint32_t classLongs = 4096;
constexpr uint32_t iconLongs = 1u << 22;
constexpr uint32_t listLongs = 1u << 20;
constexpr uint32_t stateLongs = 64;
constexpr uint32_t typeLongs = 16;
constexpr uint32_t roleLongs = 64;
constexpr uint32_t iconicState = 3; // WM_STATE's IconicState
// Who asks the window manager: a pager or task list, which it obeys more readily than a program.
constexpr uint32_t sourcePager = 2;

enum AtomId {
    NetClientList,
    NetActiveWindow,
    NetWmPid,
    NetWmName,
    Utf8String,
    WmState,
    NetWmState,
    NetWmStateHidden,
    NetWmStateMaxVert,
    NetWmStateMaxHorz,
    NetFrameExtents,
    NetWmIcon,
    WmProtocols,
    WmDeleteWindow,
    WmChangeState,
    NetCloseWindow,
    NetWmStateModal,
    WmWindowRole,
    NetWmWindowType,
    // The window types, Normal and Dialog first; the rest are told apart from none of them.
    TypeNormal,
    TypeDialog,
    TypeDesktop,
    TypeDock,
    TypeToolbar,
    TypeMenu,
    TypeUtility,
    TypeSplash,
    TypeDropdownMenu,
    TypePopupMenu,
    TypeTooltip,
    TypeNotification,
    TypeCombo,
    TypeDnd,
    AtomCount
};
const char* const atomNames[AtomCount] = {"_NET_CLIENT_LIST",
                                          "_NET_ACTIVE_WINDOW",
                                          "_NET_WM_PID",
                                          "_NET_WM_NAME",
                                          "UTF8_STRING",
                                          "WM_STATE",
                                          "_NET_WM_STATE",
                                          "_NET_WM_STATE_HIDDEN",
                                          "_NET_WM_STATE_MAXIMIZED_VERT",
                                          "_NET_WM_STATE_MAXIMIZED_HORZ",
                                          "_NET_FRAME_EXTENTS",
                                          "_NET_WM_ICON",
                                          "WM_PROTOCOLS",
                                          "WM_DELETE_WINDOW",
                                          "WM_CHANGE_STATE",
                                          "_NET_CLOSE_WINDOW",
                                          "_NET_WM_STATE_MODAL",
                                          "WM_WINDOW_ROLE",
                                          "_NET_WM_WINDOW_TYPE",
                                          "_NET_WM_WINDOW_TYPE_NORMAL",
                                          "_NET_WM_WINDOW_TYPE_DIALOG",
                                          "_NET_WM_WINDOW_TYPE_DESKTOP",
                                          "_NET_WM_WINDOW_TYPE_DOCK",
                                          "_NET_WM_WINDOW_TYPE_TOOLBAR",
                                          "_NET_WM_WINDOW_TYPE_MENU",
                                          "_NET_WM_WINDOW_TYPE_UTILITY",
                                          "_NET_WM_WINDOW_TYPE_SPLASH",
                                          "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
                                          "_NET_WM_WINDOW_TYPE_POPUP_MENU",
                                          "_NET_WM_WINDOW_TYPE_TOOLTIP",
                                          "_NET_WM_WINDOW_TYPE_NOTIFICATION",
                                          "_NET_WM_WINDOW_TYPE_COMBO",
                                          "_NET_WM_WINDOW_TYPE_DND"};

// The replies one window's reading waits for; all requests of all windows go out before the
// first reply is awaited, so an enumeration costs about one round trip.
struct WindowAsk {
    xcb_get_window_attributes_cookie_t attributes;
    xcb_get_geometry_cookie_t geometry;
    xcb_translate_coordinates_cookie_t origin;
    xcb_get_property_cookie_t pid, netName, name, wmClass, wmState, netState, extents, type, transientFor,
        role, sizeHints;
};

class XcbDesktopWindows : public DesktopWindows {
public:
    XcbDesktopWindows(const char* display, bool xProgramsOnly)
        : link_(display), xProgramsOnly_(xProgramsOnly) {}
    ~XcbDesktopWindows() override { disconnect(); }

    std::vector<WindowInfo> EnumWindows() override;
    bool GetSmallIcon(uint64_t handle, IconImage& out) override;
    bool ShowWindow(uint64_t handle, int cmd) override;
    bool PostClose(uint64_t handle) override;
    bool PostCloseRequest(uint64_t handle) override;
    bool seesAllWindows() override { return !xProgramsOnly_; }

private:
    // Sends WM_DELETE_WINDOW to the program of window w when the window takes it.
    bool askProgramToClose(xcb_window_t w);
    // The first of the types the window names that the program knows.
    WindowType typeOf(const xcb_get_property_reply_t* r) const;
    bool ensureConnected();
    bool connect();
    void disconnect();
    // Takes the events that came: those about a known window make its reading out of date (the
    // rest, MappingNotify for one, goes to every client and would pile up unread).
    void takeEvents();
    // Whether a change of this property makes a window's reading out of date.
    bool readProperty(xcb_atom_t atom) const;
    // After talking to the server: false, and the connection let go, when it broke meanwhile.
    bool stillConnected();
    // ok: the window exists; mapState: as its attributes tell.
    WindowInfo readWindow(xcb_window_t w, const WindowAsk& ask, bool& ok, uint8_t& mapState);
    // The attributes of a window an action is about; none when it is gone, is no window of
    // this display's or there is no display.
    XReply<xcb_get_window_attributes_reply_t> target(uint64_t handle);
    // A message about window w to the window manager, as EWMH and ICCCM have clients ask.
    void tellManager(xcb_window_t w, xcb_atom_t type, std::initializer_list<uint32_t> data);
    void sendToRoot(const void* event, size_t size);
    // Whether the window manager lists window w.
    bool managed(xcb_window_t w);
    // Maps w again should the window manager not have shown it within a moment.
    void awaitShown(xcb_window_t w);
    // Unmaps w as ICCCM withdraws a window: the unmap, then a synthetic UnmapNotify.
    void withdraw(xcb_window_t w);
    // Withdraws w again should the window manager have mapped it back (it can, when our unmap
    // meets its own unmap and map of the client while it takes the window).
    void awaitHidden(xcb_window_t w);
    // Whether an EWMH window manager runs (it keeps the client list on the root).
    bool hasManager();
    // Has the server tell this connection of every later change of window w, then sends the
    // requests that read it; their answers are taken by readWindow.
    WindowAsk askWindow(xcb_window_t w);
    // Waits a little (at most about 300 ms) until the window manager has caught up with a map or
    // a withdrawal of w that it has not yet handled: a request meeting its pending work would be
    // lost (a map taken for the window it is letting go of, an unmap undone by its own map).
    void awaitManager(xcb_window_t w, bool listed);
    // Sends what was queued; false, and the connection let go, when it broke meanwhile.
    bool finish();

    XcbLink link_;
    bool xProgramsOnly_; // the X display of a Wayland desktop
    xcb_atom_t atoms_[AtomCount] = {};
    bool resPids_ = false; // the server tells a client's pid (X-Resource 1.2)
    // Windows this service hid. Withdrawn, they leave the window manager's list, yet the user
    // must still find them to show them again; each is dropped once gone or mapped again.
    std::set<xcb_window_t> hidden_;
    // Each window as last read. The server tells of every change to what was read (its
    // properties, its geometry, its mapping and its frame's), so a window is read again only
    // once it changed, and the list once the root's properties did: at rest an enumeration
    // takes the events that came and asks the server nothing.
    struct KnownWindow {
        WindowInfo info;
        uint8_t mapState = XCB_MAP_STATE_UNMAPPED;
    };
    std::unordered_map<xcb_window_t, KnownWindow> known_;
    std::set<xcb_window_t> stale_;     // known windows that changed since they were read
    bool allStale_ = true;             // something changed that may concern any window
    std::vector<xcb_window_t> listed_; // the window manager's list as last read
    xcb_window_t active_ = XCB_WINDOW_NONE;
    bool listStale_ = true; // the list or the active window changed since
};

bool XcbDesktopWindows::ensureConnected() {
    if (link_.up())
        return true;
    disconnect();
    return link_.tryDue() && connect();
}

bool XcbDesktopWindows::connect() {
    if (!link_.open())
        return false;

    xcb_prefetch_extension_data(link_.c, &xcb_res_id);
    // Frames moved, mapped or unmapped (a minimised window, another virtual desktop) are the
    // root's children; their clients' own events do not tell of it.
    // The root's properties tell of the window manager's list and the active window.
    const uint32_t rootEvents = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(link_.c, link_.root, XCB_CW_EVENT_MASK, &rootEvents);
    listStale_ = true;
    known_.clear();
    stale_.clear();
    allStale_ = true;
    xcb_intern_atom_cookie_t asks[AtomCount];
    for (int i = 0; i < AtomCount; ++i)
        asks[i] = xcb_intern_atom(link_.c, 0, uint16_t(std::strlen(atomNames[i])), atomNames[i]);
    for (int i = 0; i < AtomCount; ++i) {
        auto r = take(link_.c, xcb_intern_atom_reply, asks[i]);
        atoms_[i] = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    resPids_ = false;
    const xcb_query_extension_reply_t* res = xcb_get_extension_data(link_.c, &xcb_res_id);
    if (res && res->present) {
        auto v = take(link_.c, xcb_res_query_version_reply, xcb_res_query_version(link_.c, 1, 2));
        resPids_ = v && (v->server_major > 1 || (v->server_major == 1 && v->server_minor >= 2));
    }
    return stillConnected();
}

void XcbDesktopWindows::disconnect() {
    link_.close();
}

bool XcbDesktopWindows::readProperty(xcb_atom_t atom) const {
    for (xcb_atom_t a :
         {atoms_[NetWmPid], atoms_[NetWmName], xcb_atom_t(XCB_ATOM_WM_NAME), xcb_atom_t(XCB_ATOM_WM_CLASS),
          atoms_[WmState], atoms_[NetWmState], atoms_[NetFrameExtents], atoms_[NetWmWindowType],
          xcb_atom_t(XCB_ATOM_WM_TRANSIENT_FOR), atoms_[WmWindowRole], xcb_atom_t(XCB_ATOM_WM_NORMAL_HINTS)})
        if (a == atom && a != XCB_ATOM_NONE)
            return true;
    return false;
}

void XcbDesktopWindows::takeEvents() {
    // About window w, told to the window itself (event == w) or to its parent, the root.
    auto changed = [&](xcb_window_t event, xcb_window_t w) {
        if (known_.count(w))
            stale_.insert(w);
        else if (event == link_.root)
            allStale_ = true; // a frame, or a window not read (yet)
    };
    while (xcb_generic_event_t* e = xcb_poll_for_event(link_.c)) {
        switch (e->response_type & 0x7F) {
        case XCB_PROPERTY_NOTIFY: {
            auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
            if (p->window == link_.root)
                listStale_ =
                    listStale_ || p->atom == atoms_[NetClientList] || p->atom == atoms_[NetActiveWindow];
            else if (readProperty(p->atom) && known_.count(p->window))
                stale_.insert(p->window);
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            auto* c = reinterpret_cast<xcb_configure_notify_event_t*>(e);
            changed(c->event, c->window);
            break;
        }
        case XCB_MAP_NOTIFY: {
            auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
            changed(m->event, m->window);
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            auto* u = reinterpret_cast<xcb_unmap_notify_event_t*>(e);
            changed(u->event, u->window);
            break;
        }
        case XCB_REPARENT_NOTIFY: {
            auto* r = reinterpret_cast<xcb_reparent_notify_event_t*>(e);
            changed(r->event, r->window);
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            auto* d = reinterpret_cast<xcb_destroy_notify_event_t*>(e);
            changed(d->event, d->window);
            break;
        }
        case XCB_GRAVITY_NOTIFY: {
            auto* g = reinterpret_cast<xcb_gravity_notify_event_t*>(e);
            changed(g->event, g->window);
            break;
        }
        case XCB_CIRCULATE_NOTIFY: {
            auto* c = reinterpret_cast<xcb_circulate_notify_event_t*>(e);
            changed(c->event, c->window);
            break;
        }
        default:
            break;
        }
        std::free(e);
    }
}

bool XcbDesktopWindows::stillConnected() {
    if (link_.up())
        return true;
    disconnect();
    return false;
}

WindowInfo XcbDesktopWindows::readWindow(xcb_window_t w, const WindowAsk& ask, bool& ok, uint8_t& mapState) {
    // Every reply is taken even when an early one shows the window gone, so none is left queued.
    auto attributes = take(link_.c, xcb_get_window_attributes_reply, ask.attributes);
    auto geometry = take(link_.c, xcb_get_geometry_reply, ask.geometry);
    auto origin = take(link_.c, xcb_translate_coordinates_reply, ask.origin);
    auto pid = takeProperty(link_.c, ask.pid);
    auto netName = takeProperty(link_.c, ask.netName);
    auto name = takeProperty(link_.c, ask.name);
    auto wmClass = takeProperty(link_.c, ask.wmClass);
    auto wmState = takeProperty(link_.c, ask.wmState);
    auto netState = takeProperty(link_.c, ask.netState);
    auto extents = takeProperty(link_.c, ask.extents);
    auto type = takeProperty(link_.c, ask.type);
    auto transientFor = takeProperty(link_.c, ask.transientFor);
    auto role = takeProperty(link_.c, ask.role);
    auto sizeHints = takeProperty(link_.c, ask.sizeHints);

    WindowInfo info;
    ok = attributes && geometry && origin;
    if (!ok)
        return info;
    info.handle = w;
    mapState = attributes->map_state;

    if (auto [v, n] = longsOf(pid.get()); n >= 1 && v[0] <= uint32_t(INT32_MAX))
        info.pid = int32_t(v[0]);

    if (auto title = trimNuls(bytesOf(netName.get())); !title.empty())
        info.title = std::string(title);
    else if (name && name->type == atoms_[Utf8String])
        info.title = std::string(trimNuls(bytesOf(name.get())));
    else // STRING is Latin-1; COMPOUND_TEXT keeps at least its ASCII right this way
        info.title = latin1ToUtf8(trimNuls(bytesOf(name.get())));

    // WM_CLASS holds the instance name, then the class name, each ended by a NUL.
    std::string_view cls = bytesOf(wmClass.get());
    if (const size_t nul = cls.find('\0'); nul != std::string_view::npos) {
        info.wmInstance = std::string(cls.substr(0, nul));
        cls.remove_prefix(nul + 1);
        info.wmClass = std::string(cls.substr(0, cls.find('\0')));
    }

    if (auto [v, n] = longsOf(wmState.get()); n >= 1 && v[0] == iconicState)
        info.iconic = true;
    bool maxVert = false, maxHorz = false;
    auto [states, stateCount] = longsOf(netState.get());
    for (size_t i = 0; i < stateCount; ++i) {
        info.iconic |= states[i] == atoms_[NetWmStateHidden];
        maxVert |= states[i] == atoms_[NetWmStateMaxVert];
        maxHorz |= states[i] == atoms_[NetWmStateMaxHorz];
        info.modal |= states[i] == atoms_[NetWmStateModal];
    }
    info.type = typeOf(type.get());
    if (auto [v, n] = longsOf(transientFor.get()); n >= 1)
        info.transientFor = v[0];
    info.role = std::string(trimNuls(bytesOf(role.get())));
    // WM_NORMAL_HINTS: flags, four obsolete fields, then the minimum width when the flags name it.
    constexpr uint32_t programMinSize = 1u << 4;
    if (auto [v, n] = longsOf(sizeHints.get()); n >= 6 && (v[0] & programMinSize) && v[5] <= 0x7FFF)
        info.minWidth = int32_t(v[5]);
    info.zoomed = maxVert && maxHorz;
    // A minimised window is unmapped by the window manager yet still one the user has open.
    info.visible = attributes->map_state == XCB_MAP_STATE_VIEWABLE || info.iconic;

    const int32_t x = origin->dst_x, y = origin->dst_y;
    info.client = {x, y, x + geometry->width, y + geometry->height};
    info.window = info.client;
    if (auto [v, n] = longsOf(extents.get()); n >= 4) {
        // X coordinates are 16-bit; anything larger is not a real frame.
        auto side = [](uint32_t e) { return int32_t(e > 0x7FFF ? 0 : e); };
        info.window.left -= side(v[0]);
        info.window.right += side(v[1]);
        info.window.top -= side(v[2]);
        info.window.bottom += side(v[3]);
    }
    return info;
}

WindowAsk XcbDesktopWindows::askWindow(xcb_window_t w) {
    // Asked before the reading, so that no change made after it goes untold.
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(link_.c, w, XCB_CW_EVENT_MASK, &events);
    WindowAsk a;
    a.attributes = xcb_get_window_attributes(link_.c, w);
    a.geometry = xcb_get_geometry(link_.c, w);
    a.origin = xcb_translate_coordinates(link_.c, w, link_.root, 0, 0);
    a.pid = askProperty(link_.c, w, atoms_[NetWmPid], XCB_ATOM_CARDINAL, 1);
    a.netName = askProperty(link_.c, w, atoms_[NetWmName], atoms_[Utf8String], titleLongs);
    a.name = askProperty(link_.c, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, titleLongs);
    a.wmClass = askProperty(link_.c, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, classLongs);
    a.wmState = askProperty(link_.c, w, atoms_[WmState], atoms_[WmState], 2);
    a.netState = askProperty(link_.c, w, atoms_[NetWmState], XCB_ATOM_ATOM, stateLongs);
    a.extents = askProperty(link_.c, w, atoms_[NetFrameExtents], XCB_ATOM_CARDINAL, 4);
    a.type = askProperty(link_.c, w, atoms_[NetWmWindowType], XCB_ATOM_ATOM, typeLongs);
    a.transientFor = askProperty(link_.c, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 1);
    a.role = askProperty(link_.c, w, atoms_[WmWindowRole], XCB_GET_PROPERTY_TYPE_ANY, roleLongs);
    a.sizeHints = askProperty(link_.c, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 6);
    return a;
}

std::vector<WindowInfo> XcbDesktopWindows::EnumWindows() {
    std::vector<WindowInfo> out;
    SigpipeHold hold;
    if (!ensureConnected())
        return out;

    // The server writes out the events of a change before the replies of requests it carried out
    // later, for this client and any other: a change another program has seen made is told here.
    takeEvents();
    if (listStale_) {
        // Any change from here on is told by an event that comes after these answers.
        listStale_ = false;
        auto listAsk = askProperty(link_.c, link_.root, atoms_[NetClientList], XCB_ATOM_WINDOW, listLongs);
        auto activeAsk = askProperty(link_.c, link_.root, atoms_[NetActiveWindow], XCB_ATOM_WINDOW, 1);
        auto list = takeProperty(link_.c, listAsk);
        auto activeReply = takeProperty(link_.c, activeAsk);
        auto [listed, listedCount] = longsOf(list.get());
        auto [activeIds, activeCount] = longsOf(activeReply.get());
        listed_.assign(listed, listed + listedCount);
        active_ = activeCount ? activeIds[0] : xcb_window_t(XCB_WINDOW_NONE);
        if (!stillConnected())
            return out;
        takeEvents();
    }
    const xcb_window_t active = active_;

    // The windows this service hid follow the window manager's list, unless it still names them.
    std::vector<xcb_window_t> ids = listed_;
    for (xcb_window_t w : hidden_)
        if (std::find(ids.begin(), ids.end(), w) == ids.end())
            ids.push_back(w);

    // New windows, windows that changed and windows that could not be read last time are read
    // now, all requests sent before the first answer is awaited.
    std::vector<std::pair<xcb_window_t, WindowAsk>> asks;
    for (xcb_window_t w : ids)
        if (allStale_ || stale_.count(w) || !known_.count(w))
            asks.emplace_back(w, askWindow(w));
    // Any change from here on is told by an event that comes after these answers.
    stale_.clear();
    allStale_ = false;
    std::vector<xcb_window_t> unnamed; // read now, naming no pid
    for (auto& [w, ask] : asks) {
        bool ok = false;
        KnownWindow k;
        k.info = readWindow(w, ask, ok, k.mapState);
        if (!ok) {
            known_.erase(w);
            continue;
        }
        if (k.info.pid == 0)
            unnamed.push_back(w);
        known_[w] = std::move(k);
    }
    // Windows no longer listed are forgotten; should one come back, it is read anew.
    if (known_.size() > ids.size() || !asks.empty()) {
        std::set<xcb_window_t> listedNow(ids.begin(), ids.end());
        for (auto it = known_.begin(); it != known_.end();)
            it = listedNow.count(it->first) ? std::next(it) : known_.erase(it);
    }

    // Programs of older toolkits (xmessage, say) name no pid; the server knows the one of the
    // connection that made the window, when that connection is local.
    if (resPids_) {
        std::vector<std::pair<xcb_window_t, xcb_res_query_client_ids_cookie_t>> pidAsks;
        for (xcb_window_t w : unnamed) {
            const ClientIdQuery query{w, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
            pidAsks.push_back({w, xcb_res_query_client_ids(link_.c, 1, &query)});
        }
        for (auto& [w, ask] : pidAsks) {
            auto r = take(link_.c, xcb_res_query_client_ids_reply, ask);
            auto k = known_.find(w);
            if (!r || k == known_.end())
                continue;
            for (auto it = xcb_res_query_client_ids_ids_iterator(r.get()); it.rem;
                 xcb_res_client_id_value_next(&it)) {
                const auto& [asked, length] = *it.data;
                if (!(asked.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) ||
                    xcb_res_client_id_value_value_length(it.data) < 1)
                    continue;
                const uint32_t pid = *xcb_res_client_id_value_value(it.data);
                if (pid <= uint32_t(INT32_MAX))
                    k->second.info.pid = int32_t(pid);
                break;
            }
        }
    }

    out.reserve(ids.size());
    for (xcb_window_t w : ids) {
        auto k = known_.find(w);
        bool hiddenHere = false;
        if (auto h = hidden_.find(w); h != hidden_.end()) {
            // Gone, or mapped again (by its program, say): no longer one this service hides.
            hiddenHere = k != known_.end() && k->second.mapState == XCB_MAP_STATE_UNMAPPED;
            if (!hiddenHere)
                hidden_.erase(h);
        }
        if (k == known_.end())
            continue;
        WindowInfo info = k->second.info;
        info.foreground = w == active;
        if (hiddenHere) {
            info.visible = false;
            info.iconic = false;
        }
        out.push_back(std::move(info));
    }

    takeEvents();
    if (!stillConnected())
        out.clear();
    return out;
}

bool XcbDesktopWindows::GetSmallIcon(uint64_t handle, IconImage& out) {
    if (handle == 0 || handle > UINT32_MAX)
        return false;
    SigpipeHold hold;
    if (!ensureConnected())
        return false;
    auto icon = takeProperty(
        link_.c, askProperty(link_.c, xcb_window_t(handle), atoms_[NetWmIcon], XCB_ATOM_CARDINAL, iconLongs));
    takeEvents();
    if (!stillConnected())
        return false;
    auto [data, count] = longsOf(icon.get());
    return chooseIcon(data, count, out);
}

XReply<xcb_get_window_attributes_reply_t> XcbDesktopWindows::target(uint64_t handle) {
    if (handle == 0 || handle > UINT32_MAX || !ensureConnected() || handle == link_.root)
        return nullptr;
    return take(link_.c, xcb_get_window_attributes_reply,
                xcb_get_window_attributes(link_.c, xcb_window_t(handle)));
}

bool XcbDesktopWindows::managed(xcb_window_t w) {
    auto list = takeProperty(
        link_.c, askProperty(link_.c, link_.root, atoms_[NetClientList], XCB_ATOM_WINDOW, listLongs));
    auto [ids, count] = longsOf(list.get());
    return std::find(ids, ids + count, w) != ids + count;
}

void XcbDesktopWindows::awaitShown(xcb_window_t w) {
    // A window manager still busy letting go of the window can swallow the map: ask again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        xcb_flush(link_.c);
        for (int i = 0; i < 15; ++i) {
            auto a = take(link_.c, xcb_get_window_attributes_reply, xcb_get_window_attributes(link_.c, w));
            if (!a || a->map_state == XCB_MAP_STATE_VIEWABLE)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        xcb_map_window(link_.c, w);
    }
}

void XcbDesktopWindows::withdraw(xcb_window_t w) {
    // The synthetic UnmapNotify is for the window manager, which may not see the real one of a
    // window it has not reparented.
    xcb_unmap_window(link_.c, w);
    xcb_unmap_notify_event_t e{};
    e.response_type = XCB_UNMAP_NOTIFY;
    e.event = link_.root;
    e.window = w;
    sendToRoot(&e, sizeof e);
}

void XcbDesktopWindows::awaitHidden(xcb_window_t w) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        xcb_flush(link_.c);
        bool mappedBack = false;
        for (int i = 0; i < 30; ++i) {
            auto a = take(link_.c, xcb_get_window_attributes_reply, xcb_get_window_attributes(link_.c, w));
            if (!a)
                return;
            if (a->map_state == XCB_MAP_STATE_VIEWABLE) {
                mappedBack = true;
                break;
            }
            // Unmapped and let go of by the window manager: the hide holds.
            if (!managed(w))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!mappedBack)
            return;
        // Let the window manager finish taking it before withdrawing it again.
        awaitManager(w, true);
        withdraw(w);
    }
}

bool XcbDesktopWindows::hasManager() {
    auto list =
        takeProperty(link_.c, askProperty(link_.c, link_.root, atoms_[NetClientList], XCB_ATOM_WINDOW, 0));
    return list && list->type != XCB_ATOM_NONE;
}

void XcbDesktopWindows::awaitManager(xcb_window_t w, bool listed) {
    for (int i = 0; i < 30 && managed(w) != listed; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void XcbDesktopWindows::sendToRoot(const void* event, size_t size) {
    // The server takes every sent event as 32 bytes; the smaller ones are padded out.
    char bytes[32] = {};
    std::memcpy(bytes, event, std::min(size, sizeof bytes));
    xcb_send_event(link_.c, 0, link_.root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, bytes);
}

void XcbDesktopWindows::tellManager(xcb_window_t w, xcb_atom_t type, std::initializer_list<uint32_t> data) {
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = w;
    e.type = type;
    size_t i = 0;
    for (uint32_t v : data)
        e.data.data32[i++] = v;
    sendToRoot(&e, sizeof e);
}

bool XcbDesktopWindows::finish() {
    xcb_flush(link_.c);
    takeEvents();
    return stillConnected();
}

bool XcbDesktopWindows::ShowWindow(uint64_t handle, int cmd) {
    SigpipeHold hold;
    auto attributes = target(handle);
    if (!attributes)
        return false;
    const xcb_window_t w = xcb_window_t(handle);
    // Read again at the next enumeration, whatever the window manager makes of the command.
    if (known_.count(w))
        stale_.insert(w);
    // Unmapped by its program or by this service, not minimised (the window manager keeps a
    // minimised window's client mapped inside its hidden frame).
    const bool withdrawn = attributes->map_state == XCB_MAP_STATE_UNMAPPED;
    const uint32_t remove = 0, add = 1;
    // A window just withdrawn is shown once the window manager has let go of it.
    if (cmd != SW_HIDE && withdrawn && hasManager())
        awaitManager(w, false);
    switch (cmd) {
    case SW_HIDE: {
        // A window just mapped is hidden once the window manager has taken it.
        if (attributes->map_state == XCB_MAP_STATE_VIEWABLE && hasManager())
            awaitManager(w, true);
        withdraw(w);
        if (hasManager())
            awaitHidden(w);
        hidden_.insert(w);
        return finish();
    }
    case SW_SHOW:
        xcb_map_window(link_.c, w);
        if (withdrawn && hasManager())
            awaitShown(w);
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        // The window manager minimises only a window it manages.
        if (withdrawn)
            xcb_map_window(link_.c, w);
        tellManager(w, atoms_[WmChangeState], {iconicState});
        break;
    case SW_MAXIMIZE:
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        // Mapping also brings a minimised window back (ICCCM); activating does so where the
        // window manager keeps the client mapped.
        xcb_map_window(link_.c, w);
        tellManager(w, atoms_[NetWmState],
                    {cmd == SW_MAXIMIZE ? add : remove, atoms_[NetWmStateMaxVert], atoms_[NetWmStateMaxHorz],
                     sourcePager});
        tellManager(w, atoms_[NetActiveWindow], {sourcePager, XCB_CURRENT_TIME, 0});
        break;
    default:
        return false;
    }
    hidden_.erase(w);
    return finish();
}

WindowType XcbDesktopWindows::typeOf(const xcb_get_property_reply_t* r) const {
    auto [types, count] = longsOf(r);
    if (count == 0)
        return WindowType::Normal;
    for (size_t i = 0; i < count; ++i) {
        if (types[i] == XCB_ATOM_NONE)
            continue;
        if (types[i] == atoms_[TypeNormal])
            return WindowType::Normal;
        if (types[i] == atoms_[TypeDialog])
            return WindowType::Dialog;
        if (std::find(atoms_ + TypeDesktop, atoms_ + AtomCount, types[i]) != atoms_ + AtomCount)
            return WindowType::Other;
    }
    return WindowType::Other;
}

bool XcbDesktopWindows::askProgramToClose(xcb_window_t w) {
    auto protocols =
        takeProperty(link_.c, askProperty(link_.c, w, atoms_[WmProtocols], XCB_ATOM_ATOM, stateLongs));
    auto [list, count] = longsOf(protocols.get());
    if (std::find(list, list + count, atoms_[WmDeleteWindow]) == list + count)
        return false;
    // To the program itself: an empty event mask sends it to the window's creator.
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = w;
    e.type = atoms_[WmProtocols];
    e.data.data32[0] = atoms_[WmDeleteWindow];
    e.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(link_.c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
    return true;
}

bool XcbDesktopWindows::PostClose(uint64_t handle) {
    SigpipeHold hold;
    if (!target(handle))
        return false;
    const xcb_window_t w = xcb_window_t(handle);
    // The window manager closes the rest its own way, if need be by cutting the program off.
    if (!askProgramToClose(w))
        tellManager(w, atoms_[NetCloseWindow], {XCB_CURRENT_TIME, sourcePager});
    return finish();
}

bool XcbDesktopWindows::PostCloseRequest(uint64_t handle) {
    SigpipeHold hold;
    if (!target(handle))
        return false;
    const bool asked = askProgramToClose(xcb_window_t(handle));
    return finish() && asked;
}

} // namespace

std::unique_ptr<DesktopWindows> makeLinuxDesktopWindows(const char* display, bool xProgramsOnly) {
    return std::make_unique<XcbDesktopWindows>(display, xProgramsOnly);
}
