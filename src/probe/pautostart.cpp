// The autostart entries of the probe tree: the Run keys' values and the entries the program
// switched off (disabled.txt), one node per distinct command line.
#include "probe/pautostart.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "platform/files.h"
#include "platform/platform.h"
#include "probe/psys_probe.h"
#include "run/run_context.h"
#include "text/text_values.h"

namespace {

const char* const RunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const char* const ServicesKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Services";

// The commands handled in this update, without regard to letter case.
class SeenCommands {
public:
    bool contains(const std::string& command) const { return seen_.count(lowerCase(command)) != 0; }
    void add(const std::string& command) { seen_.insert(lowerCase(command)); }

private:
    std::set<std::string> seen_;
};

// The autostart nodes by id, the first in the tree for an id: found in one walk over the tree
// per update, not one per entry (the processes' nodes are in the same list).
class EntryIndex {
public:
    explicit EntryIndex(PComputer& root) {
        for (auto& child : root.children)
            if (child->type == P_AUTOSTART)
                byId_.try_emplace(child->id, static_cast<PAutostart*>(child.get()));
    }
    PAutostart* find(int32_t id) const {
        auto it = byId_.find(id);
        return it == byId_.end() ? nullptr : it->second;
    }
    void add(PAutostart& e) { byId_.try_emplace(e.id, &e); }

private:
    std::unordered_map<int32_t, PAutostart*> byId_;
};

// Marks an entry seen with the given switch, or adds it.
void see(PComputer& root, EntryIndex& index, const std::string& command, bool enabled, int32_t rootKey,
         const std::string& keyPath, const std::string& valueName) {
    int32_t id = commandId(command);
    if (PAutostart* e = index.find(id)) {
        e->state = P_UNCHANGED;
        if (e->enabled != enabled) {
            e->enabled = enabled;
            e->state = P_CHANGED;
        }
        return;
    }
    auto e = std::make_unique<PAutostart>();
    e->id = id;
    e->name = command;
    e->command = command;
    e->enabled = enabled;
    e->rootKey = rootKey;
    e->keyPath = keyPath;
    e->valueName = valueName;
    index.add(*e);
    root.children.push_back(std::move(e));
}

} // namespace

int32_t commandId(const std::string& text) {
    uint32_t sum = 100000; // unsigned arithmetic wraps as the 32-bit signed sum would
    for (size_t i = 0; i < text.size(); ++i) {
        int32_t code = static_cast<signed char>(text[i]);
        sum += uint32_t(code * int32_t((i + 1) % 7 + 2));
    }
    return int32_t(sum);
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        size_t cut = end > start && text[end - 1] == '\r' ? end - 1 : end;
        lines.push_back(text.substr(start, cut - start));
        start = end + 1;
    }
    return lines;
}

std::vector<AutostartGroup> readEntryFile(const std::string& path) {
    std::vector<AutostartGroup> groups;
    if (!fileExists(path))
        return groups;
    std::vector<std::string> lines = splitLines(readWholeFile(path));
    // A trailing incomplete group, or one whose root line is not a number, is passed over: the
    // rest of the file still counts, and one damaged group never stops every update.
    for (size_t i = 0; i + 3 < lines.size(); i += 4) {
        int32_t root = StrToIntDef(lines[i + 1], 0);
        if (root == 0 && StrToIntDef(lines[i + 1], 1) != 0)
            continue;
        groups.push_back({lines[i], root, lines[i + 2], lines[i + 3]});
    }
    return groups;
}

std::string entryFileText(const std::vector<AutostartGroup>& groups) {
    std::string text;
    for (const AutostartGroup& g : groups)
        text += g.command + "\r\n" + std::to_string(g.rootKey) + "\r\n" + g.keyPath + "\r\n" + g.valueName +
                "\r\n";
    return text;
}

void readAutostartEntries(PComputer& root) {
    AutostartSources none;
    readAutostartEntries(root, none);
}

void readAutostartEntries(PComputer& root, AutostartSources& sources) {
    SeenCommands seen;
    EntryIndex index(root);
    struct Pass {
        RegRoot root;
        const char* path;
    } passes[] = {
        {HKEY_CURRENT_USER, RunKey}, {HKEY_LOCAL_MACHINE, RunKey}, {HKEY_LOCAL_MACHINE, ServicesKey}};
    static_assert(std::size(passes) == std::size(AutostartSources{}.keys));
    Registry& registry = *platform().registry;
    for (size_t i = 0; i < std::size(passes); ++i) {
        const Pass& pass = passes[i];
        AutostartSources::Key& kept = sources.keys[i];
        const std::optional<uint64_t> stamp = registry.ValuesStamp(pass.root, pass.path);
        if (!stamp || kept.stamp != stamp) {
            kept = {};
            auto key = registry.OpenKey(pass.root, pass.path, RegAccess::Read);
            std::vector<std::string> names;
            if (key)
                names = key->GetValueNames();
            // Kept only when the key tells the same stamp before and after the data was read.
            const std::optional<uint64_t> before = registry.ValuesStamp(pass.root, pass.path);
            std::vector<std::pair<std::string, std::string>> values;
            for (const std::string& valueName : names) {
                // A value that is not text names no command (the registry may hold any type there).
                values.emplace_back(valueName, key->ReadString(valueName).value_or(""));
            }
            kept.values = std::move(values);
            if (before && before == registry.ValuesStamp(pass.root, pass.path))
                kept.stamp = before;
        }
        for (const auto& [valueName, data] : kept.values) {
            std::string command = trimBlanks(data);
            if (command.empty() || seen.contains(command))
                continue;
            see(root, index, command, true, int32_t(pass.root), pass.path, valueName);
            seen.add(command);
        }
    }
    const std::string disabledPath = run().AppDir + "disabled.txt";
    const FileStamp stamp = fileStamp(disabledPath);
    if (!(sources.disabledPath == disabledPath && sources.disabledStamp.settled && stamp.settled &&
          stamp.sameAs(sources.disabledStamp))) {
        sources.disabledStamp = {};
        sources.disabled = readEntryFile(disabledPath);
        sources.disabledPath = disabledPath;
        sources.disabledStamp = stamp;
    }
    for (const AutostartGroup& g : sources.disabled) {
        if (g.command.empty() || seen.contains(g.command))
            continue;
        see(root, index, g.command, false, g.rootKey, g.keyPath, g.valueName);
        seen.add(g.command);
    }
}
