/*
 * Checks how the window services of a Linux session are chosen, how an app id becomes a window
 * handle or an owning process, and how sway's JSON replies are read. The plain functions get
 * literal strings, often as tables of cases. The process lookup runs over a temporary tree laid
 * out like /proc, a data folder and a program folder, so the processes and programs of the real
 * machine play no part. Where a compositor, bus or sway socket would be reached, the path given
 * does not exist, which pins down the answers a caller gets when nothing is there.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

#include "platform/linux/sway_ipc.h"
#include "platform/linux/wayland_windows.h"
#include "platform/linux/window_owner.h"
#include "platform/linux/window_session.h"
#include "support/fixture_tree.h"
#include "support/scoped_env.h"

namespace {

// A session counts as Wayland when the display name is set and not empty and the type is not x11.
// The type alone never makes it one: an empty name with type "wayland" gives X11, while
// "wayland-0" with type "tty" gives Wayland.
TEST(WindowSession, WaylandOnlyOutsideAnXSession) {
    struct Case {
        const char* wayland;
        const char* type;
        WindowSession session;
    };
    const Case cases[] = {
        {"wayland-0", "wayland", WindowSession::Wayland},
        {"wayland-0", nullptr, WindowSession::Wayland}, // a compositor started without a login manager
        {"wayland-0", "tty", WindowSession::Wayland},
        {"/run/user/1000/wayland-1", "", WindowSession::Wayland},
        // A compositor nested in an X desktop: its programs still belong to the X session.
        {"wayland-1", "x11", WindowSession::X11},
        {"", "wayland", WindowSession::X11},
        {nullptr, "wayland", WindowSession::X11},
        {nullptr, nullptr, WindowSession::X11},
    };
    // Null stands for a variable that is not set and is printed as "(unset)", so a failing row can
    // be told from the one with an empty string.
    for (const Case& c : cases)
        EXPECT_EQ(windowSessionOf(c.wayland, c.type), c.session)
            << (c.wayland ? c.wayland : "(unset)") << " " << (c.type ? c.type : "(unset)");
}

// The services a session gets: a Wayland session whose compositor lists no windows (here: none
// answers) sees only X programs' windows and has no keyboard without a portal; an X session is X's.
TEST(WindowSession, PlasmaByTheCurrentDesktop) {
    // The value is a colon-separated list in which one whole entry must be KDE. "ubuntu:KDE"
    // matches by its second entry, while KDEX and XKDE merely contain the letters.
    for (const char* kde : {"KDE", "ubuntu:KDE", "KDE:Plasma"})
        EXPECT_TRUE(plasmaDesktop(kde)) << kde;
    for (const char* other : {"GNOME", "ubuntu:GNOME", "sway", "KDEX", "XKDE", "", ":"})
        EXPECT_FALSE(plasmaDesktop(other)) << other;
    EXPECT_FALSE(plasmaDesktop(nullptr));
}

TEST(WindowSession, TheServicesOfTheSession) {
    // A Wayland client takes an absolute path as the socket itself, not as a name below
    // XDG_RUNTIME_DIR, so the compositor of the desktop running the tests is not reached.
    ScopedEnv display("WAYLAND_DISPLAY", "/nonexistent/wayland-7");
    // Keeps the portal lookup off the real session bus, whose portal could otherwise make the
    // keyboard available.
    ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    {
        ScopedEnv type("XDG_SESSION_TYPE", "wayland");
        {
            ScopedEnv desktop("XDG_CURRENT_DESKTOP", "GNOME");
            auto windows = makeSessionDesktopWindows();
            EXPECT_FALSE(windows->seesAllWindows());
            EXPECT_EQ(windows->whyUnseen(), UnseenWindows::NoWindowList);
        }
        // The GNOME value ended with its block. The compositor is just as unreachable as before,
        // so the desktop's name alone changes the reason given for unseen windows.
        ScopedEnv desktop("XDG_CURRENT_DESKTOP", "KDE");
        auto windows = makeSessionDesktopWindows();
        EXPECT_FALSE(windows->seesAllWindows());
        EXPECT_EQ(windows->whyUnseen(), UnseenWindows::InstalledOnly)
            << "Plasma keeps its list from this copy";
        // The factory hands back an object even when no portal answers, so a caller has to ask
        // available() before relying on it.
        auto keyboard = makeSessionKeyboard();
        EXPECT_FALSE(keyboard->readsEveryKey()) << "the portal's";
        EXPECT_FALSE(keyboard->available());
    }
    // WAYLAND_DISPLAY is still set here, so this also shows that the type x11 wins over it, as for
    // a nested compositor.
    ScopedEnv type("XDG_SESSION_TYPE", "x11");
    EXPECT_TRUE(makeSessionDesktopWindows()->seesAllWindows());
    EXPECT_TRUE(makeSessionKeyboard()->readsEveryKey()) << "the X display's";
}

// The handle must follow from app id, process and rank alone, so the same three give the same
// number again. An empty app id and pid 0 are valid input and still get a handle.
TEST(WaylandWindowHandle, SameInEveryRunAndInTheTerminalsRange) {
    EXPECT_EQ(stableWindowHandle("org.gnome.Foo", 4711, 0), stableWindowHandle("org.gnome.Foo", 4711, 0));
    std::set<uint32_t> seen;
    for (const char* app : {"", "foot", "org.gnome.Foo", "firefox"})
        for (int32_t pid : {0, 1, 4711})
            for (uint32_t rank : {0u, 1u, 2u}) {
                const uint32_t h = stableWindowHandle(app, pid, rank);
                // Zero is left out of the range, and the upper bound keeps the top bit clear, so
                // the handle stays positive as a signed 32-bit number.
                EXPECT_GE(h, 1u);
                EXPECT_LE(h, 0x7FFFFFFFu);
                seen.insert(h);
            }
    // 4 app ids, 3 pids and 3 ranks make 36 handles. Two equal ones would leave the set smaller.
    EXPECT_EQ(seen.size(), 36u) << "each app, process and rank its own number";
}

TEST(WindowOwner, UnitOfCgroup) {
    EXPECT_EQ(unitOfCgroup("0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
                           "app-gnome-org.gnome.Foo-4711.scope\n"),
              "app-gnome-org.gnome.Foo-4711.scope");
    // systemd's own hierarchy says it on cgroup v1.
    EXPECT_EQ(unitOfCgroup("4:memory:/user.slice\n1:name=systemd:/user.slice/app-foot-12.scope\n"),
              "app-foot-12.scope");
    // The root group has no unit, and neither has empty text. Both give an empty string.
    EXPECT_EQ(unitOfCgroup("0::/\n"), "");
    EXPECT_EQ(unitOfCgroup(""), "");
}

TEST(WindowOwner, UnitStartsApp) {
    struct Case {
        const char* unit;
        const char* appId;
        bool starts;
    };
    const Case cases[] = {
        {"app-gnome-org.gnome.Foo-4711.scope", "org.gnome.Foo", true},
        {"app-org.gnome.Foo-4711.scope", "org.gnome.Foo", true},
        {"app-kde-org.kde.dolphin@a1b2.service", "org.kde.dolphin", true},
        {"app-org.kde.dolphin.service", "org.kde.dolphin", true},
        // systemd writes an id's dashes as \x2d.
        {"app-gnome-gnome\\x2dterminal-99.scope", "gnome-terminal", true},
        {"app-gnome-gnome-terminal-99.scope", "gnome-terminal", false},
        // Only the whole id between the parts counts.
        {"app-gnome-org.gnome.FooBar-4711.scope", "org.gnome.Foo", false},
        {"app-gnome-xorg.gnome.Foo-4711.scope", "org.gnome.Foo", false},
        {"app-gnome-org.gnome.Foo.scope", "org.gnome.Foo", false}, // a scope always has its random part
        {"session-2.scope", "session", false},
        {"app-foot-1.slice", "foot", false},
        {"app-foot-1.scope", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unitStartsApp(c.unit, c.appId), c.starts) << c.unit << " " << c.appId;
}

// A /proc of a few processes: stat (its parent), cgroup and exe (a link to a real file).
class OwnerTree : public ::testing::Test {
protected:
    // The program name in stat holds spaces and brackets on purpose: process(101, 100, ...) writes
    // "101 (a (b) c) S 100 1 1 0". A reader has to look for the parent after the last closing
    // bracket, as splitting at spaces or at the first bracket would pick the wrong field.
    void process(int pid, int parent, const std::string& unit, const std::string& exe) {
        const std::string dir = "proc/" + std::to_string(pid);
        tree.write(dir + "/stat",
                   std::to_string(pid) + " (a (b) c) S " + std::to_string(parent) + " 1 1 0\n");
        tree.write(dir + "/cgroup",
                   "0::/user.slice/user-1000.slice/user@1000.service/app.slice/" + unit + "\n");
        // Without an exe link the process can be matched by its unit only.
        if (!exe.empty())
            std::filesystem::create_symlink(exe, tree.path(dir + "/exe"));
    }
    void entry(const std::string& appId, const std::string& exec) {
        tree.write("share/applications/" + appId + ".desktop",
                   "[Desktop Entry]\nType=Application\nName=A\nExec=" + exec + "\n");
    }
    // Points every root into the tree and returns the pid found. The result is 0 when there is no
    // owner or no single one.
    int32_t owner(const std::string& appId) {
        WindowOwnerRoots roots;
        roots.proc = tree.path("proc");
        roots.dataDirs = {tree.path("share")};
        roots.path = tree.path("bin");
        return windowOwner(appId, roots);
    }
    void program(const std::string& name) {
        tree.write("bin/" + name, "#!/bin/sh\n");
        // A newly written file has no execute permission, which a program on the search path
        // needs.
        std::filesystem::permissions(tree.path("bin/" + name), std::filesystem::perms::owner_all);
    }
    FixtureTree tree;
};

// 100 and 101 share the scope, but the parent of 101 is itself in it, so 100 is the one at the
// top. An id that is only the beginning of another, such as org.gnome, finds nothing.
TEST_F(OwnerTree, TheScopesMainProcess) {
    process(100, 1, "app-gnome-org.gnome.Foo-4711.scope", "");
    process(101, 100, "app-gnome-org.gnome.Foo-4711.scope", ""); // its helper
    process(200, 1, "app-gnome-org.other.App-1.scope", "");
    EXPECT_EQ(owner("org.gnome.Foo"), 100);
    EXPECT_EQ(owner("org.other.App"), 200);
    EXPECT_EQ(owner("org.gnome"), 0);
    EXPECT_EQ(owner(""), 0);
}

TEST_F(OwnerTree, TwoInstancesNameNoProcess) {
    process(100, 1, "app-gnome-org.gnome.Foo-1.scope", "");
    process(300, 1, "app-gnome-org.gnome.Foo-2.scope", "");
    EXPECT_EQ(owner("org.gnome.Foo"), 0) << "either could own the window";
}

// session-2.scope names no app, so the owner comes from the entry's Exec line. "foo --new-window
// %U" is cut down to foo, found in bin and compared with the exe links. That leaves 400 with its
// child 401 as one owner, while 500 and 501 both have parent 1 and cancel each other out.
TEST_F(OwnerTree, TheDesktopEntrysProgramWithoutAScope) {
    program("foo");
    program("bar");
    entry("org.example.Foo", "foo --new-window %U");
    entry("org.example.Bar", tree.path("bin/bar"));
    entry("org.example.Gone", "gone-program");
    process(400, 1, "session-2.scope", tree.path("bin/foo"));
    process(401, 400, "session-2.scope", tree.path("bin/foo")); // a child of the same program
    process(500, 1, "session-2.scope", tree.path("bin/bar"));
    process(501, 1, "session-2.scope", tree.path("bin/bar"));
    EXPECT_EQ(owner("org.example.Foo"), 400);
    EXPECT_EQ(owner("org.example.Bar"), 0) << "two separate processes of the program";
    EXPECT_EQ(owner("org.example.Gone"), 0);
    EXPECT_EQ(owner("org.example.None"), 0) << "no desktop entry";
    EXPECT_EQ(owner("../share/applications/org.example.Foo"), 0) << "an app id is no path";
}

// proc/150 has no files to read and proc/self is not a number. Neither may stop the search or
// count as a second owner.
TEST_F(OwnerTree, AProcessGoneMidwayIsPassedOver) {
    process(100, 1, "app-gnome-org.gnome.Foo-4711.scope", "");
    tree.mkdir("proc/150"); // ended between the listing and the reading of its files
    tree.mkdir("proc/self");
    EXPECT_EQ(owner("org.gnome.Foo"), 100);
}

// Views come in tree order, a workspace's tiled ones before its floating ones: ids 9, 6, 7, 10.
// Node 8 has no pid and is left out, being only a container.
TEST(SwayTree, ViewsWithTheirWorkspaces) {
    const std::string tree = R"({"id":1,"type":"root","nodes":[
        {"id":2,"type":"output","name":"__i3","nodes":[{"id":3,"type":"workspace","name":"__i3_scratch",
            "nodes":[],"floating_nodes":[{"id":9,"type":"floating_con","pid":77,"app_id":"foot","name":"hidden"}]}]},
        {"id":4,"type":"output","name":"HEADLESS-1","nodes":[{"id":5,"type":"workspace","name":"1 \"main\"",
            "nodes":[{"id":6,"type":"con","pid":42,"app_id":"org.gnome.Foo","name":"Foo window","nodes":[]},
                     {"id":7,"type":"con","pid":43,"app_id":null,"shell":"xwayland","window":4194317,"window_properties":{"class":"XTerm"},"name":"xterm"},
                     {"id":8,"type":"con","name":"a split without a program","nodes":[]}],
            "floating_nodes":[{"id":10,"type":"floating_con","pid":44,"app_id":"bar","name":"float"}]}]}]})";
    const std::vector<SwayView> views = swayViewsOfTree(tree);
    // An assertion that ends the test, since the lines below index up to views[3].
    ASSERT_EQ(views.size(), 4u);
    EXPECT_EQ(views[0].id, 9);
    EXPECT_EQ(views[0].workspace, "__i3_scratch");
    EXPECT_TRUE(views[0].floating);
    EXPECT_EQ(views[1].appId, "org.gnome.Foo");
    EXPECT_EQ(views[1].title, "Foo window");
    EXPECT_EQ(views[1].pid, 42);
    EXPECT_EQ(views[1].workspace, "1 \"main\"");
    EXPECT_FALSE(views[1].floating);
    EXPECT_EQ(views[2].appId, "XTerm") << "an X window's class in the app id's place";
    EXPECT_EQ(views[2].xWindow, 4194317u) << "an X program's view tells its X window";
    EXPECT_EQ(views[1].xWindow, 0u) << "a Wayland program's view has none";
    EXPECT_EQ(views[3].id, 10);
    // Text that is not JSON, and JSON whose top is not an object, both give an empty list.
    EXPECT_TRUE(swayViewsOfTree("not json").empty());
    EXPECT_TRUE(swayViewsOfTree("[]").empty());
}

// Every answer in the list must report success, and an empty list or no reply counts as failure.
// Quoting wraps the text in quotes and puts a backslash before each inner quote and backslash.
TEST(SwayTree, CommandAnswersAndQuoting) {
    EXPECT_TRUE(swayCommandsSucceeded(R"([{"success":true},{"success":true}])"));
    EXPECT_FALSE(
        swayCommandsSucceeded(R"([{"success":true},{"success":false,"error":"No matching node."}])"));
    EXPECT_FALSE(swayCommandsSucceeded("[]"));
    EXPECT_FALSE(swayCommandsSucceeded(""));
    EXPECT_EQ(swayQuoted("1 \"main\" \\x"), R"("1 \"main\" \\x")");
}

// Building the object without a reachable socket is allowed. The failure shows in the calls, as an
// empty list or false.
TEST(SwayIpcSocket, NoSwayNoAnswer) {
    SwayIpc ipc("/nonexistent/sway-ipc.sock");
    EXPECT_TRUE(ipc.views().empty());
    EXPECT_FALSE(ipc.run("nop"));
}

// Here the factory itself returns null, so a caller must test the pointer before use.
TEST(WlrWindows, NoCompositorNoService) {
    EXPECT_EQ(makeWlrDesktopWindows("/nonexistent/wayland-9"), nullptr);
}

} // namespace
