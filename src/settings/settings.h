#pragma once
#include <functional>
#include <string>
#include <vector>

#include "settings/setting_table.h"

// The user's choices, one value per row of the settings table, read once from settings.dat and
// written back by save. Lookups are typed by the row's kind: asking a check box for its text, or
// naming a setting the table lacks, is a std::logic_error. Whoever shows a value listens for its
// changes; whoever changes one sets it here.
class Settings {
public:
    // A list's state; a fixed list's text is its chosen item's.
    struct List {
        int index = -1;
        std::string text;
        bool enabled = true;
    };
    // Told the name of a setting whose value has changed.
    using Listener = std::function<void(const std::string& name)>;

    // The design values.
    Settings();

    // The file at path up to its first NUL, over the design values; no file or an empty one
    // leaves the design values. Throws when the file cannot be read or its braces do not balance.
    static Settings load(const std::string& path);
    // Writes text() and the closing NUL to path atomically; throws (and leaves the old file) when
    // a value holds a reserved character or the file cannot be written.
    void save(const std::string& path) const;

    // Takes every setting from a saved text, in the file's order, telling the listeners of each
    // change as it is made. An empty text stands for the design values. An entry the text lacks
    // reads as empty (a box unchecked, a fixed list's first item), except the settings newer than
    // the file format, which keep their values. A listener that fails does not stop the later
    // settings; the first failure is raised at the end. Throws before changing anything when
    // the braces do not balance.
    void read(const std::string& savedText);
    // The saved text: every setting in the file's order, values encoded.
    std::string text() const;

    bool flag(const std::string& name) const;
    const std::string& text(const std::string& name) const;
    const List& list(const std::string& name) const;
    // The chosen item of a fixed list (-1: none) and its text (empty: none).
    int listIndex(const std::string& name) const { return list(name).index; }
    const std::string& listText(const std::string& name) const { return list(name).text; }

    // Each tells the listeners when the value changes. A fixed list's index that names no item
    // chooses none; its text follows the index.
    void setFlag(const std::string& name, bool on);
    void setText(const std::string& name, const std::string& text);
    void setList(const std::string& name, int index, const std::string& text);
    void setListEnabled(const std::string& name, bool enabled);

    // Listeners stay for the model's life; the model outlives whoever it tells.
    void listen(Listener listener);

private:
    struct Value {
        bool on = false;
        std::string text;
        List list;
    };
    size_t indexOf(const std::string& name, SettingKind kind) const;
    void changed(size_t row);

    std::vector<Value> values_;
    std::vector<Listener> listeners_;
};
