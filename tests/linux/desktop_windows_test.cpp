/*
 * Checks icon choice and the Linux desktop-window service, mostly against a live X server with a
 * window manager running. One X connection, held by the fixture, plays the programs: it creates
 * windows, writes their properties and sends requests, and then the service is asked what it sees
 * or told to act. Requests made on that connection may still sit in its buffer, so a test syncs
 * before it has the service look. What the window manager does comes later still and has to be
 * polled for. Tests that overwrite the root window's client list put the real one back, because
 * teardown waits for the test's windows to leave that list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

#include "platform/linux/desktop_windows.h"
#include "platform/linux/linux_services.h"
#include "support/scoped_env.h"
#include "support/wait_for.h"

namespace {

// Width, height, then the pixels given (each pixel holds its image's width, so a test can tell
// which image came back), or fewer to make the image truncated.
void addImage(std::vector<uint32_t>& data, uint32_t w, uint32_t h, int64_t pixels = -1) {
    data.push_back(w);
    data.push_back(h);
    // A negative count means a whole image. The product is taken in 64 bits, as a side may be as
    // large as 32 bits allow: 65536 x 65536 would wrap to 0 in uint32_t.
    data.insert(data.end(), size_t(pixels < 0 ? uint64_t(w) * h : uint64_t(pixels)), w);
}

// The table pins down the choice: of the images with both sides at least 16, the smallest wins,
// and if there is none, the largest of the small ones. A malformed entry ends the scan but keeps
// what was found before it: after a whole 24x24 comes a 16x0 header, and the perfect 16x16 behind
// it is not reached, so 24x24 is the answer.
TEST(ChooseIcon, PicksTheImageNearestSixteen) {
    struct Image {
        uint32_t w, h;
        // Pixels actually stored after the header, -1 for all of them. A smaller number makes a
        // truncated image.
        int64_t pixels;
    };
    struct Case {
        const char* what;
        std::vector<Image> images;
        int w, h; // 0: none
    } cases[] = {
        {"nothing", {}, 0, 0},
        {"large first", {{32, 32, -1}, {16, 16, -1}}, 16, 16},
        {"small first", {{16, 16, -1}, {32, 32, -1}}, 16, 16},
        {"smallest of those big enough", {{48, 48, -1}, {24, 24, -1}, {32, 32, -1}}, 24, 24},
        {"one side short is not big enough", {{20, 10, -1}, {64, 64, -1}}, 64, 64},
        {"all small: the largest", {{8, 8, -1}, {12, 12, -1}, {10, 10, -1}}, 12, 12},
        {"small then big", {{8, 8, -1}, {32, 32, -1}}, 32, 32},
        {"truncated after a whole one", {{16, 16, -1}, {32, 32, 100}}, 16, 16},
        {"truncated alone", {{32, 32, 1000}}, 0, 0},
        {"zero width", {{0, 16, 0}}, 0, 0},
        {"zero height after a whole one", {{24, 24, -1}, {16, 0, 0}, {16, 16, -1}}, 24, 24},
        {"header only", {{16, 16, 0}}, 0, 0},
        {"side product wraps 32 bits", {{65536, 65536, 4}}, 0, 0},
        {"absurd side with few pixels", {{0xFFFFFFFF, 1, 4}}, 0, 0},
        {"absurd side with its pixels", {{5000, 1, -1}}, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> data;
        for (const Image& i : c.images)
            addImage(data, i.w, i.h, i.pixels);
        IconImage out;
        const bool found = chooseIcon(data.data(), data.size(), out);
        EXPECT_EQ(found, c.w != 0) << c.what;
        // Without an image there is nothing to measure, and a wrong answer in either direction was
        // already reported by the line above.
        if (!found || c.w == 0)
            continue;
        EXPECT_EQ(out.width, c.w) << c.what;
        EXPECT_EQ(out.height, c.h) << c.what;
        // This one is an ASSERT because front() and back() below are undefined on an empty vector.
        ASSERT_EQ(out.pixels.size(), size_t(c.w * c.h)) << c.what;
        // Both ends must carry the chosen image's own width. A copy that began in one image and
        // ran on into the next would show a different value at one end.
        EXPECT_EQ(out.pixels.front(), uint32_t(c.w)) << c.what;
        EXPECT_EQ(out.pixels.back(), uint32_t(c.w)) << c.what;
    }
    IconImage out;
    EXPECT_FALSE(chooseIcon(nullptr, 0, out));
    // The length counts 32-bit values, not bytes, so 1 means a width with no height after it.
    const uint32_t lone = 16;
    EXPECT_FALSE(chooseIcon(&lone, 1, out)) << "half a header";
}

TEST(DesktopWindowsNoDisplay, NoWindowsAndNoIcons) {
    // libxcb falls back on DISPLAY when the display name is null or empty, so the variable must be
    // out of the way for the last two names to lead nowhere.
    ScopedEnv noDisplay("DISPLAY", nullptr);
    for (const char* display : {":999", "", static_cast<const char*>(nullptr)}) {
        auto service = makeLinuxDesktopWindows(display);
        const char* what = display ? display : "DISPLAY unset";
        EXPECT_TRUE(service->EnumWindows().empty()) << what;
        EXPECT_TRUE(service->EnumWindows().empty()) << what << ", asked again";
        IconImage icon;
        EXPECT_FALSE(service->GetSmallIcon(0x400001, icon)) << what;
    }
}

// The test's own connection: it makes top-level windows and watches what the window manager
// does with them.
class Desk {
public:
    Desk() {
        c = xcb_connect(nullptr, nullptr);
        // xcb_connect returns an object even when it fails, so the error has to be asked for.
        // Returning here leaves screen null, which is what ok() reports.
        if (xcb_connection_has_error(c))
            return;
        // Takes the first screen, whichever one the display name prefers. The pointer leads into
        // the connection's own setup data: it is not freed, and it is dead after xcb_disconnect.
        screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    }
    // Leaves the desktop as it was: the windows gone from the window manager's list too.
    ~Desk() {
        // The fixture builds a Desk even when there is no display and the test is skipped, so this
        // also runs without a usable connection.
        if (ok()) {
            for (xcb_window_t w : made)
                xcb_destroy_window(c, w);
            sync();
            // The server destroys the windows at once, but the window manager takes them off its
            // list only when it gets round to the notice. Waiting keeps them out of the next
            // test's view. With no windows made, the condition holds on the first try.
            waitFor([&] {
                auto list = clientList();
                return std::none_of(made.begin(), made.end(),
                                    [&](xcb_window_t w) { return contains(list, w); });
            });
        }
        // Needed after a failed connect too, since the error object is released the same way.
        xcb_disconnect(c);
    }
    bool ok() const { return screen != nullptr; }

    xcb_atom_t atom(const char* name) {
        // The 0 asks the server to create the atom if it does not exist yet, so made-up names work
        // as well. The length leaves out the NUL. Each call is a round trip, and the reply is the
        // caller's to free.
        auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }
    // unmanaged: a window the window manager leaves alone (override-redirect).
    xcb_window_t create(int16_t x, int16_t y, uint16_t w, uint16_t h, bool unmanaged = false) {
        // The id is picked on the client's side without asking the server, so it can be used in
        // further requests right away. A failed creation would show up only later, as an error
        // event.
        xcb_window_t id = xcb_generate_id(c);
        const uint32_t overrideRedirect = 1;
        // The border width is 0, so an unframed window's client area starts exactly at x, y. The
        // value list is read only for bits set in the mask, hence the null pointer beside a mask
        // of 0.
        xcb_create_window(c, XCB_COPY_FROM_PARENT, id, screen->root, x, y, w, h, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          unmanaged ? XCB_CW_OVERRIDE_REDIRECT : 0, unmanaged ? &overrideRedirect : nullptr);
        // Recorded for the destructor, which destroys these windows and waits for them to leave
        // the list.
        made.push_back(id);
        return id;
    }
    // units counts elements of the given format, not bytes: 258 values at format 32 are 1032
    // bytes. The old value is replaced whole, and the data is taken over during the call, so
    // temporaries may be passed.
    void set(xcb_window_t w, xcb_atom_t prop, xcb_atom_t type, uint8_t format, uint32_t units,
             const void* data) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, prop, type, format, units, data);
    }
    // The argument's type picks the format: a string goes out as 8-bit units, a vector as 32-bit
    // values. The string's own size is used, so NULs inside it are sent along, as WM_CLASS needs.
    void set(xcb_window_t w, const char* prop, xcb_atom_t type, const std::string& bytes) {
        set(w, atom(prop), type, 8, uint32_t(bytes.size()), bytes.data());
    }
    void set(xcb_window_t w, const char* prop, xcb_atom_t type, const std::vector<uint32_t>& longs) {
        set(w, atom(prop), type, 32, uint32_t(longs.size()), longs.data());
    }
    // A message to the window manager about window w, the way pagers and programs ask it.
    void ask(xcb_window_t w, const char* type, std::vector<uint32_t> data) {
        // Zeroed first, so data values the caller leaves out go out as 0.
        xcb_client_message_event_t e{};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = w;
        e.type = atom(type);
        // A format 32 client message has room for exactly five values.
        for (size_t i = 0; i < data.size() && i < 5; ++i)
            e.data.data32[i] = data[i];
        // The event goes to the root window, with the masks a window manager selects there. That
        // is how it arrives at the manager rather than at the window's program; e.window only says
        // which window is meant.
        xcb_send_event(c, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&e));
        sync();
    }
    // Once this returns, the server has carried out every request sent before.
    void sync() { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }

    std::vector<xcb_window_t> clientList() {
        // The length limit is in 32-bit units, so up to 4 MiB arrive in a single reply.
        auto* r = xcb_get_property_reply(
            c, xcb_get_property(c, 0, screen->root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 1u << 20),
            nullptr);
        std::vector<xcb_window_t> out;
        // A missing property comes back with format 0 and a failed request with no reply at all.
        // Both give an empty list.
        if (r && r->format == 32) {
            auto* v = static_cast<const xcb_window_t*>(xcb_get_property_value(r));
            // The value length is in bytes, hence the division by 4.
            out.assign(v, v + xcb_get_property_value_length(r) / 4);
        }
        std::free(r);
        return out;
    }
    static bool contains(const std::vector<xcb_window_t>& list, xcb_window_t w) {
        return std::find(list.begin(), list.end(), w) != list.end();
    }
    // Maps the windows and waits until the window manager has taken them all on.
    bool mapAndWait(const std::vector<xcb_window_t>& windows) {
        // Mapping a managed window is redirected to the window manager, so the sync below proves
        // only that the request got that far. The client list is the evidence that the manager
        // acted on it. False means that at least one window was still missing when the waiting
        // ended.
        for (xcb_window_t w : windows)
            xcb_map_window(c, w);
        sync();
        return waitFor([&] {
            auto list = clientList();
            return std::all_of(windows.begin(), windows.end(),
                               [&](xcb_window_t w) { return contains(list, w); });
        });
    }

    xcb_connection_t* c = nullptr;
    // Stays null if the connection failed; ok() rests on this.
    xcb_screen_t* screen = nullptr;
    // The windows the destructor still has to destroy. A test that destroys one itself may take it
    // out.
    std::vector<xcb_window_t> made;
};

// The pointer leads into the caller's list and dies with it, or when the list is assigned anew. On
// a temporary list the result is good only for a null check within the same expression.
const WindowInfo* find(const std::vector<WindowInfo>& list, xcb_window_t w) {
    for (const WindowInfo& i : list)
        if (i.handle == w)
            return &i;
    return nullptr;
}

// 12,000 characters of Latin, Greek and Cyrillic letters and a euro sign.
std::string longTitle() {
    // Each round adds 10 characters in 17 bytes: four of two bytes, the euro sign of three, four
    // ASCII letters and another of two. That makes 20,400 bytes, enough to show up a reader that
    // stops after a short first piece of the property or counts bytes as characters.
    std::string t;
    for (int i = 0; i < 1200; ++i)
        t += "ÄΩжü€abcdé";
    return t;
}

class DesktopWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No display at all skips the test, while a display that is named but cannot be reached
        // fails it. Either way the test body does not run, so bodies may use desk without checking
        // it.
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(desk.ok()) << "cannot reach the X display";
        utf8 = desk.atom("UTF8_STRING");
    }
    // Built anew for each test, before SetUp, and torn down after the body, so windows do not
    // carry over from one test to the next.
    Desk desk;
    xcb_atom_t utf8 = XCB_ATOM_NONE;
};

TEST_F(DesktopWindowsTest, ReadsWindowsTheWayTheyNameThemselves) {
    // A modern program: names its pid (here its parent's, to tell the property from the server's
    // answer), a long UTF-8 title and icons in two sizes.
    const xcb_window_t modern = desk.create(40, 50, 300, 200);
    const uint32_t namedPid = uint32_t(getppid());
    desk.set(modern, "_NET_WM_PID", XCB_ATOM_CARDINAL, std::vector<uint32_t>{namedPid});
    desk.set(modern, "_NET_WM_NAME", utf8, longTitle());
    // A different old-style name, so the title check shows that _NET_WM_NAME is preferred when
    // both are there.
    desk.set(modern, "WM_NAME", XCB_ATOM_STRING, std::string("short"));
    // The explicit length keeps the NULs: 7 bytes for the instance name and 12 for the class name,
    // each with its terminator, make 19.
    desk.set(modern, "WM_CLASS", XCB_ATOM_STRING, std::string("modern\0ModernClass\0", 19));
    std::vector<uint32_t> icons;
    // The larger image goes first, so a service that simply took the first one would be caught.
    addImage(icons, 32, 32);
    addImage(icons, 16, 16);
    desk.set(modern, "_NET_WM_ICON", XCB_ATOM_CARDINAL, icons);
    // An old toolkit's window: no pid and a Latin-1 WM_NAME only.
    const xcb_window_t old = desk.create(400, 300, 120, 80);
    // The literal is split because a hex escape takes in every hex digit that follows, and the
    // final e is one.
    desk.set(old, "WM_NAME", XCB_ATOM_STRING,
             std::string("Gr\xFC\xDF"
                         "e"));
    // 8 + 1 + 8 = 17 bytes: the NUL between the two names is sent, the one at the end is not.
    desk.set(old, "WM_CLASS", XCB_ATOM_STRING, std::string("xmessage\0Xmessage", 17));
    // An icon cut short, on a window the window manager leaves alone: openbox puts its own
    // icon in place of one that does not read.
    const xcb_window_t cutIcon = desk.create(0, 0, 10, 10, true);
    std::vector<uint32_t> cut;
    // The header promises 32 x 32 = 1024 pixels and only 40 follow.
    addImage(cut, 32, 32, 40);
    desk.set(cutIcon, "_NET_WM_ICON", XCB_ATOM_CARDINAL, cut);
    // cutIcon is not waited for, because the window manager does not list a window it leaves
    // alone. Its icon is asked for by id further down.
    ASSERT_TRUE(desk.mapAndWait({modern, old}));

    auto service = makeLinuxDesktopWindows();
    const auto list = service->EnumWindows();
    const WindowInfo* m = find(list, modern);
    const WindowInfo* o = find(list, old);
    ASSERT_TRUE(m && o);
    // Both pointers lead into the same vector, so comparing their offsets compares positions. The
    // window created and mapped first is expected first.
    EXPECT_LT(m - list.data(), o - list.data()) << "the desktop's order";

    EXPECT_EQ(m->pid, int32_t(namedPid)) << "_NET_WM_PID comes first";
    // This window names no pid, so the answer has to come from the server, and the client that
    // made it is this very process.
    EXPECT_EQ(o->pid, int32_t(getpid())) << "the server's knowledge of the client";
    EXPECT_EQ(m->title, longTitle());
    EXPECT_EQ(o->title, "Grüße");
    EXPECT_EQ(m->wmClass, "ModernClass");
    EXPECT_EQ(o->wmClass, "Xmessage") << "a class name without its final NUL";

    // The outer rectangle includes the window manager's frame, so it must contain the client area.
    // Equality is allowed, since a frame need not be wider on each side.
    for (const WindowInfo* w : {m, o}) {
        EXPECT_TRUE(w->visible);
        EXPECT_FALSE(w->iconic);
        EXPECT_FALSE(w->zoomed);
        EXPECT_LE(w->window.left, w->client.left);
        EXPECT_LE(w->window.top, w->client.top);
        EXPECT_GE(w->window.right, w->client.right);
        EXPECT_GE(w->window.bottom, w->client.bottom);
    }
    // The size asked for at creation is the client area's; the frame comes on top of it.
    EXPECT_EQ(m->client.right - m->client.left, 300);
    EXPECT_EQ(m->client.bottom - m->client.top, 200);
    EXPECT_LT(m->window.top, m->client.top) << "openbox puts a title bar above";

    IconImage icon;
    ASSERT_TRUE(service->GetSmallIcon(modern, icon));
    EXPECT_EQ(icon.width, 16);
    EXPECT_EQ(icon.height, 16);
    ASSERT_EQ(icon.pixels.size(), 256u);
    EXPECT_EQ(icon.pixels[0], 16u);
    EXPECT_FALSE(service->GetSmallIcon(cutIcon, icon)) << "truncated icon";
}

// One service enumerates again and again, as the probe does every half second: it asks about the
// windows it read last time together with the list, and each enumeration still shows the windows
// as they are then, whatever came, changed or went in between.
TEST_F(DesktopWindowsTest, EachEnumerationShowsTheWindowsAsTheyAreThen) {
    // Made before the windows exist, so this one service lives through each arrival, change and
    // departure below.
    auto service = makeLinuxDesktopWindows();
    const xcb_window_t a = desk.create(10, 10, 100, 100);
    desk.set(a, "_NET_WM_NAME", utf8, "first");
    ASSERT_TRUE(desk.mapAndWait({a}));
    auto titleOf = [&](const std::vector<WindowInfo>& list, xcb_window_t w) {
        const WindowInfo* i = find(list, w);
        return i ? i->title : std::string("<not listed>");
    };
    EXPECT_EQ(titleOf(service->EnumWindows(), a), "first");
    EXPECT_EQ(titleOf(service->EnumWindows(), a), "first") << "the same list again";

    const xcb_window_t b = desk.create(200, 10, 100, 100);
    desk.set(b, "_NET_WM_NAME", utf8, "second");
    ASSERT_TRUE(desk.mapAndWait({b}));
    desk.set(a, "_NET_WM_NAME", utf8, "first, renamed");
    // The rename went out on the test's connection and the service asks on another. Without the
    // sync it could be answered before the rename had reached the server.
    desk.sync();
    auto list = service->EnumWindows();
    EXPECT_EQ(titleOf(list, a), "first, renamed");
    EXPECT_EQ(titleOf(list, b), "second");

    xcb_destroy_window(desk.c, a);
    // Destroyed here already, so the destructor must not do it again.
    desk.made.erase(std::remove(desk.made.begin(), desk.made.end(), a), desk.made.end());
    desk.sync();
    ASSERT_TRUE(waitFor([&] { return !Desk::contains(desk.clientList(), a); }));
    // The first pass may still ask about the destroyed window, remembered from the time before;
    // the second starts from a list without it. Neither may show it or lose b.
    for (int again = 0; again < 2; ++again) {
        list = service->EnumWindows();
        EXPECT_EQ(titleOf(list, a), "<not listed>");
        EXPECT_EQ(titleOf(list, b), "second");
    }
}

// A service reads a window again only once the server told it of a change; every kind of change
// to what it reads must show at the very next enumeration, with nothing waited for in between.
TEST_F(DesktopWindowsTest, EveryChangeShowsAtTheNextEnumeration) {
    const xcb_window_t w = desk.create(10, 10, 160, 120);
    desk.set(w, "_NET_WM_NAME", utf8, "before");
    desk.set(w, "WM_CLASS", XCB_ATOM_STRING, std::string("one\0One\0", 8));
    const xcb_window_t owner = desk.create(300, 10, 100, 100);
    ASSERT_TRUE(desk.mapAndWait({w, owner}));
    auto service = makeLinuxDesktopWindows();
    ASSERT_TRUE(find(service->EnumWindows(), w));
    ASSERT_TRUE(find(service->EnumWindows(), w)) << "read once, then kept";

    // The cases run in order on the same window and build on each other: the second deletes the
    // very name the first one set.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool(const WindowInfo&)> shows;
    } cases[] = {
        {"renamed", [&] { desk.set(w, "_NET_WM_NAME", utf8, "after"); },
         [](const WindowInfo& i) { return i.title == "after"; }},
        {"only the old name left",
         [&] {
             // The title falls back on WM_NAME only once _NET_WM_NAME is gone.
             xcb_delete_property(desk.c, w, desk.atom("_NET_WM_NAME"));
             desk.set(w, "WM_NAME", XCB_ATOM_STRING, std::string("old name"));
         },
         [](const WindowInfo& i) { return i.title == "old name"; }},
        {"class", [&] { desk.set(w, "WM_CLASS", XCB_ATOM_STRING, std::string("two\0Two\0", 8)); },
         [](const WindowInfo& i) { return i.wmInstance == "two" && i.wmClass == "Two"; }},
        {"role", [&] { desk.set(w, "WM_WINDOW_ROLE", XCB_ATOM_STRING, std::string("pop-up")); },
         [](const WindowInfo& i) { return i.role == "pop-up"; }},
        {"type",
         [&] {
             desk.set(w, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM,
                      std::vector<uint32_t>{desk.atom("_NET_WM_WINDOW_TYPE_DIALOG")});
         },
         [](const WindowInfo& i) { return i.type == WindowType::Dialog; }},
        {"owner", [&] { desk.set(w, "WM_TRANSIENT_FOR", XCB_ATOM_WINDOW, std::vector<uint32_t>{owner}); },
         [&](const WindowInfo& i) { return i.transientFor == owner; }},
        {"pid", [&] { desk.set(w, "_NET_WM_PID", XCB_ATOM_CARDINAL, std::vector<uint32_t>{4242}); },
         [](const WindowInfo& i) { return i.pid == 4242; }},
        {"smallest width",
         [&] {
             // 18 values laid out as ICCCM's WM_SIZE_HINTS. Bit 4 of the flags (PMinSize) says
             // that a minimum size is given; the minimum width is the sixth value, after four
             // unused ones, and the height follows.
             desk.set(w, "WM_NORMAL_HINTS", XCB_ATOM_WM_SIZE_HINTS,
                      std::vector<uint32_t>{1u << 4, 0, 0, 0, 0, 77, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
         },
         [](const WindowInfo& i) { return i.minWidth == 77; }},
    };
    for (const Case& c : cases) {
        c.change();
        // A window's properties go straight to the server, with no window manager in between.
        // After this sync the change has been made and its notice is on its way to the service
        // ahead of any later reply, so a single enumeration has to show it.
        desk.sync();
        const auto list = service->EnumWindows();
        const WindowInfo* i = find(list, w);
        ASSERT_TRUE(i) << c.what;
        EXPECT_TRUE(c.shows(*i)) << c.what;
    }

    // Through the window manager, which carries a request out at a moment of its own choosing.
    struct Managed {
        const char* what;
        std::function<void()> change;
        std::function<bool(const WindowInfo*)> shows;
    } managed[] = {
        {"resized",
         [&] {
             // Resizing a managed window is redirected to the window manager, which then does it
             // itself.
             const uint32_t size[] = {260, 180};
             xcb_configure_window(desk.c, w, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
         },
         [](const WindowInfo* i) { return i && i->client.right - i->client.left == 260; }},
        {"moved",
         [&] {
             const uint32_t at[] = {400, 300};
             xcb_configure_window(desk.c, w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, at);
         },
         [](const WindowInfo* i) { return i && i->window.left >= 390 && i->window.top >= 290; }},
        {"minimised", [&] { desk.ask(w, "WM_CHANGE_STATE", {3}); },
         [](const WindowInfo* i) { return i && i->iconic && i->visible; }},
        {"withdrawn by its program",
         [&] {
             // ICCCM's way to withdraw a window: unmap it, then send the root a made-up
             // UnmapNotify. The case before left the window minimised, so it may be unmapped
             // already, and then the real unmap produces no event for the window manager to act
             // on.
             xcb_unmap_window(desk.c, w);
             xcb_unmap_notify_event_t e{};
             e.response_type = XCB_UNMAP_NOTIFY;
             e.event = desk.screen->root;
             e.window = w;
             xcb_send_event(desk.c, 0, desk.screen->root,
                            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                            reinterpret_cast<const char*>(&e));
         },
         [](const WindowInfo* i) { return !i; }},
        {"back under a new name",
         [&] {
             // Renamed while it is off the list, so what the service remembers from before must
             // not come back with the window.
             desk.set(w, "_NET_WM_NAME", utf8, "back");
             xcb_map_window(desk.c, w);
         },
         [](const WindowInfo* i) { return i && i->title == "back" && i->visible && !i->iconic; }},
    };
    // Order matters here too: the withdrawal starts from a minimised window, and the last case
    // brings back the withdrawn one. Each try enumerates afresh, until the change shows or the
    // wait runs out.
    for (const Managed& m : managed) {
        m.change();
        desk.sync();
        EXPECT_TRUE(waitFor([&] {
            const auto list = service->EnumWindows();
            return m.shows(find(list, w));
        })) << m.what;
    }
}

// Without a window manager between them, the service sees a window's own moves, maps and unmaps
// at the next enumeration.
TEST_F(DesktopWindowsTest, AnUnmanagedWindowsMovesAndMapsShowAtTheNextEnumeration) {
    const xcb_window_t w = desk.create(20, 30, 90, 60, true);
    // Kept so that the list can be put back at the end of the test.
    const auto real = desk.clientList();
    std::vector<uint32_t> named(real.begin(), real.end());
    named.push_back(w);
    // The window manager does not name an unmanaged window in its list, and the test wants this
    // one enumerated, so it writes the list itself with the window added.
    desk.set(desk.screen->root, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW, named);
    xcb_map_window(desk.c, w);
    desk.sync();
    auto service = makeLinuxDesktopWindows();
    const WindowInfo* i = nullptr;
    auto list = service->EnumWindows();
    // Looked up again after each enumeration, because assigning to list leaves the earlier pointer
    // dangling.
    ASSERT_TRUE(i = find(list, w));
    EXPECT_EQ(i->client.left, 20);
    EXPECT_TRUE(i->visible);

    // The values must follow the order of the mask's bits: x, y, then width. The right edge
    // checked below is 500 + 120 = 620.
    const uint32_t at[] = {500, 400, 120};
    xcb_configure_window(desk.c, w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH, at);
    desk.sync();
    list = service->EnumWindows();
    ASSERT_TRUE(i = find(list, w));
    EXPECT_EQ(i->client.left, 500);
    EXPECT_EQ(i->client.top, 400);
    EXPECT_EQ(i->client.right, 620);

    xcb_unmap_window(desk.c, w);
    desk.sync();
    list = service->EnumWindows();
    ASSERT_TRUE(i = find(list, w));
    // Still listed, since the test's own list names it; only its visibility changes.
    EXPECT_FALSE(i->visible);
    xcb_map_window(desk.c, w);
    desk.sync();
    list = service->EnumWindows();
    ASSERT_TRUE(i = find(list, w));
    EXPECT_TRUE(i->visible);

    // The window manager need not rewrite the list by itself, and while w is still named there the
    // destructor would go on waiting for it to disappear.
    desk.set(desk.screen->root, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW,
             std::vector<uint32_t>(real.begin(), real.end()));
    desk.sync();
}

TEST_F(DesktopWindowsTest, AWindowGoneBeforeItIsReadIsPassedOver) {
    // The window manager would drop a window of its own from its list at a moment of its
    // choosing; a window it does not manage, named in the list by the test, is gone for certain
    // while the list still names it.
    const xcb_window_t stays = desk.create(10, 10, 100, 100);
    ASSERT_TRUE(desk.mapAndWait({stays}));
    const xcb_window_t goes = desk.create(200, 10, 100, 100, true);
    std::vector<uint32_t> icons;
    addImage(icons, 16, 16);
    // A whole, readable icon, so the failure after the destruction can only come from the window
    // being gone.
    desk.set(goes, "_NET_WM_ICON", XCB_ATOM_CARDINAL, icons);
    const auto real = desk.clientList();
    std::vector<uint32_t> named(real.begin(), real.end());
    named.push_back(goes);
    desk.set(desk.screen->root, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW, named);
    desk.sync();

    auto service = makeLinuxDesktopWindows();
    IconImage icon;
    EXPECT_TRUE(find(service->EnumWindows(), goes)) << "seen while it exists";
    EXPECT_TRUE(service->GetSmallIcon(goes, icon));

    xcb_destroy_window(desk.c, goes);
    desk.sync();
    const auto after = service->EnumWindows();
    EXPECT_FALSE(find(after, goes));
    EXPECT_TRUE(find(after, stays));
    // real was taken before goes was added to it, so equal sizes mean that goes alone was passed
    // over.
    EXPECT_EQ(after.size(), real.size());
    EXPECT_FALSE(service->GetSmallIcon(goes, icon));
    EXPECT_TRUE(find(service->EnumWindows(), stays)) << "the connection survives the errors";

    // Puts the real list back, as the destructor waits until the destroyed window is no longer
    // named.
    desk.set(desk.screen->root, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW,
             std::vector<uint32_t>(real.begin(), real.end()));
    desk.sync();
}

TEST_F(DesktopWindowsTest, MinimisedMaximisedAndActive) {
    const xcb_window_t small = desk.create(10, 10, 150, 100);
    const xcb_window_t big = desk.create(300, 300, 150, 100);
    ASSERT_TRUE(desk.mapAndWait({small, big}));
    auto service = makeLinuxDesktopWindows();

    desk.ask(small, "WM_CHANGE_STATE", {3}); // IconicState
    // In a _NET_WM_STATE message the leading 1 means add, the two atoms are the states to add
    // together, and the final 1 says that an ordinary application is asking.
    desk.ask(big, "_NET_WM_STATE",
             {1, desk.atom("_NET_WM_STATE_MAXIMIZED_VERT"), desk.atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 1});
    desk.ask(big, "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME, 0}); // as a pager asks
    // Declared outside the lambda so that the very snapshot that met all the conditions is the one
    // examined afterwards.
    std::vector<WindowInfo> list;
    const bool settled = waitFor([&] {
        list = service->EnumWindows();
        const WindowInfo* s = find(list, small);
        const WindowInfo* b = find(list, big);
        // openbox marks the window maximised a moment before it has resized it.
        return s && b && s->iconic && b->zoomed && b->foreground && b->client.right - b->client.left > 150;
    });
    ASSERT_TRUE(settled) << "the window manager did not carry out the requests";
    const WindowInfo* s = find(list, small);
    const WindowInfo* b = find(list, big);
    // Minimised and visible are separate facts: visible turns false for a hidden window, not for
    // an iconic one.
    EXPECT_TRUE(s->visible) << "a minimised window is still open";
    EXPECT_FALSE(s->zoomed);
    EXPECT_FALSE(s->foreground);
    EXPECT_TRUE(b->visible);
    EXPECT_FALSE(b->iconic);
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const WindowInfo& w) { return w.foreground; }), 1);
}

// Whether the server shows the window now.
bool viewable(Desk& desk, xcb_window_t w) {
    // A window that no longer exists gives no reply and counts as not shown. Viewable also
    // requires the ancestors to be mapped, so a window inside an unmapped frame is not shown
    // either.
    auto* r = xcb_get_window_attributes_reply(desk.c, xcb_get_window_attributes(desk.c, w), nullptr);
    const bool v = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(r);
    return v;
}

// The 32-bit values of a property of the window.
std::vector<uint32_t> longs(Desk& desk, xcb_window_t w, const char* prop) {
    auto* r = xcb_get_property_reply(
        desk.c, xcb_get_property(desk.c, 0, w, desk.atom(prop), XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
    std::vector<uint32_t> out;
    // A missing property, or one with another element size, gives an empty result, so callers
    // check for that before they take the first value.
    if (r && r->format == 32) {
        auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
        out.assign(v, v + xcb_get_property_value_length(r) / 4);
    }
    std::free(r);
    return out;
}

bool has(const std::vector<uint32_t>& values, uint32_t v) {
    return std::find(values.begin(), values.end(), v) != values.end();
}

TEST_F(DesktopWindowsTest, AHiddenWindowStaysListedUntilShownOrGone) {
    const xcb_window_t w = desk.create(20, 20, 120, 90);
    const xcb_window_t goes = desk.create(200, 20, 120, 90);
    ASSERT_TRUE(desk.mapAndWait({w, goes}));
    auto service = makeLinuxDesktopWindows();

    ASSERT_TRUE(service->ShowWindow(w, SW_HIDE));
    ASSERT_TRUE(service->ShowWindow(goes, SW_HIDE));
    // Hiding goes through the window manager, so both effects are waited for: the window off the
    // screen and off the client list.
    ASSERT_TRUE(waitFor([&] { return !viewable(desk, w) && !Desk::contains(desk.clientList(), w); }))
        << "withdrawn from the window manager";
    auto list = service->EnumWindows();
    const WindowInfo* hidden = find(list, w);
    ASSERT_TRUE(hidden) << "still listed by the service that hid it";
    EXPECT_FALSE(hidden->visible);
    EXPECT_FALSE(find(makeLinuxDesktopWindows()->EnumWindows(), w)) << "another service never hid it";

    xcb_destroy_window(desk.c, goes);
    // A sync is enough here. The window has been hidden, so what still lists it is the service's
    // own memory, and that must yield to the server's word that it is gone.
    desk.sync();
    EXPECT_FALSE(find(service->EnumWindows(), goes)) << "gone";
    // A window that is gone refuses hiding as well as showing.
    for (int cmd : {SW_HIDE, SW_SHOW, SW_SHOWNORMAL, SW_MINIMIZE, SW_MAXIMIZE, SW_RESTORE})
        EXPECT_FALSE(service->ShowWindow(goes, cmd)) << cmd;
    EXPECT_FALSE(service->PostClose(goes));
    EXPECT_FALSE(service->ShowWindow(w, 42)) << "unknown command";

    ASSERT_TRUE(service->ShowWindow(w, SW_SHOW));
    ASSERT_TRUE(waitFor([&] { return viewable(desk, w) && Desk::contains(desk.clientList(), w); }));
    list = service->EnumWindows();
    ASSERT_TRUE(find(list, w));
    EXPECT_TRUE(find(list, w)->visible);
    // The window is back on the window manager's list after the service had kept it on its own
    // account, and it must not appear from both.
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [&](const WindowInfo& i) { return i.handle == w; }), 1);
}

TEST_F(DesktopWindowsTest, MinimiseMaximiseAndRestoreThroughTheWindowManager) {
    const xcb_window_t w = desk.create(30, 30, 150, 100);
    ASSERT_TRUE(desk.mapAndWait({w}));
    auto service = makeLinuxDesktopWindows();
    const uint32_t vert = desk.atom("_NET_WM_STATE_MAXIMIZED_VERT");
    const uint32_t horz = desk.atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    // The first value of WM_STATE is the state, and 3 is IconicState. The property may be absent,
    // hence the check for empty.
    auto iconic = [&] {
        auto state = longs(desk, w, "WM_STATE");
        return !state.empty() && state[0] == 3;
    };
    // Maximised means both directions; either state alone would be a window stretched one way.
    auto maximised = [&] {
        auto states = longs(desk, w, "_NET_WM_STATE");
        return has(states, vert) && has(states, horz);
    };

    // A true result is not taken as proof that the window has changed, since the window manager
    // still has to act. The test therefore waits for each step's effect before giving the next
    // command.
    ASSERT_TRUE(service->ShowWindow(w, SW_MINIMIZE));
    EXPECT_TRUE(waitFor(iconic));
    ASSERT_TRUE(service->ShowWindow(w, SW_RESTORE));
    EXPECT_TRUE(waitFor([&] { return !iconic() && viewable(desk, w); }));
    ASSERT_TRUE(service->ShowWindow(w, SW_MAXIMIZE));
    EXPECT_TRUE(waitFor(maximised));
    ASSERT_TRUE(service->ShowWindow(w, SW_SHOWNORMAL));
    EXPECT_TRUE(waitFor([&] { return !maximised() && viewable(desk, w); }));

    // A hidden window maximised is shown again as well.
    ASSERT_TRUE(service->ShowWindow(w, SW_HIDE));
    // Without this wait the maximise could reach the window manager while it still managed the
    // window, and the case of a withdrawn window would go untested.
    ASSERT_TRUE(waitFor([&] { return !Desk::contains(desk.clientList(), w); }));
    ASSERT_TRUE(service->ShowWindow(w, SW_MAXIMIZE));
    EXPECT_TRUE(waitFor([&] { return maximised() && viewable(desk, w); }));
}

TEST_F(DesktopWindowsTest, CloseAsksTheProgramWhenItTakesTheRequest) {
    const xcb_window_t w = desk.create(40, 40, 100, 80);
    const xcb_atom_t del = desk.atom("WM_DELETE_WINDOW");
    desk.set(w, "WM_PROTOCOLS", XCB_ATOM_ATOM, std::vector<uint32_t>{del});
    ASSERT_TRUE(desk.mapAndWait({w}));
    auto service = makeLinuxDesktopWindows();
    ASSERT_TRUE(service->PostClose(w));

    const xcb_atom_t protocols = desk.atom("WM_PROTOCOLS");
    bool asked = false;
    // The request is sent to the window, whose program here is the test's own connection, so it is
    // looked for among that connection's events.
    waitFor([&] {
        // Polling does not block and gives null once the queue is empty. Events of other kinds are
        // passed over, and each one is freed here.
        while (xcb_generic_event_t* e = xcb_poll_for_event(desk.c)) {
            // The top bit of the type marks events that were sent by a client rather than
            // generated by the server, so it is masked off before comparing.
            if ((e->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
                asked |= m->window == w && m->type == protocols && m->data.data32[0] == del;
            }
            std::free(e);
        }
        return asked;
    });
    EXPECT_TRUE(asked);
    // The test takes the message and does nothing about it, so a window that vanished would have
    // been closed by someone else.
    EXPECT_TRUE(viewable(desk, w)) << "the program decides";
}

// What the pop-up blocker tells windows apart by: the type a window names (the first the
// program knows), the window it belongs to, the modal state and the role its program gives it.
TEST_F(DesktopWindowsTest, TypeOwnerModalAndRole) {
    auto types = [&](std::initializer_list<const char*> names) {
        std::vector<uint32_t> out;
        for (const char* n : names)
            out.push_back(desk.atom(n));
        return out;
    };
    const xcb_window_t plain = desk.create(10, 10, 200, 150);
    desk.set(plain, "WM_WINDOW_ROLE", XCB_ATOM_STRING, std::string("pop-up"));
    const xcb_window_t dialog = desk.create(60, 60, 120, 90);
    // The first type is unknown and is skipped, DIALOG is the first known one and decides, and the
    // NORMAL after it no longer counts.
    desk.set(dialog, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM,
             types({"_VT_TEST_UNKNOWN_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_WINDOW_TYPE_NORMAL"}));
    desk.set(dialog, "WM_TRANSIENT_FOR", XCB_ATOM_WINDOW, std::vector<uint32_t>{plain});
    // Written before the window is mapped, while the state property is still the program's to set;
    // afterwards changes go through the window manager.
    desk.set(dialog, "_NET_WM_STATE", XCB_ATOM_ATOM, types({"_NET_WM_STATE_MODAL"}));
    const xcb_window_t normal = desk.create(300, 10, 100, 100);
    desk.set(normal, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, types({"_NET_WM_WINDOW_TYPE_NORMAL"}));
    const xcb_window_t utility = desk.create(300, 200, 100, 100);
    // A real type, yet expected as Other, like a window that names only unknown types. Naming no
    // type at all gives Normal.
    desk.set(utility, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, types({"_NET_WM_WINDOW_TYPE_UTILITY"}));
    const xcb_window_t unknown = desk.create(500, 200, 100, 100);
    desk.set(unknown, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, types({"_VT_TEST_UNKNOWN_TYPE"}));
    ASSERT_TRUE(desk.mapAndWait({plain, dialog, normal, utility, unknown}));

    auto service = makeLinuxDesktopWindows();
    const auto list = service->EnumWindows();
    struct Case {
        const char* what;
        xcb_window_t w;
        WindowType type;
        // The handle of the window it belongs to, or 0 if it names none.
        uint64_t owner;
        bool modal;
        const char* role;
    } cases[] = {
        {"no type named", plain, WindowType::Normal, 0, false, "pop-up"},
        {"a modal dialog after an unknown type", dialog, WindowType::Dialog, plain, true, ""},
        {"normal", normal, WindowType::Normal, 0, false, ""},
        {"utility", utility, WindowType::Other, 0, false, ""},
        {"only an unknown type", unknown, WindowType::Other, 0, false, ""},
    };
    for (const Case& c : cases) {
        const WindowInfo* i = find(list, c.w);
        ASSERT_TRUE(i) << c.what;
        EXPECT_EQ(i->type, c.type) << c.what;
        EXPECT_EQ(i->transientFor, c.owner) << c.what;
        EXPECT_EQ(i->modal, c.modal) << c.what;
        EXPECT_EQ(i->role, c.role) << c.what;
    }
}

// The blocker's close asks the program alone: a window that takes no such request is left as it
// is, never handed to the window manager, which would cut its program off.
TEST_F(DesktopWindowsTest, ACloseRequestGoesToTheProgramOnly) {
    // Sets no WM_PROTOCOLS, which is how a window says that it takes no close requests.
    const xcb_window_t deaf = desk.create(40, 40, 100, 80);
    const xcb_window_t polite = desk.create(200, 40, 100, 80);
    const xcb_atom_t del = desk.atom("WM_DELETE_WINDOW");
    desk.set(polite, "WM_PROTOCOLS", XCB_ATOM_ATOM, std::vector<uint32_t>{del});
    ASSERT_TRUE(desk.mapAndWait({deaf, polite}));
    auto service = makeLinuxDesktopWindows();
    EXPECT_FALSE(service->PostCloseRequest(deaf));
    EXPECT_TRUE(service->PostCloseRequest(polite));
    const xcb_atom_t protocols = desk.atom("WM_PROTOCOLS");
    bool asked = false;
    waitFor([&] {
        while (xcb_generic_event_t* e = xcb_poll_for_event(desk.c)) {
            if ((e->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
                asked |= m->window == polite && m->type == protocols && m->data.data32[0] == del;
            }
            std::free(e);
        }
        return asked;
    });
    EXPECT_TRUE(asked);
    // Has the server finish what the test's connection sent before deaf is examined. Both windows
    // belong to this one connection, so cutting off deaf's program would have ended the connection
    // itself.
    desk.sync();
    EXPECT_TRUE(viewable(desk, deaf));
    EXPECT_TRUE(Desk::contains(desk.clientList(), deaf));
    EXPECT_FALSE(service->PostCloseRequest(0x7FFFFFF0)) << "no such window";
}

TEST(DesktopWindowsNoDisplay, ActionsFail) {
    // The service is made without a display name, so DISPLAY is all it could go by, and each
    // action must then return false rather than crash or wait.
    ScopedEnv noDisplay("DISPLAY", nullptr);
    auto service = makeLinuxDesktopWindows();
    EXPECT_FALSE(service->ShowWindow(0x400001, SW_SHOW));
    EXPECT_FALSE(service->PostClose(0x400001));
    EXPECT_FALSE(service->PostCloseRequest(0x400001));
}

} // namespace
