#include "platform/linux/joined_windows.h"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

namespace {

// "title <N>" as KWin names the second and later windows of one title.
bool titleWithNumber(std::string_view listed, std::string_view title) {
    if (listed.size() < title.size() + 4 || listed.substr(0, title.size()) != title)
        return false;
    std::string_view rest = listed.substr(title.size());
    if (rest.substr(0, 2) != " <" || rest.back() != '>')
        return false;
    rest = rest.substr(2, rest.size() - 3);
    return !rest.empty() &&
           std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool sameRect(const WindowRect& a, const WindowRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class JoinedWindows : public DesktopWindows {
public:
    JoinedWindows(std::unique_ptr<DesktopWindows> compositor, std::unique_ptr<DesktopWindows> x,
                  SameWindowRule same)
        : compositor_(std::move(compositor)), x_(std::move(x)), same_(same) {}

    std::vector<WindowInfo> EnumWindows() override {
        std::vector<WindowInfo> xs = x_->EnumWindows();
        std::vector<WindowInfo> out;
        xHandles_.clear();
        ownHandles_.clear();
        for (const WindowInfo& w : xs)
            xHandles_.insert(w.handle);
        for (WindowInfo& w : compositor_->EnumWindows()) {
            const bool twin =
                std::any_of(xs.begin(), xs.end(), [&](const WindowInfo& x) { return same_(w, x); });
            // A number both lists use stays the X window's.
            if (twin || xHandles_.count(w.handle))
                continue;
            ownHandles_.insert(w.handle);
            out.push_back(std::move(w));
        }
        out.insert(out.end(), std::make_move_iterator(xs.begin()), std::make_move_iterator(xs.end()));
        return out;
    }
    bool GetSmallIcon(uint64_t handle, IconImage& out) override {
        DesktopWindows* s = serviceOf(handle);
        return s && s->GetSmallIcon(handle, out);
    }
    bool ShowWindow(uint64_t handle, int cmd) override {
        DesktopWindows* s = serviceOf(handle);
        return s && s->ShowWindow(handle, cmd);
    }
    bool PostClose(uint64_t handle) override {
        DesktopWindows* s = serviceOf(handle);
        return s && s->PostClose(handle);
    }
    bool PostCloseRequest(uint64_t handle) override {
        DesktopWindows* s = serviceOf(handle);
        return s && s->PostCloseRequest(handle);
    }

private:
    // The service that listed the window; the lists are read again for a window not seen yet.
    // A number neither lists is the X display's to judge: a window another run withdrew is on
    // no list, yet may be shown again by its X id.
    DesktopWindows* serviceOf(uint64_t handle) {
        if (!xHandles_.count(handle) && !ownHandles_.count(handle))
            EnumWindows();
        return ownHandles_.count(handle) && !xHandles_.count(handle) ? compositor_.get() : x_.get();
    }

    std::unique_ptr<DesktopWindows> compositor_, x_;
    SameWindowRule same_;
    std::set<uint64_t> xHandles_, ownHandles_;
};

} // namespace

bool sameJoinedWindow(const WindowInfo& listed, const WindowInfo& x) {
    // Never by the title alone: a native window that merely shares it must stay listed.
    const bool sameTitle = listed.title == x.title || titleWithNumber(listed.title, x.title);
    const bool samePlace = x.window.right > x.window.left && sameRect(listed.window, x.window);
    if (x.pid != 0 && listed.pid == x.pid)
        return sameTitle || samePlace;
    // The compositor knows no process of an X program that does not name its own: then both.
    return listed.pid == 0 && sameTitle && samePlace;
}

bool sameWlrWindow(const WindowInfo& listed, const WindowInfo& x) {
    if (listed.xWindow)
        return listed.xWindow == x.handle;
    if (listed.nativeWayland || listed.title != x.title)
        return false;
    if (listed.pid != 0 && x.pid != 0)
        return listed.pid == x.pid;
    return !listed.wmClass.empty() && listed.wmClass == x.wmClass;
}

std::unique_ptr<DesktopWindows> joinWindows(std::unique_ptr<DesktopWindows> compositor,
                                            std::unique_ptr<DesktopWindows> x, SameWindowRule same) {
    return std::make_unique<JoinedWindows>(std::move(compositor), std::move(x), same);
}
