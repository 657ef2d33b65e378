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
#include "probe/text_values.h"

namespace {

// An entry file as its lines, kept line for line when written back.
struct LineFile {
    explicit LineFile(std::string p) : path(std::move(p)) {
        if (fileExists(path))
            lines = splitLines(readWholeFile(path));
    }
    // The first line equal to text, letter case aside; -1 when none.
    long find(const std::string& text) const {
        std::string wanted = lowerCase(text);
        for (size_t i = 0; i < lines.size(); ++i)
            if (lowerCase(lines[i]) == wanted)
                return long(i);
        return -1;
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

PAutostart& entry(const std::string& word, int32_t id) {
    for (auto& child : P_SYS_ROOT->children)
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

} // namespace

void PAction(const std::string& cmd, int32_t objectId, const std::string& arg) {
    if (!P_SYS_ROOT)
        throw std::runtime_error("PAction(), P_SYS_ROOT = NULL");
    const std::string word = lowerCase(trimBlanks(cmd));
    Processes& procs = *platform().processes;
    DesktopWindows* windows = platform().desktopWindows.get();

    if (word == "start") {
        procs.StartCommandLine(arg);
    } else if (word == "stop") {
        procs.TerminateProcess(objectId);
    } else if (word == "priority") {
        uint32_t cls = arg == "realtime" ? REALTIME_PRIORITY_CLASS
                       : arg == "high"   ? HIGH_PRIORITY_CLASS
                       : arg == "normal" ? NORMAL_PRIORITY_CLASS
                       : arg == "low"    ? IDLE_PRIORITY_CLASS
                                         : 0u;
        if (cls)
            procs.SetPriorityClass(objectId, cls);
    } else if (word == "inc" || word == "dec") {
        if (uint32_t cls = stepped(procs.GetPriorityClass(objectId), word == "inc"))
            procs.SetPriorityClass(objectId, cls);
    } else if (word == "close") {
        if (windows)
            windows->PostClose(windowHandle(objectId));
    } else if (word == "max" || word == "norm" || word == "min" || word == "show" || word == "hide") {
        int show = word == "max"    ? SW_SHOWMAXIMIZED
                   : word == "norm" ? SW_SHOWNORMAL
                   : word == "min"  ? SW_MINIMIZE
                   : word == "show" ? SW_SHOW
                                    : SW_HIDE;
        if (windows)
            windows->ShowWindow(windowHandle(objectId), show);
    } else if (word == "disable") {
        PAutostart& e = entry(word, objectId);
        if (!e.enabled)
            return;
        auto key = openEntryKey(e);
        if (!key)
            return;
        key->DeleteValue(e.valueName);
        LineFile disabled(ProgramFolder + "disabled.txt");
        if (disabled.find(e.command) < 0) {
            disabled.append(e);
            disabled.save();
        }
    } else if (word == "enable") {
        PAutostart& e = entry(word, objectId);
        if (e.enabled)
            return;
        auto key = openEntryKey(e);
        if (!key)
            return;
        key->WriteString(e.valueName, e.command);
        LineFile disabled(ProgramFolder + "disabled.txt");
        long at = disabled.find(e.command);
        if (at >= 0) {
            auto from = disabled.lines.begin() + at;
            disabled.lines.erase(from, from + std::min<long>(4, long(disabled.lines.size()) - at));
            disabled.save();
        }
    } else if (word == "remove") {
        PAutostart& e = entry(word, objectId);
        auto key = openEntryKey(e);
        if (!key)
            return;
        key->DeleteValue(e.valueName);
        LineFile removed(ProgramFolder + "removed.txt");
        if (removed.find(e.command) < 0) {
            removed.append(e);
            removed.save();
        }
    } else if (word == "add") {
        auto key = platform().registry->OpenKey(
            HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", RegAccess::Full);
        // Named after the program without its folder, arguments kept ("app.exe /min"): a
        // slash in the arguments is not a folder.
        size_t programEnd = std::min(arg.find(' '), arg.size());
        std::string name = "qxadd_" + getfile(arg.substr(0, programEnd)) + arg.substr(programEnd);
        if (key)
            key->WriteString(name, arg);
    }
}
