/*
 * Gives every setting its name, kind, place and design value in one table, and looks rows up in
 * it. Settings holds its values at the same positions as these rows, so both sides rely on the
 * table never changing while the program runs. designText and designFlag go through settingRow and
 * so throw for an unknown name; listItemText works on a row the caller already has.
 */
#include "settings/setting_table.h"

#include <stdexcept>

#include "text/translated_text.h"

namespace {

using K = SettingKind;
constexpr SettingWindow Main = SettingWindow::Main;
constexpr SettingWindow Options = SettingWindow::Options;

// The fixed lists' items: shown translated, kept in the file and read by the code in English.
std::vector<std::string> connectionTypes() {
    // The file stores a fixed list's choice as a position, so 1 means "Cable/DSL" here; moving or
    // inserting an item would change what existing files mean.
    return {VT_TRANSLATE_NOOP("Lists", "Modem"), VT_TRANSLATE_NOOP("Lists", "Cable/DSL"),
            VT_TRANSLATE_NOOP("Lists", "LAN/Fiber")};
}
std::vector<std::string> speedUnits() {
    return {VT_TRANSLATE_NOOP("Lists", "Kbps"), VT_TRANSLATE_NOOP("Lists", "Mbps")};
}

} // namespace

const std::vector<SettingRow>& settingTable() {
    // Built on the first call and kept until exit, so references to rows stay valid. A box whose
    // change switches a list must stand before that list, as c_high_app does before high_app,
    // because rows are read in this order.
    static const std::vector<SettingRow> rows = {
        {"c_pri_system", K::CheckBox, Main, "CPU", "1"},
        {"cpu_limit", K::LineEdit, Main, "CPU", "80"},
        {"c_high_app", K::CheckBox, Main, "CPU", "0"},
        {"c_low_app", K::CheckBox, Main, "CPU", "0"},
        {"high_app", K::List, Main, "CPU", "-1", {}, true, false},
        {"low_app", K::List, Main, "CPU", "-1", {}, true, false},
        {"log_scale_cpu", K::CheckBox, Main, "CPU", "0"},
        {"free_ram_auto", K::CheckBox, Main, "Memory", "0"},
        {"ram_limit", K::LineEdit, Main, "Memory", "75"},
        {"alert_page", K::CheckBox, Main, "Memory", "0"},
        {"page_limit", K::LineEdit, Main, "Memory", "90"},
        {"ram_qk", K::LineEdit, Main, "Memory", "CTRL+SHIFT+M"},
        {"use_ram_qk", K::CheckBox, Main, "Memory", "1"},
        {"log_scale_mem", K::CheckBox, Main, "Memory", "0"},
        {"con_speed", K::LineEdit, Main, "Internet", ""},
        {"con_type", K::List, Main, "Internet", "-1", connectionTypes()},
        {"con_speed_unit", K::List, Main, "Internet", "-1", speedUnits()},
        {"log_scale_net", K::CheckBox, Main, "Internet", "0"},
        {"crash_recovery", K::CheckBox, Main, "Anti-Crash", "1"},
        {"quick_keys", K::CheckBox, Main, "Anti-Crash", "1"},
        {"quick", K::LineEdit, Main, "Anti-Crash", "CTRL+SHIFT+R"},
        {"restart_shell", K::CheckBox, Main, "Anti-Crash", "0"},
        {"block_pops", K::CheckBox, Main, "Popup", "0"},
        {"allow_pops", K::CheckBox, Main, "Popup", "0"},
        {"det_sec", K::CheckBox, Main, "Security", "0"},
        {"ask_sec", K::CheckBox, Main, "Security", "0"},
        {"max_r", K::LineEdit, Main, "Disk", "0"},
        {"max_w", K::LineEdit, Main, "Disk", "0"},
        {"max_rw", K::LineEdit, Main, "Disk", "0"},
        {"log_scale_disk", K::CheckBox, Main, "Disk", "1"},
        {"show_tray", K::CheckBox, Options, "", "1"},
        {"load_at_startup", K::CheckBox, Options, "", "1"},
        {"RadioButton1", K::RadioButton, Options, "", "0"},
        {"draw_tray_stats", K::RadioButton, Options, "", "1"},
        // Later additions, after everything older files hold.
        {"metrics_serve", K::CheckBox, Options, "", "0"},
        {"metrics_port", K::LineEdit, Options, "", "9587"},
    };
    return rows;
}

const SettingRow& settingRow(const std::string& name) {
    for (const SettingRow& row : settingTable())
        if (name == row.name)
            return row;
    throw std::logic_error("no setting is named " + name);
}

const char* designText(TextKey key) {
    return settingRow(key.name).designValue;
}

bool designFlag(FlagKey key) {
    // The std::string makes this compare characters, not pointers. Anything but exactly "1" is
    // off; the row's kind is not checked.
    return std::string(settingRow(key.name).designValue) == "1";
}

std::string listItemText(const SettingRow& row, int index) {
    // For speedUnits() index 1 gives "Mbps", while -1 and 2 give an empty string, as does any
    // index on a list without fixed items.
    return index >= 0 && size_t(index) < row.items.size() ? row.items[size_t(index)] : std::string();
}
