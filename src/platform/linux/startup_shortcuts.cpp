/*
 * Presents the desktop's autostart entries as startup shortcuts. An owner's name is turned into a
 * folder, the folder into a list of entry files, and an entry is read into a program path, an
 * argument string, a name and an icon, or built from a target and written. Reading and deleting
 * take on an OwnerIdentity for the file first, and an exception there becomes an ordinary failure
 * result. The roots come from the environment and the password database and stay as they are after
 * construction; the icon cache is the state that grows later.
 */
#include "platform/linux/startup_shortcuts.h"

#include <cstdlib>
#include <map>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/autostart_binding.h"
#include "platform/linux/desktop_entry.h"
#include "platform/linux/file_text.h"
#include "platform/linux/icon_files.h"
#include "platform/linux/owner_identity.h"
#include "text/exec_line.h"

namespace {

const char* const AllUsers = "All Users";
const char* const Extension = ".desktop";

// The text must be longer than the tail, so a file called just ".desktop" does not match and keeps
// its name instead of ending up with an empty one.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string baseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

class DesktopEntryShortcuts : public StartupShortcuts {
public:
    explicit DesktopEntryShortcuts(StartupShortcutRoots roots) : roots_(std::move(roots)) {
        if (roots_.dataDirs.empty())
            roots_.dataDirs = defaultIconDataDirs();
    }

    // The shared name is tested before the user names. An unknown owner, or one whose home is not
    // an absolute path, leaves the folder empty, which becomes nullopt at the end.
    std::optional<std::string> StartupFolder(const std::string& owner) override {
        std::string folder;
        if (owner == AllUsers) {
            std::vector<std::string> system = systemAutostartFolders(roots_.xdgConfigDirs, roots_.etcRoot);
            if (!system.empty())
                folder = system.front();
        } else if (owner == roots_.user) {
            folder = userAutostartFolder(roots_.xdgConfigHome, roots_.home);
        } else if (roots_.homeOf) {
            // Another user's own folder: their home's default configuration folder.
            if (std::optional<std::string> home = roots_.homeOf(owner);
                home && !home->empty() && (*home)[0] == '/')
                folder = *home + "/.config/autostart";
        }
        // writeShortcut compares this result as text with the part of a path before its last
        // slash, so a trailing slash here would make the shared folder look like a private one. A
        // lone "/" is kept.
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        if (folder.empty())
            return std::nullopt;
        return folder;
    }

    std::vector<std::string> shortcutFiles(const std::string& folder) override {
        return autostartEntryFiles(folder);
    }

    std::optional<ShortcutTarget> readShortcut(const std::string& file) override {
        struct stat st {};
        // Shortcuts are small; anything else (a device, a huge file) is not one.
        if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > (1 << 20))
            return std::nullopt;
        // Stays unset when the identity cannot be taken or the read throws, so both cases end in
        // the nullopt below.
        std::optional<std::string> text;
        try {
            OwnerIdentity as(file); // in a user's folder, only what the user could read
            text = readTextFile(file);
        } catch (const std::exception&) {
        }
        if (!text || !isDesktopEntryText(*text))
            return std::nullopt;
        // Exec is the one key an entry must have here; a missing Name or Icon merely gives an
        // empty string.
        std::optional<std::string> exec = desktopEntryValue(*text, "Exec");
        if (!exec)
            return std::nullopt;
        std::vector<std::string> words = splitExecLine(*exec);
        if (words.empty())
            return std::nullopt;
        ShortcutTarget t;
        t.path = words.front();
        // The first word is the program and the rest are joined with single blanks: "/usr/bin/foo
        // -a -b" gives the path "/usr/bin/foo" and the arguments "-a -b". The blank is added from
        // the second argument on, so the string never starts with one.
        for (size_t i = 1; i < words.size(); ++i)
            t.arguments += (i > 1 ? " " : "") + words[i];
        t.name = desktopEntryValue(*text, "Name").value_or("");
        t.icon = desktopEntryValue(*text, "Icon").value_or("");
        return t;
    }

    // Builds the entry's text from the target's path and arguments without looking at a file
    // already there. The displayed name comes from the file name and the icon is fixed; the
    // target's own name and icon are not used.
    bool writeShortcut(const std::string& file, const ShortcutTarget& target) override {
        const size_t slash = file.rfind('/');
        if (slash == std::string::npos)
            return false;
        // splitExecLine expects a program word first, so a placeholder "x" stands in for it and is
        // removed after the split: "-a -b" is split as "x -a -b" and leaves "-a" and "-b". The
        // emptiness test also covers a target without arguments, where there is nothing to erase.
        std::vector<std::string> args;
        if (!target.arguments.empty())
            args = splitExecLine("x " + target.arguments);
        if (!args.empty())
            args.erase(args.begin());
        std::string name = baseName(file);
        if (endsWith(name, Extension))
            name.resize(name.size() - std::string(Extension).size());
        std::string text = minimalDesktopEntry(name, joinExecLine(target.path, args));
        // Once the program is gone (a removed package, a deleted build tree) the desktops skip
        // the entry quietly instead of failing at every log-on.
        text = setDesktopEntryValue(text, "TryExec", target.path);
        text = setDesktopEntryValue(text, "Icon", "velocitrone");
        text = setDesktopEntryValue(text, "X-GNOME-Autostart-enabled", "true");
        // A user's own folders are private; the shared one is read by every session.
        const std::string folder = file.substr(0, slash);
        // StartupFolder returns an optional: with no shared folder the comparison is false and the
        // private mode applies.
        const unsigned mode = folder == StartupFolder(AllUsers) ? 0755 : 0700;
        return writeAutostartEntry(folder, file.substr(slash + 1), text, mode);
    }

    // True means this call removed the file; one that was already gone counts as a failure, as
    // unlink reports it.
    bool deleteShortcut(const std::string& file) override {
        try {
            OwnerIdentity as(file);
            return ::unlink(file.c_str()) == 0;
        } catch (const std::exception&) {
            return false;
        }
    }

    std::string currentUser() override { return roots_.user; }

    bool iconImage(const std::string& icon, IconImage& out) override {
        // Each icon is looked up and read once a run: the list asks again on every showing.
        auto it = icons_.find(icon);
        // A failed search is remembered too, as an image without pixels, so a missing icon costs
        // one lookup. An icon installed later is therefore not seen by this object.
        if (it == icons_.end()) {
            IconImage img;
            const std::string file = findIconFile(icon, roots_.dataDirs);
            if (file.empty() || !readIconFile(file, img))
                img = IconImage{};
            it = icons_.emplace(icon, std::move(img)).first;
        }
        // On failure the caller's image is left untouched.
        if (it->second.pixels.empty())
            return false;
        out = it->second;
        return true;
    }

private:
    StartupShortcutRoots roots_;
    std::map<std::string, IconImage> icons_;
};

// An unset variable and an empty one look the same to the callers.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

} // namespace

StartupShortcutRoots processStartupRoots() {
    StartupShortcutRoots r;
    r.xdgConfigDirs = env("XDG_CONFIG_DIRS");
    r.xdgConfigHome = env("XDG_CONFIG_HOME");
    r.home = env("HOME");
    // The effective user decides, not the login name in the environment; USER is asked only when
    // the database gives no name. For the home it is the other way round: HOME wins and the
    // database fills in. The strings are copied at once because a later getpw call may overwrite
    // the record.
    if (passwd* pw = ::getpwuid(::geteuid())) {
        r.user = pw->pw_name ? pw->pw_name : "";
        if (r.home.empty() && pw->pw_dir)
            r.home = pw->pw_dir;
    }
    if (r.user.empty())
        r.user = env("USER");
    r.homeOf = [](const std::string& user) -> std::optional<std::string> {
        passwd* pw = user.empty() ? nullptr : ::getpwnam(user.c_str());
        if (!pw || !pw->pw_dir)
            return std::nullopt;
        return std::string(pw->pw_dir);
    };
    return r;
}

std::unique_ptr<StartupShortcuts> makeStartupShortcuts(StartupShortcutRoots roots) {
    return std::make_unique<DesktopEntryShortcuts>(std::move(roots));
}
