#include "optimizers/registry_tweaks.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/reg_tree.h"
#include "text/text_values.h"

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

// The value's state in the backup's words; nullopt for a type the engine leaves alone.
std::optional<std::string> stateByType(RegistryKey& key, const std::string& name) {
    switch (key.GetDataType(name)) {
    case REG_NONE:
        return std::string(ValueDidNotExist);
    case REG_SZ:
        return key.ReadString(name).value_or("");
    case REG_DWORD:
        return std::to_string(int32_t(key.ReadInteger(name).value_or(0)));
    default:
        return std::nullopt;
    }
}

// A value this run changed, with the state it had, so that a refused change later in the run
// can put it back.
struct Change {
    TweakLine line;
    RegRoot root;
    std::string state;
};

enum class Outcome { Unchanged, Changed, Refused };

// Keeps the value's present state in the backup and then writes the tweak. The state is in the
// file before the value changes, so a failed save never loses the former value.
Outcome applyLine(RegistryKey& key, const TweakLine& t, Entries& backup, const std::string& backupPath,
                  std::string& state) {
    auto entry = findEntry(backup, t.name);
    if (entry != backup.end() && !entry->second.empty())
        return Outcome::Unchanged; // the first saved state survives
    RegDataType type = key.GetDataType(t.valueName);
    std::optional<std::string> before = stateByType(key, t.valueName);
    if (!before) {
        saveBackup(backupPath, backup);
        return Outcome::Unchanged;
    }
    state = key.SaveValueState(t.valueName).value_or(*before);
    if (!state.empty()) { // entries are never empty
        if (entry != backup.end())
            entry->second = state;
        else
            backup.push_back({t.name, state});
    }
    saveBackup(backupPath, backup);
    bool written;
    int32_t n = 0;
    if (type == REG_NONE)
        written = readTweakNumber(t.data, n) ? key.WriteInteger(t.valueName, uint32_t(n))
                                             : key.WriteString(t.valueName, trimBlanks(t.data));
    else if (type == REG_SZ)
        written = key.WriteString(t.valueName, t.data);
    else
        written = key.WriteInteger(t.valueName, dwordOf(t.data));
    return written ? Outcome::Changed : Outcome::Refused;
}

// Puts the value back to state; true when it is there now. A key with a whole-state form says
// so itself; any other value is compared with the state afterwards.
bool putBack(RegistryKey& key, const std::string& name, const std::string& state) {
    if (auto r = key.RestoreValueState(name, state))
        return r->left.empty() && !r->failed;
    if (stateByType(key, name) == state)
        return true; // the refused write left it as it was
    RegDataType type = key.GetDataType(name);
    if (state == ValueDidNotExist) {
        if (type != REG_NONE)
            key.DeleteValue(name);
    } else if (type == REG_SZ) {
        key.WriteString(name, state);
    } else if (type == REG_DWORD) {
        key.WriteInteger(name, dwordOf(state));
    }
    return stateByType(key, name) == state;
}

// Undoes a change of this run; its entry goes once the value is as it was (an entry that stays
// tells the next restore the value may still be changed).
void undo(RegistryKey* key, const TweakLine& t, const std::string& state, Entries& backup) {
    if (!key || !putBack(*key, t.valueName, state))
        return;
    auto entry = findEntry(backup, t.name);
    if (entry != backup.end())
        backup.erase(entry);
}

void restoreLine(RegistryKey& key, const TweakLine& t, Entries& backup, TweakRun& run) {
    auto entry = findEntry(backup, t.name);
    if (entry == backup.end() || entry->second.empty())
        return;
    auto refused = [&] {
        if (run.refused.empty())
            run.refused = t.name;
    };
    if (auto r = key.RestoreValueState(t.valueName, entry->second)) {
        if (r->failed)
            refused();
        if (!r->waitReason.empty() && run.waitReason.empty())
            run.waitReason = r->waitReason;
        if (r->left.empty())
            backup.erase(entry);
        else
            entry->second = r->left;
        return;
    }
    RegDataType type = key.GetDataType(t.valueName);
    if (type == REG_NONE)
        return; // a value someone removed is not made again; its entry waits
    const std::string& old = entry->second;
    bool written;
    if (old == ValueDidNotExist)
        written = key.DeleteValue(t.valueName);
    else if (type == REG_SZ)
        written = key.WriteString(t.valueName, old);
    else if (type == REG_DWORD)
        written = key.WriteInteger(t.valueName, dwordOf(old));
    else
        return;
    if (written)
        backup.erase(entry);
    else
        refused(); // the entry stays: the value still holds the tweak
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
    std::vector<Change> changes;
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
        if (restore) {
            restoreLine(*key, t, backup, run);
            continue;
        }
        std::string state;
        Outcome outcome = applyLine(*key, t, backup, backupPath, state);
        if (outcome == Outcome::Changed)
            changes.push_back({t, root, state});
        if (outcome != Outcome::Refused)
            continue;
        // Half an optimisation is none: this value and every one changed before it go back.
        run.refused = t.name;
        undo(key.get(), t, state, backup);
        key.reset();
        for (auto c = changes.rbegin(); c != changes.rend(); ++c)
            undo(reg.OpenKey(c->root, c->line.keyPath, RegAccess::Full).get(), c->line, c->state, backup);
        break;
    }
    saveBackup(backupPath, backup);
    return run;
}
