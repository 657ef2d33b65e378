/*
 * Checks how windows described by a Wayland compositor become the program's window records, and
 * how that list is joined with the X display's so that a window known to both appears once. A
 * window is added to PlasmaWindowList under a key, filled in and marked ready; settle() then gives
 * it a handle and drops windows that are gone, and windows() lists the numbered ones. The joining
 * tests first try the two rules for recognising a twin, sameJoinedWindow and sameWlrWindow, then
 * joinWindows itself. There, two ListedWindows record which side each action reached.
 */
#include <gtest/gtest.h>

#include "platform/linux/joined_windows.h"
#include "platform/linux/plasma_window_list.h"
#include "platform/linux/wayland_windows.h"

namespace {

using namespace plasma_state;

// The state bits of an ordinary application window; the cases add bits to these or leave some out.
constexpr uint32_t plain = closeable | minimizable | maximizable;

// A window described as the compositor describes one, up to its initial state.
PlasmaWindow& described(PlasmaWindowList& list, uint64_t key, const std::string& appId, int32_t pid,
                        const std::string& title, uint32_t state = plain) {
    // The tests keep this reference while more windows are added and settled, and change the
    // window through it, so the list must not move its entries.
    PlasmaWindow& w = list.add(key);
    w.appId = appId;
    w.pid = pid;
    w.title = title;
    w.state = state;
    // Set last, as it says that the initial state is complete; settle() passes over a window
    // without it.
    w.ready = true;
    return w;
}

const WindowInfo* listed(const std::vector<WindowInfo>& windows, const std::string& title) {
    // The first window with this title wins, so a test that looks windows up here gives them
    // different titles.
    for (const WindowInfo& w : windows)
        if (w.title == title)
            return &w;
    return nullptr;
}

TEST(PlasmaWindowType, FromStateAndParent) {
    struct Case {
        uint32_t state;
        bool parent;
        WindowType type;
    };
    // A window that cannot be closed, or that skips the task bar or the switcher, is Other. Among
    // the rest a parent makes a Dialog and no parent a Normal window. Being active, maximized or
    // minimized changes nothing.
    const Case cases[] = {
        {plain, false, WindowType::Normal},
        {plain | active | maximized | minimized, false, WindowType::Normal},
        {plain, true, WindowType::Dialog},
        {closeable, true, WindowType::Dialog},
        // On-screen displays, notifications, panels: out of the task bar or the switcher.
        {plain | skipTaskbar, false, WindowType::Other},
        {plain | skipSwitcher, false, WindowType::Other},
        {keepAbove | skipTaskbar | skipSwitcher, false, WindowType::Other},
        {minimizable | maximizable, false, WindowType::Other}, // cannot be closed
        {0, false, WindowType::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plasmaWindowType(c.state, c.parent), c.type) << std::hex << c.state << " " << c.parent;
}

TEST(PlasmaWindowList, ListedOnceDescribedWithProcessStatesAndGeometry) {
    PlasmaWindowList list;
    PlasmaWindow& w =
        described(list, 11, "org.kde.kate", 4711, "notes.txt — Kate", plain | active | maximized);
    w.hasGeometry = true;
    // A negative position is valid: the window reaches past the left edge, and the sign must
    // survive into the record.
    w.x = -20;
    w.y = 30;
    w.width = 640;
    w.height = 480;
    PlasmaWindow& half = list.add(12); // its initial state has not all come
    half.title = "half";
    EXPECT_TRUE(list.windows().empty()) << "nothing is numbered before settling";
    list.settle();
    const auto windows = list.windows();
    ASSERT_EQ(windows.size(), 1u);
    const WindowInfo& info = windows[0];
    // The handle is made from the app id, the process id and an index, here 0 as the first window
    // of that program and process. It does not depend on the key 11.
    EXPECT_EQ(info.handle, stableWindowHandle("org.kde.kate", 4711, 0));
    EXPECT_EQ(info.pid, 4711);
    EXPECT_EQ(info.title, "notes.txt — Kate");
    EXPECT_EQ(info.wmClass, "org.kde.kate");
    EXPECT_TRUE(info.visible);
    EXPECT_FALSE(info.iconic);
    EXPECT_TRUE(info.zoomed);
    EXPECT_TRUE(info.foreground);
    EXPECT_EQ(info.type, WindowType::Normal);
    EXPECT_EQ(info.window.left, -20);
    EXPECT_EQ(info.window.top, 30);
    // The compositor tells position and size while the record holds edges: -20 + 640 = 620, and 30
    // + 480 = 510 for the bottom.
    EXPECT_EQ(info.window.right, 620);
    EXPECT_EQ(info.window.bottom, 510);
    // The client area is not told: empty, as unknown.
    EXPECT_EQ(info.client.right - info.client.left, 0);
    // Becoming ready has no effect by itself; the window gets its handle at the next settle().
    half.ready = true;
    list.settle();
    EXPECT_EQ(list.windows().size(), 2u);
}

TEST(PlasmaWindowList, WithoutGeometryTheSizeIsUnknown) {
    PlasmaWindowList list;
    described(list, 1, "foot", 10, "foot");
    list.settle();
    const WindowInfo w = list.windows().at(0);
    // Equal edges, and so a width and height of 0, stand for a size nobody told.
    EXPECT_EQ(w.window.right - w.window.left, 0);
    EXPECT_EQ(w.window.bottom - w.window.top, 0);
}

TEST(PlasmaWindowList, NumbersStayWhileLaterWindowsComeAndGo) {
    PlasmaWindowList list;
    described(list, 1, "org.kde.dolphin", 50, "first");
    list.settle();
    const uint64_t first = list.windows().at(0).handle;
    PlasmaWindow& second = described(list, 2, "org.kde.dolphin", 50, "second");
    list.settle();
    // The same app id and process as the first window, so the index moves on to 1 and the handles
    // differ.
    EXPECT_EQ(listed(list.windows(), "second")->handle, stableWindowHandle("org.kde.dolphin", 50, 1));
    // Setting gone only marks the window. settle() takes it out and returns its key, which tells
    // the caller whose proxy to release.
    second.gone = true;
    EXPECT_EQ(list.settle(), std::vector<uint64_t>{2}) << "the unmapped window's proxy is let go";
    EXPECT_EQ(list.byKey(2), nullptr);
    ASSERT_EQ(list.windows().size(), 1u);
    // The remaining window keeps its handle; it is not numbered anew when others leave.
    EXPECT_EQ(list.windows()[0].handle, first);
}

TEST(PlasmaWindowList, ADialogBelongsToItsParentUntilTheParentGoes) {
    PlasmaWindowList list;
    PlasmaWindow& main = described(list, 1, "org.kde.kate", 7, "Kate");
    // Closeable is the only bit set: a dialog often cannot be minimized or maximized, and it is
    // listed all the same.
    PlasmaWindow& dialog = described(list, 2, "org.kde.kate", 7, "Save As", closeable);
    // The parent is named by its key, while the record's transientFor holds the parent's handle,
    // so the list has to translate 1 into mainHandle.
    dialog.parentKey = 1;
    list.settle();
    const uint64_t mainHandle = listed(list.windows(), "Kate")->handle;
    const WindowInfo* d = listed(list.windows(), "Save As");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->transientFor, mainHandle);
    EXPECT_EQ(d->type, WindowType::Dialog);
    main.gone = true;
    // parentKey is not touched by the test. Once window 1 has been dropped the key leads nowhere,
    // and the dialog has to be listed as if it had no parent.
    list.settle();
    d = listed(list.windows(), "Save As");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->transientFor, 0u);
    EXPECT_EQ(d->type, WindowType::Normal) << "no parent and closeable: a plain window now";
}

TEST(PlasmaWindowList, AWindowThisServiceMinimisedIsListedHiddenUntilItComesBack) {
    PlasmaWindowList list;
    PlasmaWindow& w = described(list, 1, "org.kde.kate", 7, "Kate");
    described(list, 2, "foot", 9, "foot", plain | minimized);
    list.settle();
    const uint64_t handle = list.windows().at(0).handle;
    // Asked to hide, not yet minimised: still visible.
    list.setHidden(handle, true);
    // The mark alone hides nothing: a window counts as hidden only when it is both marked and
    // minimized, and the second part comes later, from the compositor.
    EXPECT_TRUE(listed(list.windows(), "Kate")->visible);
    w.state |= minimized;
    // No settle() is needed here, since a numbered window's current state is read when the list is
    // asked for.
    const WindowInfo* k = listed(list.windows(), "Kate");
    EXPECT_FALSE(k->visible);
    EXPECT_FALSE(k->iconic) << "hidden, not minimised, as the program sees it";
    // A window the user minimised is visible and minimised.
    const WindowInfo* f = listed(list.windows(), "foot");
    EXPECT_TRUE(f->visible);
    EXPECT_TRUE(f->iconic);
    // Someone else brings it back: it is no longer one this service hid, even minimised again.
    w.state &= ~minimized;
    // This has to run while the window is not minimized, as that is when its mark is dropped. If
    // the call were left out, the next minimizing by the user would make the window look hidden by
    // this service.
    list.forgetShown();
    w.state |= minimized;
    k = listed(list.windows(), "Kate");
    EXPECT_TRUE(k->visible);
    EXPECT_TRUE(k->iconic);
}

TEST(PlasmaWindowList, AWindowGoneBetweenTwoLooksIsNoLongerFound) {
    PlasmaWindowList list;
    PlasmaWindow& w = described(list, 5, "org.kde.kate", 7, "Kate");
    list.settle();
    const uint64_t handle = list.windows().at(0).handle;
    // The mark is set so that one surviving the window would show at the end of the test.
    list.setHidden(handle, true);
    w.gone = true; // unmapped, not yet settled
    // Between being marked gone and the next settle() the window is already out of reach by
    // handle, by key and in the listing, so no action can be sent to it.
    EXPECT_EQ(list.byHandle(handle), nullptr);
    EXPECT_EQ(list.byKey(5), nullptr);
    EXPECT_TRUE(list.windows().empty());
    list.settle();
    // The same program's next window gets the number again and is not taken as hidden.
    PlasmaWindow& again = described(list, 6, "org.kde.kate", 7, "Kate");
    // Minimized on purpose: with a mark left from the earlier window, which had the same handle,
    // this one would be listed as not visible.
    again.state |= minimized;
    list.settle();
    EXPECT_EQ(list.windows().at(0).handle, handle);
    EXPECT_TRUE(list.windows().at(0).visible);
}

TEST(PlasmaWindows, NoCompositorNoService) {
    // A socket that cannot be reached gives a null pointer, so callers must test the result before
    // using it.
    EXPECT_EQ(makePlasmaDesktopWindows("/nonexistent/wayland-9"), nullptr);
}

} // namespace

namespace {

WindowInfo win(int32_t pid, const std::string& title, WindowRect frame = {}) {
    WindowInfo w;
    w.pid = pid;
    w.title = title;
    // Without a frame all edges are equal, which the rules take as an unknown size and never as a
    // matching place.
    w.window = frame;
    return w;
}

TEST(JoinedWindows, TheCompositorsTwinOfAnXWindow) {
    // Left, top, right and bottom: a window of 400 by 300.
    const WindowRect frame{10, 20, 410, 320};
    struct Case {
        // The order counts: listed is the compositor's window and x the X display's. Only the
        // listed title may carry an added number such as " <2>".
        WindowInfo listed, x;
        bool same;
    };
    // With the same known process, either the title or the frame is enough. The added number is
    // cut off only when it is a space and digits in angle brackets, so "Casino - Chromium <12>"
    // matches "Casino - Chromium" while "<2a>" and "<>" stay part of the title. If the listed
    // window has process 0, title and frame must both agree.
    const Case cases[] = {
        {win(7, "Casino - Chromium"), win(7, "Casino - Chromium"), true},
        {win(7, "Casino - Chromium <2>"), win(7, "Casino - Chromium"), true},
        {win(7, "Casino - Chromium <12>"), win(7, "Casino - Chromium"), true},
        {win(7, "Casino - Chromium <>"), win(7, "Casino - Chromium"), false},
        {win(7, "Casino - Chromium <2a>"), win(7, "Casino - Chromium"), false},
        {win(7, "Casino - Chromium 2"), win(7, "Casino - Chromium"), false},
        // Retitled between the two looks: the same place and size still tell it.
        {win(7, "new", frame), win(7, "old", frame), true},
        {win(7, "new", frame), win(7, "old", {10, 20, 410, 321}), false},
        {win(7, "new"), win(7, "old"), false}, // no size told on either side
        // Another process, or one the X display cannot tell: never the same window.
        {win(8, "Terminal"), win(7, "Terminal"), false},
        {win(7, "Terminal"), win(0, "Terminal"), false},
        {win(7, "t", frame), win(0, "u", frame), false},
        {win(7, "t", frame), win(0, "t", frame), false},
        // An X program that names no process of its own: title, place and size together.
        {win(0, "Casino", frame), win(7, "Casino", frame), true},
        {win(0, "Casino <2>", frame), win(7, "Casino", frame), true},
        {win(0, "Casino"), win(7, "Casino"), false},
        {win(0, "Casino", frame), win(7, "Casino", {0, 0, 400, 300}), false},
        {win(0, "other", frame), win(7, "Casino", frame), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sameJoinedWindow(c.listed, c.x), c.same) << c.listed.title << " / " << c.x.title;
}

WindowInfo wlr(int32_t pid, const std::string& title, const std::string& appId, uint32_t xWindow = 0,
               bool native = false) {
    // No frame is passed, so sameWlrWindow has to decide without place and size.
    WindowInfo w = win(pid, title);
    w.wmClass = appId;
    w.xWindow = xWindow;
    w.nativeWayland = native;
    return w;
}

WindowInfo xwin(uint64_t id, int32_t pid, const std::string& title, const std::string& cls) {
    WindowInfo w = win(pid, title, {10, 20, 410, 320});
    // The handle set below is the X window's own id, the number that xWindow on the compositor's
    // side is compared with.
    w.handle = id;
    w.wmClass = cls;
    return w;
}

TEST(JoinedWindows, TheWlrootsTwinOfAnXWindow) {
    struct Case {
        WindowInfo listed, x;
        bool same;
    };
    // The strongest evidence comes first. An X window id decides alone, so 0x400006 against
    // 0x400005 is refused although process, title and class agree. A window known to be native is
    // never a twin. After that the title must match, together with the process if both sides know
    // it, or else with a class that is not empty.
    const Case cases[] = {
        // sway names the X window: that alone decides, whatever the titles say.
        {wlr(0, "xterm", "XTerm", 0x400005), xwin(0x400005, 7, "xterm", "XTerm"), true},
        {wlr(0, "retitled", "XTerm", 0x400005), xwin(0x400005, 7, "xterm", "XTerm"), true},
        {wlr(7, "xterm", "XTerm", 0x400006), xwin(0x400005, 7, "xterm", "XTerm"), false},
        // sway says it is a Wayland program's window: never an X one, even of the same program.
        {wlr(7, "xterm", "XTerm", 0, true), xwin(0x400005, 7, "xterm", "XTerm"), false},
        // Elsewhere: the title and the process.
        {wlr(7, "Casino", "chromium"), xwin(0x400005, 7, "Casino", "chromium"), true},
        {wlr(8, "Casino", "chromium"), xwin(0x400005, 7, "Casino", "chromium"), false},
        {wlr(7, "Casino 2", "chromium"), xwin(0x400005, 7, "Casino", "chromium"), false},
        // A process unknown on one side: the title and the X class as the app id.
        {wlr(0, "Casino", "chromium"), xwin(0x400005, 7, "Casino", "chromium"), true},
        {wlr(7, "Casino", "chromium"), xwin(0x400005, 0, "Casino", "chromium"), true},
        {wlr(0, "Casino", "org.gnome.Foo"), xwin(0x400005, 7, "Casino", "chromium"), false},
        {wlr(0, "Casino", ""), xwin(0x400005, 0, "Casino", ""), false}, // the title alone
        {wlr(0, "other", "chromium"), xwin(0x400005, 7, "Casino", "chromium"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sameWlrWindow(c.listed, c.x), c.same) << c.listed.title << " / " << c.x.title;
}

} // namespace

namespace {

// A service with a fixed list that records what it was asked to do.
struct ListedWindows : DesktopWindows {
    std::vector<WindowInfo> list;
    // Handle and command of each call, in the order they came.
    std::vector<std::pair<uint64_t, int>> shown;
    std::vector<uint64_t> closeRequests;
    std::vector<WindowInfo> EnumWindows() override { return list; }
    bool GetSmallIcon(uint64_t, IconImage&) override { return false; }
    // Succeeds for any handle, so a true result does not show which service was asked; only the
    // recorded calls do.
    bool ShowWindow(uint64_t h, int cmd) override {
        shown.emplace_back(h, cmd);
        return true;
    }
    bool PostClose(uint64_t) override { return true; }
    bool PostCloseRequest(uint64_t h) override {
        closeRequests.push_back(h);
        return true;
    }
};

TEST(JoinedWindows, EachWindowOnceAndItsActionsToItsOwnService) {
    auto compositor = std::make_unique<ListedWindows>();
    auto x = std::make_unique<ListedWindows>();
    // Plain pointers are taken before the services are moved into the joined one, which owns them
    // from then on, so they are valid only as long as joined lives.
    ListedWindows* c = compositor.get();
    ListedWindows* xs = x.get();
    WindowInfo popup = win(7, "Casino - Chromium");
    popup.handle = 0x800003;
    popup.role = "pop-up";
    xs->list = {popup};
    WindowInfo twin = win(7, "Casino - Chromium");
    twin.handle = 1234567;
    WindowInfo native = win(9, "Kate");
    native.handle = 7654321;
    WindowInfo clash = win(11, "clash");
    clash.handle = 0x800003; // a number the X window has
    c->list = {twin, native, clash};
    auto joined = joinWindows(std::move(compositor), std::move(x));
    // The handle has to be looked up in the compositor's list at the time of the call, because no
    // EnumWindows has come before.
    EXPECT_TRUE(joined->ShowWindow(7654321, SW_HIDE)) << "found before any listing";
    const auto windows = joined->EnumWindows();
    // Two of the four windows are left. The twin goes because process and title match the pop-up,
    // and the clash goes because one handle must not mean two windows. The compositor's windows
    // come first, then the X display's.
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0].handle, 7654321u);
    EXPECT_EQ(windows[1].handle, 0x800003u);
    EXPECT_EQ(windows[1].role, "pop-up") << "the X display's account of its window";
    EXPECT_TRUE(joined->ShowWindow(0x800003, SW_HIDE));
    EXPECT_TRUE(joined->PostCloseRequest(0x800003));
    // A number on neither list (the twin's, a window another run withdrew): the X display's.
    EXPECT_TRUE(joined->ShowWindow(1234567, SW_HIDE));
    EXPECT_TRUE(joined->ShowWindow(42, SW_SHOW));
    // Only the native window's action went to the compositor; the clashing number 0x800003 went to
    // the X display, in keeping with the listing.
    EXPECT_EQ(c->shown, (std::vector<std::pair<uint64_t, int>>{{7654321, SW_HIDE}}));
    EXPECT_EQ(xs->shown, (std::vector<std::pair<uint64_t, int>>{
                             {0x800003, SW_HIDE}, {1234567, SW_HIDE}, {42, SW_SHOW}}));
    EXPECT_EQ(xs->closeRequests, std::vector<uint64_t>{0x800003});
    EXPECT_TRUE(c->closeRequests.empty());
}

TEST(JoinedWindows, AWlrootsListKeepsItsNativeWindowsAndDropsItsXOnes) {
    auto compositor = std::make_unique<ListedWindows>();
    auto x = std::make_unique<ListedWindows>();
    ListedWindows* c = compositor.get();
    x->list = {xwin(0x400005, 7, "xterm", "XTerm")};
    WindowInfo xterm = wlr(0, "xterm", "XTerm", 0x400005);
    xterm.handle = 111;
    // Title and class equal those of the X window and the process is unknown, which would
    // otherwise make it a twin. The native flag alone keeps it in the list.
    WindowInfo native = wlr(0, "xterm", "XTerm", 0, true); // the same name, a Wayland program
    native.handle = 222;
    WindowInfo gone = wlr(0, "closed", "XTerm", 0x400009); // X window no longer on the X display
    gone.handle = 333;
    c->list = {xterm, native, gone};
    // The rule for twins is passed in here; it finds xterm by the X window id 0x400005 that both
    // sides name.
    auto joined = joinWindows(std::move(compositor), std::move(x), sameWlrWindow);
    std::vector<uint64_t> handles;
    for (const WindowInfo& w : joined->EnumWindows())
        handles.push_back(w.handle);
    // 111 is dropped as the twin. 333 stays, because the X window it names is not on the X
    // display's list and so nothing else stands for it.
    EXPECT_EQ(handles, (std::vector<uint64_t>{222, 333, 0x400005}));
    EXPECT_TRUE(joined->ShowWindow(222, SW_HIDE));
    EXPECT_EQ(c->shown, (std::vector<std::pair<uint64_t, int>>{{222, SW_HIDE}}));
}

} // namespace
