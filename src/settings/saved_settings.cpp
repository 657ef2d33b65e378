#include "settings/saved_settings.h"

#include "platform/files.h"
#include "settings/setting_table.h"
#include "text/text_values.h"

SavedSettings SavedSettings::load(const std::string& path) {
    if (!fileExists(path))
        return SavedSettings(std::string());
    std::string content = readWholeFile(path);
    return SavedSettings(content.substr(0, content.find('\0')));
}

SavedSettings::SavedSettings(const std::string& text) : saved_(!text.empty()), tokens_(text) {}

// The saved entry of a setting, or its design value while nothing is saved; a name the table
// lacks is an error even where the file happens to hold it.
std::string SavedSettings::value(const std::string& name) const {
    const char* design = designValue(name);
    return saved_ ? tokens_.tokenValue(name) : std::string(design);
}

std::string SavedSettings::text(const std::string& name) const {
    return value(name);
}

bool SavedSettings::flag(const std::string& name) const {
    return StrToIntDef(value(name), 0) != 0;
}

int SavedSettings::listIndex(const std::string& name) const {
    const SettingRow& row = settingRow(name);
    int index = StrToIntDef(value(name), -1);
    return index >= 0 && size_t(index) < row.items.size() ? index : -1;
}

std::string SavedSettings::listItemText(const std::string& name) const {
    return ::listItemText(settingRow(name), listIndex(name));
}
