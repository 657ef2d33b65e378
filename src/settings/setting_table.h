#pragma once
#include <string>
#include <vector>

#include "settings/setting_keys.h"

// The user's choices as the settings file holds them: one row per control, in the file's order
// (the main window's, then the options window's). The order is the file format; it does not
// follow the pages.

enum class SettingKind { CheckBox, RadioButton, LineEdit, List };
enum class SettingWindow { Main, Options };

struct SettingRow {
    const char* name;
    SettingKind kind;
    SettingWindow window;
    // The main window's page by its menu text; empty for the options window.
    const char* page;
    // The value at design time as the file writes it: "1" or "0" for a box or radio button, the
    // text of a line edit, the chosen item's index of a list ("-1" for none).
    const char* designValue;
    // A list's fixed items; empty for a list the user types into, whose entries are read while
    // the program runs.
    std::vector<std::string> items = {};
    bool editable = false;     // a list the user may type into
    bool designEnabled = true; // a list starts switched off until its box is checked
};

// All rows in the file's order.
const std::vector<SettingRow>& settingTable();
// The row of a name (exact case); throws std::logic_error for a name the table lacks.
const SettingRow& settingRow(const std::string& name);
// A line edit's design text and a check box's or radio button's design state (see
// SettingRow::designValue).
const char* designText(TextKey key);
bool designFlag(FlagKey key);
// A fixed list's item at index; empty for an index that names none.
std::string listItemText(const SettingRow& row, int index);
