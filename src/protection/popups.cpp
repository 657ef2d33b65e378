#include "protection/popups.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "text/translated_text.h"

namespace {

constexpr size_t RecordSize = 416;
constexpr size_t TitleBytes = 400;
constexpr int64_t CandidateArea = 350000;

// Words that give an advertising pop-up away, as they are written.
constexpr const char* PopupWords[] = {"Traffic", "Casino", "Free", "Ad", "Click"};

// Frame classes: Internet Explorer's, and the WM_CLASS class parts of today's browsers.
constexpr const char* FrameClasses[] = {"IEFrame",       "firefox",       "firefox-esr",
                                        "Firefox",       "Chromium",      "chromium",
                                        "Google-chrome", "Brave-browser", "Microsoft-edge"};
constexpr const char* FirefoxClasses[] = {"firefox", "firefox-esr", "Firefox"};
// Firefox gives its tabbed windows a smallest width (390 pixels or more since Firefox 29) and
// none to the pop-ups a page opens without tool bars: their smallest width is that of their
// content, under 100 pixels at 1x.
constexpr int32_t FirefoxMainMinWidth = 390;

std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

int32_t readInt32(const unsigned char* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void writeInt32(std::string& out, int32_t v) {
    const uint32_t u = uint32_t(v);
    for (int shift = 0; shift < 32; shift += 8)
        out += char((u >> shift) & 0xFF);
}

// Ticks wrap after about 49.7 days: what counts is the signed difference.
bool before(uint32_t tick, uint32_t mark) {
    return int32_t(tick - mark) < 0;
}

// Today's browsers mark their pop-ups themselves, so only the title tells an advertisement. In
// Internet Explorer's frame, caption, menus and tool bars of 25 pixels or less, or of exactly
// 32 or 42, also gave one away: the toolbars it leaves out.
bool looksLikePopup(const IWindow& w) {
    if (std::any_of(std::begin(PopupWords), std::end(PopupWords),
                    [&](const char* word) { return w.title.find(word) != std::string::npos; }))
        return true;
    if (w.className != "IEFrame")
        return false;
    const int64_t chrome = int64_t(w.height) - int64_t(w.clientHeight);
    return chrome <= 25 || chrome == 32 || chrome == 42;
}

bool isCandidate(const IWindow& w) {
    return browserFrameClass(w.className) && browserOpenedPopup(w) && w.type == WindowType::Normal &&
           w.parent == 0 && !w.modal && int64_t(w.width) * int64_t(w.height) < CandidateArea;
}

} // namespace

std::string trimBlanks(std::string_view s) {
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return std::string(s);
}

std::string storedTitle(std::string_view title) {
    constexpr size_t room = TitleBytes - 1;
    if (title.size() <= room)
        return std::string(title);
    // Back to the first byte of the character that would be split; at most three steps, so
    // bytes that are no UTF-8 are cut where they stand.
    size_t cut = room;
    for (int step = 0; step < 3 && cut > 0 && (static_cast<unsigned char>(title[cut]) & 0xC0) == 0x80; ++step)
        --cut;
    if ((static_cast<unsigned char>(title[cut]) & 0xC0) == 0x80)
        cut = room;
    return std::string(title.substr(0, cut));
}

IWindow windowRecord(const WindowInfo& w, uint32_t now) {
    IWindow r;
    r.width = w.window.right - w.window.left;
    r.height = w.window.bottom - w.window.top;
    r.clientWidth = w.client.right - w.client.left;
    r.clientHeight = w.client.bottom - w.client.top;
    r.handle = w.handle;
    r.parent = w.transientFor;
    r.iconic = w.iconic;
    r.seenAt = now;
    r.title = trimBlanks(w.title);
    r.className = trimBlanks(w.wmClass);
    r.instance = trimBlanks(w.wmInstance);
    r.minWidth = w.minWidth;
    r.visible = w.visible;
    r.type = w.type;
    r.modal = w.modal;
    r.role = trimBlanks(w.role);
    const std::string stored = storedTitle(r.title);
    std::memcpy(r.titleBuffer.data(), stored.data(), stored.size());
    return r;
}

std::vector<IWindow> parseAllowedPopups(std::string_view data) {
    std::vector<IWindow> out;
    if (data.size() < 4)
        return out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const int32_t count = readInt32(bytes);
    if (count <= 0)
        return out;
    const size_t held = std::min(size_t(count), (data.size() - 4) / RecordSize);
    out.reserve(held);
    for (size_t k = 0; k < held; ++k) {
        const unsigned char* rec = bytes + 4 + RecordSize * k;
        IWindow r;
        r.width = readInt32(rec);
        r.height = readInt32(rec + 4);
        r.clientWidth = readInt32(rec + 8);
        r.clientHeight = readInt32(rec + 12);
        std::memcpy(r.titleBuffer.data(), rec + 16, TitleBytes);
        // A buffer without its terminator ends where the buffer does.
        const char* title = r.titleBuffer.data();
        r.title.assign(title, strnlen(title, TitleBytes));
        out.push_back(std::move(r));
    }
    return out;
}

std::string formatAllowedPopups(const std::vector<IWindow>& records) {
    std::string out;
    out.reserve(4 + RecordSize * records.size());
    writeInt32(out, int32_t(records.size()));
    for (const IWindow& r : records) {
        writeInt32(out, r.width);
        writeInt32(out, r.height);
        writeInt32(out, r.clientWidth);
        writeInt32(out, r.clientHeight);
        std::array<char, TitleBytes> buffer = r.titleBuffer;
        // A title that fills its buffer gets its end; bytes after an end are kept as they were.
        if (std::find(buffer.begin(), buffer.end(), '\0') == buffer.end())
            buffer[TitleBytes - 1] = '\0';
        out.append(buffer.data(), buffer.size());
    }
    return out;
}

bool allowedTitleMatches(const IWindow& allowed, const std::string& title) {
    if (allowed.title == title)
        return true;
    return title.size() >= TitleBytes && allowed.title.size() < title.size() &&
           storedTitle(title) == allowed.title;
}

bool browserFrameClass(const std::string& className) {
    return std::any_of(std::begin(FrameClasses), std::end(FrameClasses),
                       [&](const char* c) { return className == c; });
}

bool browserOpenedPopup(const IWindow& w) {
    if (w.className == "IEFrame")
        return true;
    if (std::any_of(std::begin(FirefoxClasses), std::end(FirefoxClasses),
                    [&](const char* c) { return w.className == c; })) {
        // Main windows and pop-ups are both the browser's "Navigator" windows of role "browser";
        // its dialogs have other names. Only the smallest width tells a pop-up.
        return w.instance == "Navigator" && w.role == "browser" && w.minWidth > 0 &&
               w.minWidth < FirefoxMainMinWidth;
    }
    // Chromium and the browsers built on it: a tabbed window has the role "browser", a window
    // that window.open made, and a web app's window, "pop-up". The browser's own windows carry its
    // name in lower case as their instance, followed by " (folder)" for a profile folder of the
    // user's choosing; a web app's window is named after the app ("crx_...", "host_path").
    if (w.role != "pop-up")
        return false;
    const std::string own = lowerAscii(w.className);
    return w.instance == own || w.instance.rfind(own + " (", 0) == 0;
}

PopupBlocker::PopupBlocker(std::string allowedPath) : allowedPath_(std::move(allowedPath)) {}

PopupBlocker::~PopupBlocker() {
    try {
        if (allowedRead_)
            SaveAllowed();
    } catch (const std::exception& e) {
        std::fprintf(
            stderr, "velocitrone: %s\n",
            withArgument(translatedText("Messages", "the allowed pop-ups were not saved: %1"), e.what())
                .c_str());
    }
    for (const auto& [handle, h] : handling_)
        if (h.hidden)
            platform().desktopWindows->ShowWindow(handle, SW_SHOW);
}

std::string PopupBlocker::BlockedTitle(int index) const {
    if (index < 0 || index >= BlockedCount())
        return {};
    return blocked_[size_t(index)].title;
}

void PopupBlocker::AllowBlockedPopup(int index) {
    if (index < 0 || index >= BlockedCount())
        return;
    allowed_.push_back(blocked_[size_t(index)]);
    SaveAllowed();
}

void PopupBlocker::ClearAllowedPopups() {
    allowed_.clear();
    SaveAllowed();
}

bool PopupBlocker::LoadAllowed() {
    allowedRead_ = false;
    allowed_.clear();
    if (!fileExists(allowedPath_)) {
        allowedRead_ = true;
        return true;
    }
    try {
        allowed_ = parseAllowedPopups(readWholeFile(allowedPath_));
    } catch (const std::exception&) {
        // Gone meanwhile: there is nothing to keep. Still there but unreadable: it is never
        // written over.
        allowedRead_ = !fileExists(allowedPath_);
        return allowedRead_;
    }
    allowedRead_ = true;
    return true;
}

void PopupBlocker::SaveAllowed() {
    // Both happen at once for the user: the choice is kept whatever becomes of the run.
    allowedRead_ = true;
    if (!allowed_.empty())
        writeFileAtomically(allowedPath_, formatAllowedPopups(allowed_));
    else if (fileExists(allowedPath_) && !removeFile(allowedPath_))
        throw std::runtime_error("Cannot delete " + allowedPath_);
}

void PopupBlocker::giveBack(uint64_t handle) {
    auto it = handling_.find(handle);
    if (it != handling_.end() && it->second.hidden)
        platform().desktopWindows->ShowWindow(handle, SW_SHOW);
    handling_.erase(handle);
    givenBack_.insert(handle);
}

int PopupBlocker::BlockPopups(bool allowSelected) {
    DesktopWindows& desktop = *platform().desktopWindows;
    const uint32_t now = platform().clock->GetTickCount();
    if (!started_) {
        started_ = true;
        nextExamination_ = now;
    }
    if (before(now, nextExamination_))
        return 0;

    std::vector<IWindow> current;
    for (const WindowInfo& w : desktop.EnumWindows())
        current.push_back(windowRecord(w, now));
    // What is known of windows that have gone is forgotten: their handles may come again.
    auto listed = [&](uint64_t handle) {
        return std::any_of(current.begin(), current.end(),
                           [&](const IWindow& w) { return w.handle == handle; });
    };
    std::erase_if(handling_, [&](const auto& entry) { return !listed(entry.first); });
    std::erase_if(givenBack_, [&](uint64_t handle) { return !listed(handle); });

    int count = 0;
    for (const IWindow& w : current) {
        if (!isCandidate(w) || !looksLikePopup(w) || w.iconic || givenBack_.count(w.handle))
            continue;
        if (allowSelected && std::any_of(allowed_.begin(), allowed_.end(),
                                         [&](const IWindow& a) { return allowedTitleMatches(a, w.title); })) {
            // Allowed after the blocker hid it: it comes back.
            auto it = handling_.find(w.handle);
            if (it != handling_.end() && it->second.hidden)
                desktop.ShowWindow(w.handle, SW_SHOW);
            handling_.erase(w.handle);
            continue;
        }
        Handling& h = handling_[w.handle];
        // Shown again under another title after its close was asked: its id now names a new
        // window (X reuses ids), dealt with and logged as one of its own. A window its program
        // merely shows again stays the one already logged.
        if (w.visible && h.closeAsked && w.title != h.title)
            h = Handling{};
        if (w.visible) {
            if (desktop.ShowWindow(w.handle, SW_HIDE))
                h.hidden = true;
            nextExamination_ = now + RestMs;
            continue;
        }
        // A window whose program keeps it open is shown again some seconds after the request.
        if (h.closeAsked && !before(now, h.closeAskedAt + GiveBackAfterMs)) {
            giveBack(w.handle);
            continue;
        }
        // Only the program is asked: a program that takes no such request is never cut off
        // to close its window; the window comes back instead.
        if (!desktop.PostCloseRequest(w.handle)) {
            giveBack(w.handle);
            continue;
        }
        if (!h.closeAsked) {
            h.closeAsked = true;
            h.closeAskedAt = now;
        }
        // Once per window, however often it is asked; a later window with the same id is
        // another record.
        if (!h.logged) {
            h.logged = true;
            h.title = w.title;
            blocked_.push_back(w);
            ++count;
        }
    }
    return count;
}
