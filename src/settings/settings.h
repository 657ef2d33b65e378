#pragma once
#include <functional>
#include <string>
#include <vector>

#include "settings/setting_keys.h"
#include "settings/setting_table.h"

// The user's choices, one value per row of the settings table, read once from settings.dat and
// written back by save. A setting is named by its key (src/settings/setting_keys.h), whose type
// is the row's kind, so asking a check box for its text does not compile; a key made from data
// that names no row of its kind is a std::logic_error. Whoever shows a value listens for its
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

    bool flag(FlagKey key) const;
    const std::string& text(TextKey key) const;
    const List& list(ListKey key) const;
    // The chosen item of a fixed list (-1: none) and its text (empty: none).
    int listIndex(ListKey key) const { return list(key).index; }
    const std::string& listText(ListKey key) const { return list(key).text; }

    // Each tells the listeners when the value changes. A fixed list's index that names no item
    // chooses none; its text follows the index.
    void setFlag(FlagKey key, bool on);
    void setText(TextKey key, const std::string& text);
    void setList(ListKey key, int index, const std::string& text);
    void setListEnabled(ListKey key, bool enabled);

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
