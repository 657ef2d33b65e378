#pragma once
#include <string>

#include "text/tokens.h"

// A saved settings file read for the terminal modes, which have no window: typed lookups by a
// setting's name (see settings/setting_table.h).
class SavedSettings {
public:
    // The file at path up to its first NUL; no saved text when there is no file. Throws when the
    // file cannot be read or its braces do not balance, as the window's reading does.
    static SavedSettings load(const std::string& path);
    // The file's text before its first NUL.
    explicit SavedSettings(const std::string& text);

    // A line edit's text; the design value while nothing is saved (no file, or an empty one),
    // as the window then shows it.
    std::string text(const std::string& name) const;
    // A check box's or radio button's state, with the design value while nothing is saved.
    bool flag(const std::string& name) const;
    // The chosen item of a fixed list: its saved index when that names one of the table's items,
    // the design index while nothing is saved, otherwise -1 (nothing chosen).
    int listIndex(const std::string& name) const;
    // The chosen item's text; empty when nothing is chosen.
    std::string listItemText(const std::string& name) const;

private:
    std::string value(const std::string& name) const;

    // The window, too, shows the design values for an empty file.
    bool saved_;
    Tokens tokens_;
};
