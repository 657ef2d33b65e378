// The windows of the processes, and the naming of each process after its best window.
#include "platform/platform.h"
#include "probe/psys_probe.h"
#include "text/text_values.h"

namespace {

// Window texts are read into a buffer of 10,000 characters, the last one the terminator.
constexpr size_t maxTitleChars = 9999;

bool isUtf8Continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The title without leading and trailing blanks and control characters, cut to what the
// window-text buffer holds (never inside a character).
std::string cleanTitle(const std::string& raw) {
    // Trimming comes before the cut, so outer blanks don't use up the character limit.
    std::string title = trimBlanks(raw);
    size_t chars = 0, i = 0;
    for (; i < title.size(); ++i) {
        // Only a character's first byte counts. The loop stops on the first byte of character
        // 10,000, so the continuation bytes of character 9,999 are still kept.
        if (!isUtf8Continuation(static_cast<unsigned char>(title[i])) && ++chars > maxTitleChars)
            break;
    }
    title.resize(i);
    return title;
}

int32_t charCount(const std::string& text) {
    int32_t n = 0;
    for (unsigned char c : text)
        n += isUtf8Continuation(c) ? 0 : 1;
    return n;
}

} // namespace

void PSysProbe::readWindows() {
    DesktopWindows* desktop = platform().desktopWindows.get();
    // Without desktop windows no scores are gathered here, and the processes are not renamed from
    // new ones.
    if (!desktop)
        return;
    for (const WindowInfo& w : desktop->EnumWindows())
        withPrefix("PWindowCallback, ", [&] { PWindowCallback(w); });
}

void PSysProbe::PWindowCallback(const WindowInfo& w) {
    // Windows are attached to process nodes already in the tree; one whose process is not found is
    // skipped.
    PProcess* owner = processOf(w.pid);
    if (!owner)
        return;
    PProcess& p = *owner;
    std::string title = cleanTitle(w.title);
    int32_t length = charCount(title);
    // Minimised is tested first and wins over maximised.
    int32_t showState = w.iconic ? 0 : (w.zoomed ? 3 : 1);
    // The id keeps the handle's low 32 bits and may turn out negative; PAction widens it back
    // through uint32_t.
    int32_t handle = int32_t(uint32_t(w.handle));

    PWindow* node = nullptr;
    int32_t index = -1;
    for (size_t i = 0; i < p.children.size(); ++i)
        if (p.children[i]->id == handle) {
            node = static_cast<PWindow*>(p.children[i].get());
            index = int32_t(i);
            break;
        }
    // A title under two characters creates no node, but a node that already exists is still
    // updated with it.
    if (!node && length >= 2) {
        auto made = std::make_unique<PWindow>();
        made->id = handle;
        made->name = title;
        made->visible = w.visible;
        made->showState = showState;
        made->foreground = w.foreground;
        // The icon is fetched only when the node is created; later updates leave it alone.
        IconImage image;
        if (platform().desktopWindows->GetSmallIcon(w.handle, image))
            made->icon = std::make_unique<PIcon>(std::move(image));
        node = made.get();
        index = int32_t(p.children.size());
        p.children.push_back(std::move(made));
    } else if (node) {
        // Reset first, so that only a field that really differs marks the node changed.
        node->state = P_UNCHANGED;
        auto update = [&](auto& field, const auto& value) {
            if (field != value) {
                field = value;
                node->state = P_CHANGED;
            }
        };
        update(node->name, title);
        update(node->visible, w.visible);
        update(node->showState, showState);
        update(node->foreground, w.foreground);
    }

    // Scores how well this window names its process. A visible 800 by 600 window with a
    // 10-character title gets 50 + 800 + 6 = 856, or 846 when its left and top both lie between 1
    // and 1999.
    int32_t score = 5 * length;
    int32_t width = w.window.right - w.window.left, height = w.window.bottom - w.window.top;
    if (width > 0 && width < 2000 && height > 0 && height < 2000)
        score += width + height / 100;
    if (w.window.left > 0 && w.window.left < 2000 && w.window.top > 0 && w.window.top < 2000)
        score -= 10;
    // This must follow the sums above: nameProcesses takes only scores above 0, so a hidden window
    // never becomes the main one there.
    if (!w.visible)
        score = 0;

    PNameScore& best = nameScores[p.id];
    // The strict comparison lets the first window win a tie. The length test also ensures index is
    // valid, since a title of two or more characters has a node by now.
    if (best.score < score && length >= 2) {
        best.score = score;
        best.windowTitle = title;
        best.windowIndex = index;
    }
}

void PSysProbe::nameProcesses() {
    for (auto& child : root->children) {
        if (child->type != P_PROCESS)
            continue;
        auto& p = static_cast<PProcess&>(*child);
        // Only processes with a window have a score: the others are not looked up.
        if (!nameScores.empty())
            if (auto it = nameScores.find(p.id); it != nameScores.end()) {
                PNameScore& best = it->second;
                if (best.score > 0 && best.windowIndex != p.mainWindow) {
                    p.mainWindow = best.windowIndex;
                    p.name = best.windowTitle;
                    if (p.state != P_NEW)
                        p.state = P_CHANGED;
                }
                best.score = 0; // one pid, one score: a second node of it gets nothing
            }
        if (p.mainWindow >= 0 && size_t(p.mainWindow) < p.children.size() &&
            p.name != p.children[size_t(p.mainWindow)]->name) {
            p.name = p.children[size_t(p.mainWindow)]->name;
            p.state = P_CHANGED;
        }
    }
    // The scores start again from nothing at the next update, and the pids of ended processes
    // are not kept.
    nameScores.clear();
}
