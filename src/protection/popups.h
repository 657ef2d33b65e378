#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop_windows.h"

// One top-level window as the pop-up blocker saw it at one moment.
struct IWindow {
    int32_t width = 0; // outer size, frame included
    int32_t height = 0;
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    // The title as the allowed list's file keeps it: at most 399 bytes, zero-terminated; a record
    // read from the file keeps its bytes as they were, so writing it again changes nothing.
    std::array<char, 400> titleBuffer{};
    uint64_t handle = 0;
    uint64_t parent = 0; // the window it is transient for
    bool iconic = false;
    uint32_t seenAt = 0;   // tick count when it was read
    std::string title;     // without surrounding blanks, whole however long
    std::string className; // the class part of WM_CLASS, without surrounding blanks
    std::string instance;  // the instance part of WM_CLASS, without surrounding blanks
    int32_t minWidth = 0;  // the smallest width its program allows, 0 when it names none
    bool visible = false;
    WindowType type = WindowType::Normal;
    bool modal = false;
    std::string role;
};

// The text without control characters and blanks at either end.
std::string trimBlanks(std::string_view s);
// The first bytes of a title that fit a record's title buffer with its terminator (399), cut
// before a UTF-8 character that would not fit whole.
std::string storedTitle(std::string_view title);
// The record of a window as the desktop lists it.
IWindow windowRecord(const WindowInfo& w, uint32_t now);

// The allowed list's file: a signed 32-bit count, then per record four 32-bit sizes and the
// 400-byte title buffer, little-endian. Reading takes at most the whole records the data holds,
// none for a negative count, and never reserves room by the count alone.
std::vector<IWindow> parseAllowedPopups(std::string_view data);
std::string formatAllowedPopups(const std::vector<IWindow>& records);

// Whether a window titled `title` is spared by an allowed record. The whole title is compared;
// a title too long for the file matches the record that holds its stored part, since that is
// all a record read back from the file can hold.
bool allowedTitleMatches(const IWindow& allowed, const std::string& title);

// Whether the class names a browser's frame window: Internet Explorer's or today's browsers'.
bool browserFrameClass(const std::string& className);
// Whether the browser itself opened the window as a pop-up: never a main (tabbed) window, one of
// the browser's own dialogs or a web app's window, whose closing would lose what the user keeps
// in them. Internet Explorer showed one page per window: any of its frame windows may be one.
bool browserOpenedPopup(const IWindow& w);

// The pop-up blocker: it looks at the top-level windows, hides small browser windows that look
// like advertising pop-ups, closes them on a later pass and logs each closed one. Allowed titles
// are spared while the caller asks for it; the allowed list lives in apops.dat.
class PopupBlocker {
public:
    // allowedPath: where the allowed list is kept.
    explicit PopupBlocker(std::string allowedPath);
    // Writes the allowed list one last time and shows again the windows it hid and has not yet
    // seen closed, so nothing stays out of the user's reach.
    ~PopupBlocker();
    PopupBlocker(const PopupBlocker&) = delete;
    PopupBlocker& operator=(const PopupBlocker&) = delete;

    // One examination; the number of pop-ups added to the blocked log by this call.
    int BlockPopups(bool allowSelected);
    int BlockedCount() const { return int(blocked_.size()); }
    // The title of blocked record index (0 = oldest); empty for an index out of range.
    std::string BlockedTitle(int index) const;
    // Adds a copy of blocked record index to the allowed list and writes the list. An index out
    // of range changes nothing.
    void AllowBlockedPopup(int index);
    // Empties the allowed list and writes it (the file goes).
    void ClearAllowedPopups();

    // Reads the allowed list from its file, if the file exists. Until it has been read, the list
    // is never written at the end, so a run that ends early cannot wipe it; a file that exists
    // but cannot be read is left as it is (false).
    bool LoadAllowed();
    // Writes the allowed list: the file anew, or no file when the list is empty. Throws when it
    // cannot (the file stays as it was).
    void SaveAllowed();
    const std::vector<IWindow>& allowed() const { return allowed_; }
    const std::vector<IWindow>& blocked() const { return blocked_; }

    // After a close request, how long a hidden pop-up may stay before it is shown again.
    static constexpr uint32_t GiveBackAfterMs = 10000;
    // The rest after a pop-up is hidden.
    static constexpr uint32_t RestMs = 1000;

private:
    // What the blocker did to a window it is dealing with.
    struct Handling {
        bool hidden = false; // unmapped by the blocker
        bool logged = false; // in the blocked log
        std::string title;   // the title it was logged with
        bool closeAsked = false;
        uint32_t closeAskedAt = 0;
    };
    void giveBack(uint64_t handle);

    std::string allowedPath_;
    bool allowedRead_ = false;
    std::vector<IWindow> blocked_;
    std::vector<IWindow> allowed_;
    bool started_ = false;
    uint32_t nextExamination_ = 0;
    std::map<uint64_t, Handling> handling_;
    // Windows shown again after their program would not close them: left alone from then on.
    std::set<uint64_t> givenBack_;
};
