#include "optimizers/registry_tweaks.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/reg_tree.h"
#include "probe/text_values.h"

const char* const ValueDidNotExist = "VALUE_DID_NOT_EXIST";

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

struct TweakLine {
    std::string name, data;
    std::string root, keyPath, valueName;
};

// The name is what lies before the first "="; a line without one has no name at all.
TweakLine splitLine(const std::string& line) {
    TweakLine t;
    size_t eq = line.find('=');
    if (eq != std::string::npos) {
        t.name = line.substr(0, eq);
        t.data = line.substr(eq + 1);
    }
    size_t first = t.name.find('\\');
    size_t last = t.name.rfind('\\');
    // A name without "\" has no root part at all.
    if (first != std::string::npos) {
        t.root = t.name.substr(0, first);
        t.valueName = t.name.substr(last + 1);
        t.keyPath = last > first ? t.name.substr(first + 1, last - first - 1) : std::string();
    }
    return t;
}

bool rootOf(const std::string& text, RegRoot& root) {
    static const std::pair<const char*, RegRoot> roots[] = {{"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
                                                            {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
                                                            {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
                                                            {"HKEY_USERS", HKEY_USERS},
                                                            {"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG}};
    for (auto& r : roots)
        if (text == r.first) {
            root = r.second;
            return true;
        }
    return false;
}

// A number as a DWORD value takes it: blanks before it are allowed, anything else gives 0.
uint32_t dwordOf(const std::string& data) {
    size_t a = data.find_first_not_of(" \t");
    int32_t n = 0;
    if (a == std::string::npos || !readTweakNumber(data.substr(a), n))
        return 0;
    return uint32_t(n);
}

Entries::iterator findEntry(Entries& entries, const std::string& name) {
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (sameRegName(it->first, name))
            return it;
    return entries.end();
}

Entries loadBackup(const std::string& path) {
    if (!fileExists(path))
        return {};
    try {
        return parseTweakBackup(readWholeFile(path));
    } catch (const std::exception&) {
        return {}; // an unreadable backup counts as empty
    }
}

void saveBackup(const std::string& path, const Entries& entries) {
    writeFileAtomically(path, formatTweakBackup(entries));
}

// Keeps the value's present state in the backup and then writes the tweak. The state is in the
// file before the value changes, so a failed save never loses the former value.
void applyLine(RegistryKey& key, const TweakLine& t, Entries& backup, const std::string& backupPath) {
    auto entry = findEntry(backup, t.name);
    if (entry != backup.end() && !entry->second.empty())
        return; // the first saved state survives
    auto remember = [&](const std::string& state) {
        if (entry != backup.end())
            entry->second = state;
        else
            backup.push_back({t.name, state});
    };
    switch (key.GetDataType(t.valueName)) {
    case REG_NONE: {
        remember(ValueDidNotExist);
        saveBackup(backupPath, backup);
        int32_t n = 0;
        if (readTweakNumber(t.data, n))
            key.WriteInteger(t.valueName, uint32_t(n));
        else
            key.WriteString(t.valueName, trimBlanks(t.data));
        return;
    }
    case REG_SZ: {
        std::string old = key.ReadString(t.valueName).value_or("");
        if (!old.empty())
            remember(old); // entries are never empty
        saveBackup(backupPath, backup);
        key.WriteString(t.valueName, t.data);
        return;
    }
    case REG_DWORD: {
        remember(std::to_string(int32_t(key.ReadInteger(t.valueName).value_or(0))));
        saveBackup(backupPath, backup);
        key.WriteInteger(t.valueName, dwordOf(t.data));
        return;
    }
    default:
        saveBackup(backupPath, backup);
        return;
    }
}

void restoreLine(RegistryKey& key, const TweakLine& t, Entries& backup) {
    auto entry = findEntry(backup, t.name);
    if (entry == backup.end() || entry->second.empty())
        return;
    RegDataType type = key.GetDataType(t.valueName);
    if (type == REG_NONE)
        return; // a value someone removed is not made again; its entry waits
    const std::string& old = entry->second;
    if (old == ValueDidNotExist)
        key.DeleteValue(t.valueName);
    else if (type == REG_SZ)
        key.WriteString(t.valueName, old);
    else if (type == REG_DWORD)
        key.WriteInteger(t.valueName, dwordOf(old));
    else
        return;
    backup.erase(entry);
}

} // namespace

bool readTweakNumber(const std::string& text, int32_t& value) {
    if (text.empty() || text.size() > 11)
        return false;
    size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i == text.size())
        return false;
    for (size_t j = i; j < text.size(); ++j)
        if (text[j] < '0' || text[j] > '9')
            return false;
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v < INT32_MIN || v > INT32_MAX)
        return false;
    value = int32_t(v);
    return true;
}

Entries parseTweakBackup(const std::string& text) {
    Entries entries;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t eq = line.find('=');
        // A line that is no entry, or holds a NUL (no tweak's name can), is not kept.
        if (eq == std::string::npos || line.find('\0') != std::string::npos)
            continue;
        entries.push_back({line.substr(0, eq), line.substr(eq + 1)});
    }
    return entries;
}

std::string formatTweakBackup(const Entries& entries) {
    std::string text;
    for (auto& [name, state] : entries)
        text += name + "=" + state + "\r\n";
    return text;
}

TweakRun ApplyRegistryTweaks(const std::vector<std::string>& lines, bool restore,
                             const std::string& backupPath) {
    TweakRun run;
    run.lines = int(lines.size());
    Entries backup = loadBackup(backupPath);
    Registry& reg = *platform().registry;
    for (const std::string& line : lines) {
        TweakLine t = splitLine(line);
        RegRoot root{};
        if (!rootOf(t.root, root))
            throw std::runtime_error("Bad Root Key, " + t.root);
        std::unique_ptr<RegistryKey> key = reg.OpenKey(root, t.keyPath, RegAccess::Full);
        if (!key) {
            // A key that exists but does not open for changing wants rights the user lacks.
            if (reg.OpenKey(root, t.keyPath, RegAccess::Read))
                ++run.keysRefused;
            continue;
        }
        ++run.keysOpened;
        if (restore)
            restoreLine(*key, t, backup);
        else
            applyLine(*key, t, backup, backupPath);
    }
    saveBackup(backupPath, backup);
    return run;
}
