/*
 * Keeps a list of autostart shortcuts in step with the startup folders. Reload rebuilds it from
 * the shared folder and then the current user's. AddShortcut and RemoveShortcut change the disk
 * first and the list only when that succeeded; an owner without a startup folder leaves both as
 * they were.
 */
#include "startup/startup_loader.h"

#include <algorithm>

#include "platform/platform.h"

const char* const OwnShortcutName = "Velocitrone.desktop";

namespace {

const char* const AllUsers = "All Users";

} // namespace

void StartupLoader::readFolder(const std::string& folder, const std::string& owner) {
    StartupShortcuts& s = *platform().startupShortcuts;
    for (const std::string& name : s.shortcutFiles(folder)) {
        ShortCut entry;
        entry.link = name;
        entry.owner = owner;
        const std::string file = folder + "/" + name;
        if (std::optional<ShortcutTarget> t = s.readShortcut(file)) {
            // The folder part keeps its trailing slash: "/usr/bin/foo" gives target "foo" and
            // folder "/usr/bin/", while a bare "foo" gives an empty folder.
            size_t slash = t->path.rfind('/');
            entry.target = slash == std::string::npos ? t->path : t->path.substr(slash + 1);
            entry.folder = slash == std::string::npos ? "" : t->path.substr(0, slash + 1);
            entry.arguments = t->arguments;
        } else {
            // Listed with what is known: where the unreadable file lies.
            entry.folder = file;
        }
        list_.push_back(std::move(entry));
    }
}

void StartupLoader::Reload() {
    StartupShortcuts& s = *platform().startupShortcuts;
    std::optional<std::string> shared = s.StartupFolder(AllUsers);
    if (!shared)
        return;
    // Cleared only once the shared folder is known; without one the earlier list stays.
    list_.clear();
    readFolder(*shared, AllUsers);
    const std::string user = s.currentUser();
    // Only All Users entries are in the list so far, so this holds only when the current user
    // bears that same name and the folder gave entries, which must not be listed twice.
    bool listed = std::any_of(list_.begin(), list_.end(), [&](const ShortCut& e) { return e.owner == user; });
    if (listed)
        return;
    if (std::optional<std::string> own = s.StartupFolder(user))
        readFolder(*own, user);
}

void StartupLoader::AddShortcut(const ShortCut& shortcut) {
    StartupShortcuts& s = *platform().startupShortcuts;
    std::optional<std::string> folder = s.StartupFolder(shortcut.owner);
    if (!folder)
        return;
    if (!s.writeShortcut(*folder + "/" + shortcut.link, {shortcut.folder + "/" + shortcut.target, shortcut.arguments}))
        return;
    list_.push_back(shortcut);
}

void StartupLoader::RemoveShortcut(const std::string& link) {
    // The first entry with this link is taken, whoever owns it.
    auto it = std::find_if(list_.begin(), list_.end(), [&](const ShortCut& e) { return e.link == link; });
    if (it == list_.end())
        return;
    StartupShortcuts& s = *platform().startupShortcuts;
    std::optional<std::string> folder = s.StartupFolder(it->owner);
    if (!folder)
        return;
    if (s.deleteShortcut(*folder + "/" + link))
        list_.erase(it);
}
