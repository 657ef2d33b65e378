#include "probe/pcmd.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "probe/pautostart.h"
#include "probe/psys_probe.h"
#include "run/run_context.h"
#include "text/text_values.h"

namespace {

// An entry file as its lines, kept line for line when written back.
struct LineFile {
    explicit LineFile(std::string p) : path(std::move(p)) {
        if (fileExists(path))
            lines = splitLines(readWholeFile(path));
    }
    // The first group whose command line equals text, letter case aside; -1 when none. Only the
    // groups' first lines are commands: a root, key path or value name that happens to read like
    // the command is no record of it.
    long find(const std::string& text) const {
        std::string wanted = lowerCase(text);
        for (size_t i = 0; i < lines.size(); i += 4)
            if (lowerCase(lines[i]) == wanted)
                return long(i);
        return -1;
    }
    void erase(long at) {
        auto from = lines.begin() + at;
        lines.erase(from, from + std::min<long>(4, long(lines.size()) - at));
    }
    void save() const {
        std::string text;
        for (const std::string& l : lines)
            text += l + "\r\n";
        writeFileAtomically(path, text);
    }
    void append(const PAutostart& e) {
        lines.insert(lines.end(), {e.command, std::to_string(e.rootKey), e.keyPath, e.valueName});
    }
    std::string path;
    std::vector<std::string> lines;
};

PAutostart& entry(PComputer& root, const std::string& word, int32_t id) {
    for (auto& child : root.children)
        if (child->type == P_AUTOSTART && child->id == id)
            return static_cast<PAutostart&>(*child);
    throw std::runtime_error("PAction(), cmd = " + word + ", object not found");
}

std::unique_ptr<RegistryKey> openEntryKey(const PAutostart& e) {
    return platform().registry->OpenKey(RegRoot(uint32_t(e.rootKey)), e.keyPath, RegAccess::Full);
}

uint64_t windowHandle(int32_t id) {
    return uint64_t(uint32_t(id));
}

[[noreturn]] void failed(const std::string& word, const std::string& what, const PAutostart& e) {
    throw std::runtime_error("PAction(), cmd = " + word + ", unable to " + what + " " + e.valueName);
}

// One step up or down from the current class; 0 where there is no step.
uint32_t stepped(uint32_t current, bool up) {
    switch (current) {
    case IDLE_PRIORITY_CLASS:
    case BELOW_NORMAL_PRIORITY_CLASS:
        return up ? NORMAL_PRIORITY_CLASS : IDLE_PRIORITY_CLASS;
    case NORMAL_PRIORITY_CLASS:
        return up ? HIGH_PRIORITY_CLASS : IDLE_PRIORITY_CLASS;
    case ABOVE_NORMAL_PRIORITY_CLASS:
    case HIGH_PRIORITY_CLASS:
        return up ? REALTIME_PRIORITY_CLASS : NORMAL_PRIORITY_CLASS;
    case REALTIME_PRIORITY_CLASS:
        return up ? 0u : uint32_t(HIGH_PRIORITY_CLASS);
    default:
        return 0;
    }
}

// The class a "priority" word names; 0 for any other word.
uint32_t priorityClassOfWord(const std::string& arg) {
    return arg == "realtime" ? REALTIME_PRIORITY_CLASS
           : arg == "high"   ? HIGH_PRIORITY_CLASS
           : arg == "normal" ? NORMAL_PRIORITY_CLASS
           : arg == "low"    ? IDLE_PRIORITY_CLASS
                             : 0u;
}

} // namespace

bool PActionOnProcess(const std::string& cmd, const ProcessIdentity& who, const std::string& arg) {
    const std::string word = lowerCase(trimBlanks(cmd));
    Processes& procs = *platform().processes;
    if (word == "stop")
        return who.pid > 0 && procs.TerminateIdentified(who);
    if (word == "priority") {
        const uint32_t cls = priorityClassOfWord(arg);
        return cls && who.pid > 0 && procs.SetPriorityClassIdentified(who, cls);
    }
    return false;
}

bool PAction(PComputer* root, const std::string& cmd, int32_t objectId, const std::string& arg) {
    if (!root)
        throw std::runtime_error("PAction(), P_SYS_ROOT = NULL");
    const std::string word = lowerCase(trimBlanks(cmd));
    Processes& procs = *platform().processes;
    DesktopWindows* windows = platform().desktopWindows.get();

    if (word == "start")
        return procs.StartCommandLine(arg);
    if (word == "stop")
        return procs.TerminateProcess(objectId);
    if (word == "priority") {
        const uint32_t cls = priorityClassOfWord(arg);
        return cls && procs.SetPriorityClass(objectId, cls);
    }
    if (word == "inc" || word == "dec") {
        uint32_t now = procs.GetPriorityClass(objectId);
        if (!now)
            return false;
        uint32_t cls = stepped(now, word == "inc");
        return !cls || procs.SetPriorityClass(objectId, cls); // at the top already: nothing to do
    }
    if (word == "close")
        return windows && windows->PostClose(windowHandle(objectId));
    if (word == "max" || word == "norm" || word == "min" || word == "show" || word == "hide") {
        int show = word == "max"    ? SW_SHOWMAXIMIZED
                   : word == "norm" ? SW_SHOWNORMAL
                   : word == "min"  ? SW_MINIMIZE
                   : word == "show" ? SW_SHOW
                                    : SW_HIDE;
        return windows && windows->ShowWindow(windowHandle(objectId), show);
    }
    if (word == "disable") {
        PAutostart& e = entry(*root, word, objectId);
        if (!e.enabled)
            return true;
        auto key = openEntryKey(e);
        if (!key)
            return false;
        // The record comes first: an entry switched off but not recorded could never be switched
        // on again. When the switch fails, the record it made goes again.
        LineFile disabled(run().AppDir + "disabled.txt");
        const bool recorded = disabled.find(e.command) < 0;
        if (recorded) {
            disabled.append(e);
            disabled.save();
        }
        // A value already gone (switched off meanwhile) is off all the same.
        if (!key->DeleteValue(e.valueName) && key->ValueExists(e.valueName)) {
            if (recorded) {
                disabled.erase(long(disabled.lines.size()) - 4);
                disabled.save();
            }
            failed(word, "switch off", e);
        }
        return true;
    }
    if (word == "enable") {
        PAutostart& e = entry(*root, word, objectId);
        if (e.enabled)
            return true;
        auto key = openEntryKey(e);
        if (!key)
            return false;
        // A failed write keeps the record, so the entry stays listed and can be tried again.
        if (!key->WriteString(e.valueName, e.command))
            failed(word, "switch on", e);
        LineFile disabled(run().AppDir + "disabled.txt");
        long at = disabled.find(e.command);
        if (at >= 0) {
            disabled.erase(at);
            disabled.save();
        }
        return true;
    }
    if (word == "remove") {
        PAutostart& e = entry(*root, word, objectId);
        auto key = openEntryKey(e);
        if (!key)
            return false;
        // A switched-off entry has no value left to delete.
        if (!key->DeleteValue(e.valueName) && e.enabled)
            failed(word, "remove", e);
        LineFile removed(run().AppDir + "removed.txt");
        if (removed.find(e.command) < 0) {
            removed.append(e);
            removed.save();
        }
        return true;
    }
    if (word == "add") {
        auto key = platform().registry->OpenKey(
            HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", RegAccess::Full);
        if (!key)
            return false;
        // Named after what follows the command line's last folder separator, wherever it stands
        // ("app.exe /min", "foo.conf"). A line with a backslash is a Windows path, whose slashes
        // start switches rather than folders. Where names are file names, the registry binding
        // keeps the value in a file of a safe name.
        size_t backslash = arg.rfind('\\');
        std::string name =
            "qxadd_" + (backslash != std::string::npos ? arg.substr(backslash + 1) : getfile(arg));
        if (!key->WriteString(name, arg))
            throw std::runtime_error("PAction(), cmd = add, unable to register " + name);
        return true;
    }
    return false;
}
