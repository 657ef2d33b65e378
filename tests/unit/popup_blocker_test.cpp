/*
 * Exercises the pop-up blocker against a simulated desktop and clock, and the file format of its
 * allowed list. A test puts window records on the desktop, runs passes of BlockPopups and moves
 * the clock between them: one pass hides a pop-up, and a pass after the rest asks it to close and
 * logs it. Allowed titles come from that log and are kept in a file that a later blocker reads
 * back. The rest and the memory of handled windows live in the blocker, while windows, requests
 * and time live in the simulation, so tests clear or advance these between steps. The last group
 * feeds the parser, formatter and title cutter directly.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sim/sim_platform.h"
#include "protection/popups.h"

namespace {

// A pop-up its browser opened, as the desktop lists it: outer size w x h, a 60-pixel frame and
// tool bars, and the marks the browser of that class gives its pop-ups (Chromium's role and
// instance, Firefox's small smallest width); other classes get none.
WindowInfo browserWindow(uint64_t handle, const std::string& title, int w = 400, int h = 300,
                         const std::string& cls = "Chromium") {
    WindowInfo i;
    i.handle = handle;
    i.title = title;
    i.wmClass = cls;
    i.visible = true;
    i.window = {100, 100, 100 + w, 100 + h};
    i.client = {100, 160, 100 + w, 100 + h};
    // The class is lowered so that "firefox-esr" and "firefox" take the same branch. The cast
    // matters because tolower is undefined for negative char values.
    std::string lower;
    for (char c : cls)
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("firefox") != std::string::npos) {
        i.wmInstance = "Navigator";
        i.role = "browser";
        i.minWidth = 95;
    } else if (cls != "IEFrame") {
        // The instance is the lowered class, so "Google-chrome" gives "google-chrome". An XTerm
        // window gets the pop-up role here too, which leaves its class as the reason it is spared.
        i.wmInstance = lower;
        i.role = "pop-up";
    }
    return i;
}

// Reads in binary so that no byte is translated. A file that cannot be opened gives an empty
// string, not an error.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Writes the low byte first whatever the host's byte order: 400 is 0x190 and becomes 90 01 00 00.
// The unsigned cast lets negative values, such as -1, come out as their two's complement bytes.
std::string int32Bytes(int32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i)
        s += char((uint32_t(v) >> (8 * i)) & 0xFF);
    return s;
}

// One record of the allowed list's file: the sizes (those of browserWindow's default), then the
// title and whatever follows its end.
std::string recordBytes(const std::string& title, char filler = '\0', int32_t w = 400) {
    // Outer width and height come first, then those of the client area: 300 less the 60-pixel
    // frame gives 240. With the 400-byte title buffer a record is 416 bytes long.
    std::string r = int32Bytes(w) + int32Bytes(300) + int32Bytes(400) + int32Bytes(240);
    std::string buffer = title;
    // Pads a short title with the filler or cuts a long one to 400 bytes. A title of exactly 400
    // bytes leaves no room for the terminator, which a parser test relies on.
    buffer.resize(400, filler);
    if (title.size() < 400)
        buffer[title.size()] = '\0';
    return r + buffer;
}

class PopupBlockerTest : public ::testing::Test {
protected:
    std::string path() const { return dir.filePath("apops.dat").toStdString(); }
    SimDesktopWindows& desk() { return plat.sim.simWindows(); }
    SimClock& clock() { return plat.sim.simClock(); }
    // Also false for a window that is no longer listed, so a false here does not by itself show
    // that the window is visible; tests pair it with listed where that matters.
    bool hidden(uint64_t h) {
        for (const WindowInfo& w : desk().windows)
            if (w.handle == h)
                return !w.visible;
        return false;
    }
    bool listed(uint64_t h) {
        for (const WindowInfo& w : desk().windows)
            if (w.handle == h)
                return true;
        return false;
    }
    // Hides on one pass and closes on the pass a rest later; the number logged by the second.
    int hideAndClose(PopupBlocker& b, bool allowSelected = false) {
        // The first count is dropped. If an earlier hide's rest were still running, this pass
        // would do nothing and the next would merely hide, so tests that reuse a blocker advance
        // the clock by RestMs before calling.
        b.BlockPopups(allowSelected);
        clock().advance(PopupBlocker::RestMs);
        return b.BlockPopups(allowSelected);
    }

    // Google Test builds a new fixture for each test, so every test starts with an empty directory
    // and no allowed list.
    QTemporaryDir dir;
    ScopedSimPlatform plat;
};

TEST_F(PopupBlockerTest, WhichWindowsAreTakenForPopups) {
    // The area must stay below 350,000 pixels: 699 x 500 is 349,500 and is blocked, 700 x 500 is
    // not. Title words match with their case and anywhere in the text, so "Advanced" counts
    // through its "Ad" while "AD SPACE" does not.
    struct Case {
        const char* what;
        WindowInfo window;
        bool blocked;
    } cases[] = {
        {"just under the area limit (699 x 500)", browserWindow(1, "Free", 699, 500, "IEFrame"), true},
        {"at the area limit (700 x 500)", browserWindow(1, "Free", 700, 500, "IEFrame"), false},
        {"Advanced holds Ad", browserWindow(1, "Advanced"), true},
        {"free in lower case only", browserWindow(1, "get it free now"), false},
        {"AD in capitals", browserWindow(1, "AD SPACE"), false},
        {"Traffic", browserWindow(1, "More Traffic"), true},
        {"Casino", browserWindow(1, "Casino Royal"), true},
        {"Click", browserWindow(1, "Click here"), true},
        {"no telling word", browserWindow(1, "News"), false},
        {"Firefox's class", browserWindow(1, "Free", 400, 300, "firefox"), true},
        {"Firefox ESR's class", browserWindow(1, "Free", 400, 300, "firefox-esr"), true},
        {"lower-case Chromium class", browserWindow(1, "Free", 400, 300, "chromium"), true},
        {"Google Chrome's class", browserWindow(1, "Free", 400, 300, "Google-chrome"), true},
        {"class with blanks around it", browserWindow(1, "Free", 400, 300, " Chromium "), true},
        {"a terminal", browserWindow(1, "Free Casino", 400, 300, "XTerm"), false},
        {"a class of another case", browserWindow(1, "Free", 400, 300, "CHROMIUM"), false},
        {"no class", browserWindow(1, "Free", 400, 300, ""), false},
        {"zero size", browserWindow(1, "Free", 0, 0), true},
    };
    for (const Case& c : cases) {
        desk().windows = {c.window};
        // All cases use handle 1, so each needs a new blocker; a shared one would still be resting
        // or would remember the window from the case before.
        PopupBlocker b(path());
        b.BlockPopups(false);
        EXPECT_EQ(hidden(1), c.blocked) << c.what;
    }
}

TEST_F(PopupBlockerTest, RoleTypeOwnerModalAndMinimised) {
    // The starting window has a telling title, a small size and Chromium's pop-up marks, so it
    // would be blocked. Each row changes one trait, and that trait alone must spare it. The first
    // row shows that the marks do not suffice without a telling word.
    struct Case {
        const char* what;
        void (*change)(WindowInfo&);
        bool blocked;
    } cases[] = {
        {"a pop-up with a plain title", [](WindowInfo& w) { w.title = "Sign in"; }, false},
        {"a dialog", [](WindowInfo& w) { w.type = WindowType::Dialog; }, false},
        {"a type of its own", [](WindowInfo& w) { w.type = WindowType::Other; }, false},
        // A Wayland compositor's list tells no kind and no size: such a window is never judged.
        {"a kind the desktop does not tell",
         [](WindowInfo& w) { w.type = WindowType::Unknown, w.window = w.client = {}; }, false},
        {"transient for another window", [](WindowInfo& w) { w.transientFor = 0x400001; }, false},
        {"modal", [](WindowInfo& w) { w.modal = true; }, false},
        {"minimised", [](WindowInfo& w) { w.iconic = true; }, false},
    };
    for (const Case& c : cases) {
        WindowInfo w = browserWindow(1, "Win a Free Prize");
        c.change(w);
        desk().windows = {w};
        PopupBlocker b(path());
        EXPECT_EQ(hideAndClose(b), c.blocked ? 1 : 0) << c.what;
        EXPECT_EQ(listed(1), !c.blocked) << c.what;
        EXPECT_EQ(desk().closeRequests.empty(), !c.blocked) << c.what;
        // The simulation outlives the blocker of each case, so its records must be emptied or the
        // next case would see old requests.
        desk().closeRequests.clear();
        desk().shows.clear();
    }
}

TEST_F(PopupBlockerTest, OnlyWindowsTheBrowserOpenedAsPopupsAreTouched) {
    // All 500 x 500 with telling titles; the marks are those Debian's chromium and firefox-esr give.
    auto chromium = [](const char* title, const char* instance, const char* role) {
        WindowInfo w = browserWindow(1, title, 500, 500, "Chromium");
        w.wmInstance = instance;
        w.role = role;
        return w;
    };
    auto firefox = [](const char* title, const char* instance, const char* role, int minWidth) {
        WindowInfo w = browserWindow(1, title, 500, 500, "firefox-esr");
        w.wmInstance = instance;
        w.role = role;
        w.minWidth = minWidth;
        return w;
    };
    // 500 x 500 is 250,000 pixels, well under the area limit, so size decides none of the cases
    // built by these helpers.
    WindowInfo chrome = chromium("Free Prize", "google-chrome", "pop-up");
    chrome.wmClass = "Google-chrome";
    // "News" has no telling word, so these windows can be blocked only for the height between the
    // outer top and the client top. The copies are taken after 25 is set, so adding 1, 7 and 17
    // gives 26, 32 and 42.
    WindowInfo ieChrome25 = browserWindow(1, "News", 400, 300, "IEFrame");
    ieChrome25.client.top = ieChrome25.window.top + 25;
    WindowInfo ieChrome26 = ieChrome25, ieChrome32 = ieChrome25, ieChrome42 = ieChrome25;
    ieChrome26.client.top += 1;
    ieChrome32.client.top += 7;
    ieChrome42.client.top += 17;
    // For Chromium the role is not enough, since app windows carry "pop-up" too: the instance must
    // be the browser's name, alone or followed by a profile in brackets. Firefox gives its main
    // windows and pop-ups the same instance and role, so the smallest width tells them apart: 389
    // passes, 390 does not, and 0 means it was not given.
    struct Case {
        const char* what;
        WindowInfo window;
        bool blocked;
    } cases[] = {
        {"Chromium's window.open pop-up", chromium("Free Prize", "chromium", "pop-up"), true},
        {"... of a profile folder of its own", chromium("Free Prize", "chromium (/tmp/p)", "pop-up"), true},
        {"... of Google Chrome", chrome, true},
        {"Chromium's main window titled Admin Console", chromium("Admin Console", "chromium", "browser"),
         false},
        {"a Chromium --app window", chromium("Free Notes", "tmp_notes.html", "pop-up"), false},
        {"an installed web app", chromium("Team chat Ad", "crx_abcdefghijklmnop", "pop-up"), false},
        {"a window without a role", chromium("Free Prize", "chromium", ""), false},
        {"a name that only starts like the browser's", chromium("Free Prize", "chromiumapp", "pop-up"),
         false},
        {"Firefox's pop-up", firefox("Win a Free Prize", "Navigator", "browser", 95), true},
        {"Firefox's pop-up at 2x", firefox("Win a Free Prize", "Navigator", "browser", 190), true},
        {"Firefox's main window with Add-ons Manager",
         firefox("Add-ons Manager — Mozilla Firefox", "Navigator", "browser", 500), false},
        {"Firefox's main window, Adobe Acrobat",
         firefox("Adobe Acrobat: PDF tools — Mozilla Firefox", "Navigator", "browser", 500), false},
        {"a main window at the smallest width of old", firefox("Free", "Navigator", "browser", 390), false},
        {"just under it", firefox("Free", "Navigator", "browser", 389), true},
        {"a Firefox window naming no smallest width", firefox("Free", "Navigator", "browser", 0), false},
        {"a Firefox dialog", firefox("Free Library", "Places", "Organizer", 95), false},
        {"Internet Explorer, 25 pixels of caption", ieChrome25, true},
        {"... 26", ieChrome26, false},
        {"... 32", ieChrome32, true},
        {"... 42", ieChrome42, true},
        {"the caption rule is Internet Explorer's alone",
         [] {
             WindowInfo w = browserWindow(1, "News");
             w.client.top = w.window.top + 20;
             return w;
         }(),
         false},
    };
    for (const Case& c : cases) {
        desk().windows = {c.window};
        PopupBlocker b(path());
        EXPECT_EQ(hideAndClose(b), c.blocked ? 1 : 0) << c.what;
        EXPECT_EQ(listed(1), !c.blocked) << c.what;
        // The simulation records two ways of closing apart. Blocking must go through
        // closeRequests, leaving closes empty.
        EXPECT_TRUE(desk().closes.empty()) << c.what;
        desk().shows.clear();
        desk().closeRequests.clear();
    }
}

TEST_F(PopupBlockerTest, EveryClosedWindowIsLoggedAReusedIdIncluded) {
    desk().windows = {browserWindow(7, "Free Prize")};
    PopupBlocker b(path());
    ASSERT_EQ(hideAndClose(b), 1);
    ASSERT_FALSE(listed(7));
    // A later pop-up the desktop gives the same id.
    clock().advance(PopupBlocker::RestMs);
    // This pass sees an empty desktop, so the blocker can notice that 7 is gone before the id
    // returns. As it hides nothing it starts no rest, and the next pass can act without the clock
    // moving.
    b.BlockPopups(false);
    desk().windows = {browserWindow(7, "Casino Night")};
    EXPECT_EQ(hideAndClose(b), 1) << "a new window, a new record";
    ASSERT_EQ(b.BlockedCount(), 2);
    EXPECT_EQ(b.BlockedTitle(1), "Casino Night");

    // A window that stays after the request and whose id a new pop-up takes before the next look.
    desk().windows = {browserWindow(8, "Free Prize")};
    // A stubborn window stays on the desktop after being asked to close. No pass runs between its
    // request and the swap below, so the blocker never sees id 8 missing and must recognise the
    // new window by its different title.
    desk().stubborn = {8};
    clock().advance(PopupBlocker::RestMs);
    ASSERT_EQ(hideAndClose(b), 1);
    desk().windows = {browserWindow(8, "Click to Win")};
    desk().stubborn.clear();
    clock().advance(PopupBlocker::RestMs);
    EXPECT_EQ(hideAndClose(b), 1);
    ASSERT_EQ(b.BlockedCount(), 4);
    EXPECT_EQ(b.BlockedTitle(3), "Click to Win");

    // Its program showing the same window again is no new window.
    desk().windows = {browserWindow(9, "Free Prize")};
    desk().stubborn = {9};
    clock().advance(PopupBlocker::RestMs);
    ASSERT_EQ(hideAndClose(b), 1);
    // The counterpart to the swap above: id and title are unchanged and just the visibility flips,
    // so the blocker must not log it a second time.
    desk().windows[0].visible = true;
    clock().advance(PopupBlocker::RestMs);
    EXPECT_EQ(hideAndClose(b), 0);
    EXPECT_EQ(b.BlockedCount(), 5);
}

TEST_F(PopupBlockerTest, HiddenFirstThenClosedAfterTheRestAndLoggedOnce) {
    desk().windows = {browserWindow(1, "  Win a Free Prize "),
                      browserWindow(2, "Casino", 400, 300, "firefox")};
    desk().stubborn = {2};
    PopupBlocker b(path());
    EXPECT_EQ(b.BlockPopups(false), 0);
    EXPECT_TRUE(hidden(1));
    EXPECT_TRUE(hidden(2));
    EXPECT_TRUE(desk().closeRequests.empty()) << "hidden, not yet closed";

    // At 999 ms the pass must return without looking at the desktop, which is why window 3, added
    // during the rest, stays visible.
    clock().advance(PopupBlocker::RestMs - 1);
    desk().windows.push_back(browserWindow(3, "Free"));
    EXPECT_EQ(b.BlockPopups(false), 0);
    EXPECT_FALSE(hidden(3)) << "resting: nothing looked at";
    EXPECT_TRUE(desk().closeRequests.empty());

    clock().advance(1);
    // Both windows hidden first are counted, though 2 remains listed: a record is made when the
    // request goes out, not when the window disappears. Window 3 is merely hidden in this pass, so
    // it adds nothing to the count.
    EXPECT_EQ(b.BlockPopups(false), 2) << "the rest is over";
    EXPECT_FALSE(listed(1));
    EXPECT_TRUE(listed(2)) << "its program keeps it";
    EXPECT_TRUE(hidden(3)) << "a newcomer is hidden first";
    ASSERT_EQ(b.BlockedCount(), 2);
    EXPECT_EQ(b.BlockedTitle(0), "Win a Free Prize") << "without surrounding blanks";
    EXPECT_EQ(b.BlockedTitle(1), "Casino");
    // Indexes outside the log, past its end or negative, give an empty title.
    EXPECT_EQ(b.BlockedTitle(2), "");
    EXPECT_EQ(b.BlockedTitle(-1), "");
    EXPECT_TRUE(desk().closes.empty()) << "never through the window manager";

    clock().advance(PopupBlocker::RestMs);
    EXPECT_EQ(b.BlockPopups(false), 1) << "the newcomer; the stubborn one is asked again, not logged";
    // One request went out when the first rest ended and another one rest later, yet window 2 has
    // a single record.
    EXPECT_EQ(std::count(desk().closeRequests.begin(), desk().closeRequests.end(), 2u), 2);
    EXPECT_EQ(b.BlockedCount(), 3);
}

TEST_F(PopupBlockerTest, AWindowItsProgramKeepsComesBackTenSecondsAfterTheRequest) {
    desk().windows = {browserWindow(5, "Free")};
    desk().stubborn = {5};
    PopupBlocker b(path());
    EXPECT_EQ(hideAndClose(b), 1);
    // The number of requests so far serves as a base, so the later checks count just the repeats.
    const size_t asked = desk().closeRequests.size();
    desk().shows.clear();
    // The ten seconds run from the first request. The pass at 9999 ms asks again, but that repeat
    // does not restart the count, as the window is back 1 ms later.
    clock().advance(PopupBlocker::GiveBackAfterMs - 1);
    b.BlockPopups(false);
    EXPECT_TRUE(hidden(5)) << "9999 ms after the request";
    EXPECT_EQ(desk().closeRequests.size(), asked + 1);
    clock().advance(1);
    EXPECT_EQ(b.BlockPopups(false), 0);
    EXPECT_FALSE(hidden(5)) << "shown again at 10000 ms";
    EXPECT_EQ(desk().shows, (std::vector<std::pair<uint64_t, int>>{{5, SW_SHOW}}));
    EXPECT_EQ(b.BlockedCount(), 1) << "nothing more logged";
    // The window is visible again and its title still matches, so the blocker has to remember that
    // it gave this one back, or these passes would hide it again.
    for (int pass = 0; pass < 3; ++pass) {
        clock().advance(2000);
        b.BlockPopups(false);
    }
    EXPECT_FALSE(hidden(5)) << "left alone from then on";
    EXPECT_EQ(desk().closeRequests.size(), asked + 1);

    // A window that takes no close request is not cut off: it comes back at once, unlogged.
    desk().windows = {browserWindow(6, "Free")};
    // A refused request leads to a show in the same pass, hence exactly one hide and one show in
    // the list, and no record in the log.
    desk().unrequestable = {6};
    desk().shows.clear();
    EXPECT_EQ(hideAndClose(b), 0);
    EXPECT_FALSE(hidden(6));
    EXPECT_EQ(desk().shows, (std::vector<std::pair<uint64_t, int>>{{6, SW_HIDE}, {6, SW_SHOW}}));
    EXPECT_EQ(b.BlockedCount(), 1);
}

TEST_F(PopupBlockerTest, TheRestHoldsAcrossTheTickCounterWrapping) {
    // The hide happens 401 ticks before the 32-bit counter returns to 0. After 600 ms it reads
    // 199, and only a difference taken modulo 2^32 gives 600, still below the rest of 1000.
    clock().setTick(0xFFFFFFFFu - 400);
    desk().windows = {browserWindow(1, "Free")};
    PopupBlocker b(path());
    EXPECT_EQ(b.BlockPopups(false), 0);
    ASSERT_TRUE(hidden(1));
    clock().advance(600); // the counter has wrapped to a small number
    EXPECT_EQ(b.BlockPopups(false), 0);
    EXPECT_TRUE(listed(1)) << "still resting";
    clock().advance(400);
    EXPECT_EQ(b.BlockPopups(false), 1) << "1000 ms after the hide";

    // The ten seconds after a request count across the wrap as well.
    clock().setTick(0xFFFFFFFFu - 5000);
    desk().windows = {browserWindow(2, "Free")};
    desk().stubborn = {2};
    PopupBlocker again(path());
    EXPECT_EQ(hideAndClose(again), 1);
    clock().advance(PopupBlocker::GiveBackAfterMs - 1);
    again.BlockPopups(false);
    EXPECT_TRUE(hidden(2));
    clock().advance(1);
    again.BlockPopups(false);
    EXPECT_FALSE(hidden(2));
}

TEST_F(PopupBlockerTest, AllowedTitlesAreSparedWhileAllowingIsTicked) {
    desk().windows = {browserWindow(1, "Win a Free Prize")};
    PopupBlocker b(path());
    // No file exists yet, and that counts as a successful load of an empty list.
    ASSERT_TRUE(b.LoadAllowed());
    ASSERT_EQ(hideAndClose(b), 1);
    // The argument is an index into the blocked log, not a window handle. The sizes saved with the
    // title are those the window had, which is why the default record matches the file.
    b.AllowBlockedPopup(0);
    b.AllowBlockedPopup(7); // no such record: nothing changes
    ASSERT_EQ(b.allowed().size(), 1u);
    EXPECT_EQ(bytesOf(path()), int32Bytes(1) + recordBytes("Win a Free Prize")) << "written at once";

    // The two titles differ by one final character, so a comparison by beginning would wrongly
    // spare window 3.
    desk().windows = {browserWindow(2, "Win a Free Prize"), browserWindow(3, "Win a Free Prize!")};
    clock().advance(PopupBlocker::RestMs);
    b.BlockPopups(true);
    EXPECT_FALSE(hidden(2)) << "allowed";
    EXPECT_TRUE(hidden(3)) << "a title that is not quite the same";
    clock().advance(PopupBlocker::RestMs);
    b.BlockPopups(false);
    EXPECT_TRUE(hidden(2)) << "allowing not ticked: blocked like any other";

    b.ClearAllowedPopups();
    EXPECT_TRUE(b.allowed().empty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path()))) << "no file for an empty list";
    desk().windows = {browserWindow(5, "Win a Free Prize")};
    clock().advance(PopupBlocker::RestMs);
    b.BlockPopups(true);
    EXPECT_TRUE(hidden(5)) << "cleared";
}

TEST_F(PopupBlockerTest, AnAllowedWindowHiddenEarlierIsShownAgain) {
    desk().windows = {browserWindow(1, "Free")};
    PopupBlocker b(path());
    ASSERT_TRUE(b.LoadAllowed());
    ASSERT_EQ(hideAndClose(b), 1);
    // "Free" is now on the list, yet window 2 is hidden below because that pass runs with allowing
    // off.
    b.AllowBlockedPopup(0);
    desk().windows = {browserWindow(2, "Free")};
    clock().advance(PopupBlocker::RestMs);
    b.BlockPopups(false);
    ASSERT_TRUE(hidden(2));
    clock().advance(PopupBlocker::RestMs - 500);
    b.BlockPopups(true); // still resting
    clock().advance(500);
    // The rest has ended and allowing is on, so the pass shows the hidden window instead of asking
    // it to close. Nothing is logged, and the return is 0.
    EXPECT_EQ(b.BlockPopups(true), 0);
    EXPECT_FALSE(hidden(2));
    EXPECT_TRUE(listed(2));
}

TEST_F(PopupBlockerTest, TheFileIsReadAtTheStartAndWrittenAtTheEnd) {
    // Bytes after a title's end are kept, so an unchanged list is written back as it was.
    const std::string file =
        int32Bytes(2) + recordBytes("Casino Night", 'x', -5) + recordBytes("Free", '\x7f');
    // The odd filler bytes and the width of -5 have no use in matching but must survive, so the
    // writer may neither clean the padding nor correct the sizes.
    writeBytes(path(), file);
    // "Casino" is the beginning of the allowed "Casino Night" and must still be blocked.
    desk().windows = {browserWindow(1, "Casino Night"), browserWindow(2, "Casino")};
    {
        // The inner scope ends the blocker's life, so the check after it sees the file as the
        // destructor leaves it.
        PopupBlocker b(path());
        ASSERT_TRUE(b.LoadAllowed());
        ASSERT_EQ(b.allowed().size(), 2u);
        EXPECT_EQ(b.allowed()[0].title, "Casino Night");
        EXPECT_EQ(b.allowed()[1].title, "Free");
        b.BlockPopups(true);
        EXPECT_FALSE(hidden(1));
        EXPECT_TRUE(hidden(2));
    }
    EXPECT_EQ(bytesOf(path()), file) << "byte for byte";

    // A run that never read the list leaves the file alone.
    { PopupBlocker b(path()); }
    EXPECT_EQ(bytesOf(path()), file);

    // Read as empty: the file goes at the end.
    writeBytes(path(), int32Bytes(0));
    {
        PopupBlocker b(path());
        ASSERT_TRUE(b.LoadAllowed());
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path())));
}

TEST(AllowedPopupsFile, HostileFilesGiveOnlyTheRecordsTheyHold) {
    const std::string one = recordBytes("one"), two = recordBytes("two");
    // The parser takes whole records up to the count or the end of the data, whichever comes
    // first. A negative count gives none, and 208 bytes, half of a 416-byte record, are dropped.
    // The three-byte case passes its length because the string holds null bytes.
    struct Case {
        const char* what;
        std::string data;
        std::vector<std::string> titles;
    } cases[] = {
        {"empty", "", {}},
        {"three bytes", std::string("\x01\0\0", 3), {}},
        {"count alone", int32Bytes(1), {}},
        {"negative count", int32Bytes(-1) + one, {}},
        {"lowest count", int32Bytes(INT32_MIN) + one + two, {}},
        {"huge count, two records", int32Bytes(INT32_MAX) + one + two, {"one", "two"}},
        {"count two, one and a half records", int32Bytes(2) + one + two.substr(0, 208), {"one"}},
        {"count one, two records", int32Bytes(1) + one + two, {"one"}},
        {"title without its end",
         int32Bytes(1) + recordBytes(std::string(400, 'A'), 'A'),
         {std::string(400, 'A')}},
    };
    for (const Case& c : cases) {
        const auto records = parseAllowedPopups(c.data);
        std::vector<std::string> titles;
        for (const IWindow& r : records)
            titles.push_back(r.title);
        EXPECT_EQ(titles, c.titles) << c.what;
        // Shows that memory is not reserved from the untrusted count: with a count of INT32_MAX
        // and two records present, there may be room for at most two.
        EXPECT_LE(records.capacity(), c.titles.size()) << c.what << ": room for the count";
    }
    // A record whose title fills its buffer is written with its end.
    const auto full = parseAllowedPopups(int32Bytes(1) + recordBytes(std::string(400, 'A'), 'A'));
    // The parser accepts 400 bytes without a terminator, but the writer keeps the last byte for
    // one. The title therefore shrinks to 399 bytes on its way through the file, while the total
    // stays at a 4-byte count plus 416.
    const std::string written = formatAllowedPopups(full);
    ASSERT_EQ(written.size(), 4u + 416u);
    EXPECT_EQ(written.back(), '\0');
    EXPECT_EQ(parseAllowedPopups(written)[0].title, std::string(399, 'A'));
}

TEST(AllowedPopupsFile, LongTitlesAreStoredCutOnACharacterBoundary) {
    // These are the UTF-8 bytes of a three-byte and a two-byte character, used to place a
    // character across the limit of 399 bytes.
    const std::string euro = "\xE2\x82\xAC", e = "\xC3\xA9";
    // A character that would cross the limit is dropped whole: 398 letters and a two-byte one need
    // 400, so 398 bytes remain, while 397 and the same letter fit exactly. Bytes that are all
    // continuations have no boundary to step back to, so they are cut at 399 instead of shrinking
    // to nothing.
    struct Case {
        const char* what;
        std::string title;
        size_t kept;
    } cases[] = {
        {"399 bytes", std::string(399, 'a'), 399},
        {"400 bytes", std::string(400, 'a'), 399},
        {"a two-byte letter across the end", std::string(398, 'a') + e + "zz", 398},
        {"a two-byte letter that just fits", std::string(397, 'a') + e + "zz", 399},
        {"a euro sign across the end", std::string(397, 'a') + euro + "zz", 397},
        {"a euro sign ending at the end", std::string(396, 'a') + euro + "zz", 399},
        {"not UTF-8", std::string(500, '\x80'), 399},
        {"100,000 characters", std::string(100000, 'x'), 399},
    };
    for (const Case& c : cases)
        EXPECT_EQ(storedTitle(c.title), c.title.substr(0, c.kept)) << c.what;
}

TEST_F(PopupBlockerTest, ALongTitleIsComparedWhole) {
    // The shared part is 420 bytes, beyond the 399 that a file record keeps, so the two titles
    // differ only in text the file cannot hold.
    const std::string shared = "Free " + std::string(415, 'x');
    const std::string title = shared + " first", other = shared + " second";
    desk().windows = {browserWindow(1, title)};
    {
        PopupBlocker b(path());
        ASSERT_TRUE(b.LoadAllowed());
        ASSERT_EQ(hideAndClose(b), 1);
        EXPECT_EQ(b.BlockedTitle(0), title) << "the log keeps the whole title";
        // Within this run the list keeps the whole title in memory, so the two windows can still
        // be told apart.
        b.AllowBlockedPopup(0);
        desk().windows = {browserWindow(2, title), browserWindow(3, other)};
        clock().advance(PopupBlocker::RestMs);
        b.BlockPopups(true);
        EXPECT_FALSE(hidden(2));
        EXPECT_TRUE(hidden(3)) << "the same first 399 bytes, another title";
    }
    EXPECT_EQ(bytesOf(path()).size(), 4u + 416u);
    // Read back, the record holds the stored part: a title longer than the file can keep
    // matches by that part.
    PopupBlocker b(path());
    ASSERT_TRUE(b.LoadAllowed());
    // Loading gives back 399 of the title's 426 bytes, so a plain comparison for equality would no
    // longer spare window 4.
    EXPECT_EQ(b.allowed()[0].title, shared.substr(0, 399));
    desk().windows = {browserWindow(4, title)};
    b.BlockPopups(true);
    EXPECT_FALSE(hidden(4));
}

TEST_F(PopupBlockerTest, WindowsGoneMeanwhileArePassedOver) {
    // The desktop lists a window that is gone before the blocker acts on it.
    class Vanishing : public SimDesktopWindows {
    public:
        // Returns the windows and empties the desktop in one step, so whatever the blocker then
        // does to a listed handle finds no window.
        std::vector<WindowInfo> EnumWindows() override {
            auto list = windows;
            windows.clear();
            return list;
        }
    };
    SimPlatform& sim = plat.sim;
    // The original desktop is set aside rather than destroyed, because it goes back into the
    // platform at the end.
    auto saved = std::move(sim.desktopWindows);
    sim.desktopWindows = std::make_unique<Vanishing>();
    auto& vanishing = static_cast<Vanishing&>(*sim.desktopWindows);
    PopupBlocker b(path());
    // Gone before it could be hidden, and (not shown, on another desktop) before the request.
    for (bool visible : {true, false}) {
        WindowInfo w = browserWindow(1, "Free");
        w.visible = visible;
        vanishing.windows = {w};
        clock().advance(PopupBlocker::RestMs);
        // Neither a failed hide nor a failed request may count as a blocked pop-up, so the result
        // and the log stay at zero.
        EXPECT_EQ(b.BlockPopups(false), 0) << visible;
    }
    EXPECT_EQ(b.BlockedCount(), 0);
    // Putting the original back destroys the Vanishing object, so the reference to it must not be
    // used after this.
    sim.desktopWindows = std::move(saved);
}

} // namespace
