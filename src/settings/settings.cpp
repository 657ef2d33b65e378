/*
 * Keeps the current value of every setting, turns the values into the saved text and back, and
 * tells listeners about changes. values_ runs parallel to settingTable(), so one index serves
 * both. The setters find their row with indexOf, stop if nothing differs, store the value and then
 * call changed, which runs the listeners before the setter returns. read goes through those same
 * setters, whereas load fills a new object that has no listeners yet.
 */
#include "settings/settings.h"

#include <exception>
#include <stdexcept>
#include <strings.h>

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "text/text_values.h"
#include "text/tokens.h"

namespace {

bool isFlag(SettingKind kind) {
    return kind == SettingKind::CheckBox || kind == SettingKind::RadioButton;
}

// Whether the saved text has an entry for name at all (letter case aside).
bool saved(const Tokens& tokens, const std::string& name) {
    // The '=' must follow the name directly: "quick" does not match "quick_keys=1", whose
    // character at position 5 is '_'. The size test comes first to keep that position inside the
    // item.
    for (const std::string& item : tokens.list)
        if (item.size() > name.size() && item[name.size()] == '=' &&
            strncasecmp(item.c_str(), name.c_str(), name.size()) == 0)
            return true;
    return false;
}

// Settings newer than the file format: a file written before them keeps their values (the
// metrics port 9587, not an empty box), where an older entry that is missing reads empty.
bool keepsValueWhenMissing(const std::string& name) {
    // metrics_serve is not held back: when missing it reads as 0, which is also its design value.
    return name == setting::metrics_port.name;
}

std::string flagText(bool on) {
    return on ? "1" : "0";
}

} // namespace

Settings::Settings() {
    const std::vector<SettingRow>& rows = settingTable();
    values_.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const SettingRow& row = rows[i];
        Value& v = values_[i];
        if (isFlag(row.kind)) {
            v.on = std::string(row.designValue) == "1";
        } else if (row.kind == SettingKind::LineEdit) {
            v.text = row.designValue;
        } else {
            // A design value of "-1" leaves the index at -1, for which listItemText returns an
            // empty text.
            v.list.index = StrToIntDef(row.designValue, -1);
            v.list.text = listItemText(row, v.list.index);
            v.list.enabled = row.designEnabled;
        }
    }
}

Settings Settings::load(const std::string& path) {
    Settings s;
    if (fileExists(path)) {
        const std::string content = readWholeFile(path);
        // Without a NUL, find returns npos and substr takes the whole content.
        s.read(content.substr(0, content.find('\0')));
    }
    return s;
}

void Settings::save(const std::string& path) const {
    // The NUL is built by count because a "\0" literal would append nothing. text() is complete
    // before the write begins.
    writeFileAtomically(path, text() + std::string(1, '\0'));
}

void Settings::read(const std::string& savedText) {
    const Tokens tokens(savedText);
    const Settings design;
    const std::vector<SettingRow>& rows = settingTable();
    std::exception_ptr firstError;
    for (size_t i = 0; i < rows.size(); ++i) {
        const SettingRow& row = rows[i];
        const std::string name = row.name;
        // The reader walks the table, so each row's key is made from its name.
        const FlagKey flagKey(row.name);
        const TextKey textKey(row.name);
        const ListKey listKey(row.name);
        // Each setting is told before the next is taken, as a control's own change may move a
        // later one (a box switches its list) that the file then sets as it was saved.
        try {
            // Handled apart because an empty text run through the branches below would find every
            // entry missing, leaving cpu_limit blank where the design value is "80".
            if (savedText.empty()) {
                const Value& v = design.values_[i];
                if (isFlag(row.kind))
                    setFlag(flagKey, v.on);
                else if (row.kind == SettingKind::LineEdit)
                    setText(textKey, v.text);
                else {
                    setList(listKey, v.list.index, v.list.text);
                    setListEnabled(listKey, v.list.enabled);
                }
            } else if (isFlag(row.kind)) {
                setFlag(flagKey, StrToIntDef(tokens.tokenValue(name), 0) != 0);
            } else if (row.kind == SettingKind::LineEdit) {
                // The search for an entry runs only for a setting that may keep its value; an
                // entry that is present but empty still empties the box.
                if (!keepsValueWhenMissing(name) || saved(tokens, name))
                    setText(textKey, tokens.tokenValue(name));
            } else {
                // A list the user types into is restored by its text and keeps its present index.
                // A fixed list is restored by its index alone, so the empty text passed is
                // ignored; a missing entry gives 0, the first item, while a saved -1 still means
                // none.
                if (row.items.empty())
                    setList(listKey, list(listKey).index, tokens.tokenValue(name + ".Text"));
                else
                    setList(listKey, StrToIntDef(tokens.tokenValue(name), 0), std::string());
                // Runs after the list's box has been read, so the saved state has the last word
                // over a listener that switched the list. A missing entry means enabled, even
                // where designEnabled is false.
                setListEnabled(listKey, StrToIntDef(tokens.tokenValue(name + ".Enabled"), 1) != 0);
            }
        } catch (...) {
            if (!firstError)
                firstError = std::current_exception();
        }
    }
    if (firstError)
        std::rethrow_exception(firstError);
}

std::string Settings::text() const {
    std::string out;
    const std::vector<SettingRow>& rows = settingTable();
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string name = rows[i].name;
        const Value& v = values_[i];
        if (isFlag(rows[i].kind)) {
            out += name + "=" + flagText(v.on) + ",";
        } else if (rows[i].kind == SettingKind::LineEdit) {
            out += name + "=" + encodeToken(v.text) + ",";
        } else {
            // A list takes three entries, such as con_type=1, con_type.Text= with the encoded
            // item, and con_type.Enabled=1. Every entry ends in a comma, the last one included.
            out += name + "=" + std::to_string(v.list.index) + ",";
            out += name + ".Text=" + encodeToken(v.list.text) + ",";
            out += name + ".Enabled=" + flagText(v.list.enabled) + ",";
        }
    }
    return out;
}

size_t Settings::indexOf(const std::string& name, SettingKind kind) const {
    const std::vector<SettingRow>& rows = settingTable();
    for (size_t i = 0; i < rows.size(); ++i)
        if (name == rows[i].name) {
            // Check boxes and radio buttons count as one kind, since FlagKey names both. Any other
            // mismatch throws, as it would otherwise reach a field of Value that the row does not
            // use.
            if (isFlag(kind) ? !isFlag(rows[i].kind) : rows[i].kind != kind)
                throw std::logic_error("the setting " + name + " is of another kind");
            return i;
        }
    throw std::logic_error("no setting is named " + name);
}

bool Settings::flag(FlagKey key) const {
    return values_[indexOf(key.name, SettingKind::CheckBox)].on;
}

const std::string& Settings::text(TextKey key) const {
    return values_[indexOf(key.name, SettingKind::LineEdit)].text;
}

const Settings::List& Settings::list(ListKey key) const {
    return values_[indexOf(key.name, SettingKind::List)].list;
}

void Settings::setFlag(FlagKey key, bool on) {
    const size_t i = indexOf(key.name, SettingKind::CheckBox);
    // Setting an equal value tells no one, which also ends the round when a listener sets the same
    // value again.
    if (values_[i].on == on)
        return;
    values_[i].on = on;
    changed(i);
}

void Settings::setText(TextKey key, const std::string& text) {
    const size_t i = indexOf(key.name, SettingKind::LineEdit);
    if (values_[i].text == text)
        return;
    values_[i].text = text;
    changed(i);
}

void Settings::setList(ListKey key, int index, const std::string& text) {
    const size_t i = indexOf(key.name, SettingKind::List);
    const SettingRow& row = settingTable()[i];
    List& l = values_[i].list;
    // Working on a copy carries the enabled state over unchanged, which is why the comparison
    // below leaves it out.
    List next = l;
    if (row.items.empty()) {
        next.index = index;
        next.text = text;
    } else {
        // For the two speed units, index 2 becomes -1 and the text becomes empty, whatever text
        // was passed.
        next.index = index >= 0 && size_t(index) < row.items.size() ? index : -1;
        next.text = listItemText(row, next.index);
    }
    if (next.index == l.index && next.text == l.text)
        return;
    // Stored before the listeners run, so one that calls list() sees the new state.
    l = next;
    changed(i);
}

void Settings::setListEnabled(ListKey key, bool enabled) {
    const size_t i = indexOf(key.name, SettingKind::List);
    if (values_[i].list.enabled == enabled)
        return;
    values_[i].list.enabled = enabled;
    changed(i);
}

void Settings::listen(Listener listener) {
    // A new listener is not told the present values; it hears only of later changes.
    listeners_.push_back(std::move(listener));
}

void Settings::changed(size_t row) {
    const std::string name = settingTable()[row].name;
    // Listeners run in the order they were added. One must not call listen from here, as growing
    // the vector would invalidate this loop. An exception skips the remaining listeners and
    // reaches the setter's caller, with the new value already stored.
    for (const Listener& l : listeners_)
        l(name);
}
