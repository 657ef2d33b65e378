#pragma once
#include <string>
#include <vector>

// The shortcuts in the two folders the desktop starts at log-on (the one shared by all users and
// the current user's own), and their creation and deletion. The program keeps its own autostart
// entry with it.
class StartupLoader {
public:
    struct ShortCut {
        std::string link;      // the file's name in its startup folder
        std::string target;    // the file name of the program it starts
        std::string folder;    // the program's folder: with its final "/" when read, as given when made
        std::string owner;     // "All Users" or a user name
        std::string arguments; // the program's arguments
    };

    // Rebuilds the list from the folders: the shared folder's shortcuts, then the user's (not
    // searched when an entry already has the user as owner). Unchanged when the shared folder
    // cannot be told.
    void Reload();
    // Creates (or overwrites) the shortcut file and appends the entry, also when it is listed
    // already; does nothing when the folder cannot be told or written.
    void AddShortcut(const ShortCut& shortcut);
    // Deletes the first listed shortcut with that file name; its entry goes only when the file
    // was deleted.
    void RemoveShortcut(const std::string& link);

    const std::vector<ShortCut>& shortcuts() const { return list_; }

private:
    void readFolder(const std::string& folder, const std::string& owner);
    std::vector<ShortCut> list_;
};

// The file name of the program's own autostart entry.
extern const char* const OwnShortcutName;
