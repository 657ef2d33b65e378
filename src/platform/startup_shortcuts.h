#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop_windows.h"

// What a startup shortcut says: the program it starts (a full path) and that program's
// arguments as one text; when read, also the name it shows the user (a desktop entry's Name).
struct ShortcutTarget {
    std::string path;
    std::string arguments;
    std::string name = {};
    // The icon it names (a desktop entry's Icon): a name in the desktop's icon theme or a file.
    std::string icon = {};
};

// The folders whose shortcuts the desktop starts at log-on, and the shortcut files in them. On
// Linux a shortcut is a desktop entry: "All Users" owns the system's autostart folder, a user
// their own.
class StartupShortcuts {
public:
    virtual ~StartupShortcuts() = default;
    // The startup folder of owner, without a final separator: "All Users" (compared exactly)
    // names the folder shared by all users; any other owner is a user name. nullopt when it
    // cannot be told (an unknown user, no home).
    virtual std::optional<std::string> StartupFolder(const std::string& owner) = 0;
    // The file names of the shortcuts in folder, in the order the folder lists them; none when
    // it cannot be read.
    virtual std::vector<std::string> shortcutFiles(const std::string& folder) = 0;
    // The program and arguments of a shortcut file; nullopt when it cannot be read as one.
    virtual std::optional<ShortcutTarget> readShortcut(const std::string& file) = 0;
    // Creates or overwrites a shortcut file (its folder made when missing) so that the desktop
    // starts exactly target; false when it cannot be written.
    virtual bool writeShortcut(const std::string& file, const ShortcutTarget& target) = 0;
    // Deletes a shortcut file; false when it was not deleted (gone already, no right to).
    virtual bool deleteShortcut(const std::string& file) = 0;
    // The name of the user the program runs as.
    virtual std::string currentUser() = 0;
    // The picture of an icon a shortcut names: the file itself when it is a full path, else the
    // icon of that name in the desktop's icon theme (hicolor) or its pixmaps, nearest 16 x 16
    // pixels. False when there is none or it cannot be read.
    virtual bool iconImage(const std::string& icon, IconImage& out) = 0;
};
