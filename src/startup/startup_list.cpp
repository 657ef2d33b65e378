#include "startup/startup_list.h"

#include <exception>
#include <optional>

#include "platform/file_version.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "probe/pcmd.h"
#include "probe/pinfo.h"
#include "probe/psys_probe.h"
#include "protection/pdesc.h"
#include "startup/startup_loader.h"
#include "text/exec_line.h"
#include "text/text_values.h"
#include "text/translated_text.h"

namespace {

const char* const RunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

bool isRunKey(const PAutostart& e) {
    return lowerCase(e.keyPath) == lowerCase(RunKey);
}

// The value name of the program's own entry: its file name without ".desktop".
std::string ownValueName() {
    std::string name = OwnShortcutName;
    return name.substr(0, name.rfind('.'));
}

} // namespace

std::string startupProgramPath(const std::string& command) {
    // Read as the desktop reads an Exec line: the same words it would start.
    const std::vector<std::string> words = splitExecLine(command);
    size_t first = 0;
    if (!words.empty() && getfile(words[0]) == "env")
        for (first = 1; first < words.size() && words[first].find('=') != std::string::npos; ++first) {
        }
    return first < words.size() ? words[first] : std::string();
}

std::string startupProgramName(const std::string& command) {
    return lowerCase(getfile(startupProgramPath(command)));
}

bool isOwnAutostartEntry(const PAutostart& e, const std::string& ownExecutable) {
    if (uint32_t(e.rootKey) == HKEY_CURRENT_USER && isRunKey(e) && e.valueName == ownValueName())
        return true;
    return !ownExecutable.empty() && startupProgramPath(e.command) == ownExecutable;
}

namespace {

// The desktop entry behind an autostart entry of a Run key; none for an entry of another key or
// a file that cannot be read.
std::optional<ShortcutTarget> entryShortcut(const PAutostart& e) {
    if (!isRunKey(e))
        return std::nullopt;
    StartupShortcuts& s = *platform().startupShortcuts;
    std::string owner;
    if (uint32_t(e.rootKey) == HKEY_CURRENT_USER)
        owner = s.currentUser();
    else if (uint32_t(e.rootKey) == HKEY_LOCAL_MACHINE)
        owner = "All Users";
    else
        return std::nullopt;
    // A value name never holds a folder; one that would leave the folder names no entry.
    if (e.valueName.empty() || e.valueName.find('/') != std::string::npos || e.valueName == "." ||
        e.valueName == "..")
        return std::nullopt;
    const std::optional<std::string> folder = s.StartupFolder(owner);
    if (!folder)
        return std::nullopt;
    return s.readShortcut(*folder + "/" + e.valueName + ".desktop");
}

} // namespace

std::string autostartEntryTitle(const PAutostart& e) {
    const std::optional<ShortcutTarget> t = entryShortcut(e);
    return t ? t->name : std::string();
}

bool autostartEntryIcon(const PAutostart& e, IconImage& out) {
    StartupShortcuts& s = *platform().startupShortcuts;
    const std::optional<ShortcutTarget> t = entryShortcut(e);
    if (t && !t->icon.empty() && s.iconImage(t->icon, out))
        return true;
    // The program's own: the icon its desktop entry names, else the theme's icon of its name.
    const std::string program = t && !t->path.empty() ? t->path : startupProgramPath(e.command);
    if (program.empty())
        return false;
    const std::string path =
        program.find('/') == std::string::npos ? platform().fileVersion->SearchPath(program) : program;
    if (const std::string own = platform().fileVersion->VersionString(path, "Icon");
        !own.empty() && s.iconImage(own, out))
        return true;
    const std::string file = getfile(program);
    return !file.empty() && s.iconImage(file, out);
}

std::vector<StartupRow> startupRows(const PComputer& root, const std::vector<std::string>& appsLines,
                                    const std::string& ownExecutable) {
    std::vector<StartupRow> rows;
    for (const auto& child : root.children) {
        if (child->type != P_AUTOSTART || child->state == P_GONE)
            continue;
        const auto& e = static_cast<const PAutostart&>(*child);
        if (isOwnAutostartEntry(e, ownExecutable))
            continue;
        StartupRow row;
        row.id = e.id;
        row.command = e.name;
        row.program = startupProgramName(e.command);
        row.title = autostartEntryTitle(e);
        autostartEntryIcon(e, row.icon);
        row.enabled = e.enabled;
        // The pairs of the file; an odd last line has no time to give.
        for (size_t i = 0; i + 1 < appsLines.size(); i += 2) {
            const std::string exe = lowerCase(getfile(appsLines[i]));
            if (!exe.empty() && exe == row.program)
                row.times.push_back(withArgument(translatedText("Pages", "%1 Seconds"), appsLines[i + 1]));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

bool MayDisableAtStartup(const std::string& name) {
    return HasProcessKeyword(name, "Optional");
}

int autostartEntryState(const PComputer& root, int32_t id) {
    for (const auto& child : root.children)
        if (child->type == P_AUTOSTART && child->id == id && child->state != P_GONE)
            return static_cast<const PAutostart&>(*child).enabled ? 1 : 0;
    return -1;
}

ResultLines optimizeStartup(ProgressReport& report, const StartupListAccess& list, PSysProbe& probe) {
    Clock& clock = *platform().clock;
    report.status();
    report.beginStep(translatedText("Operations", "Gathering Information"));
    report.letMessagesRun();
    clock.Sleep(500);
    report.stepDone();

    report.beginStep(translatedText("Operations", "Optimizing Settings"));
    const std::string optimizing = translatedText("Operations", "Optimizing Settings %1%");
    for (int i = 0; i < 50; ++i) {
        if (report.cancelled())
            break; // ends the animation only; the entries are still switched
        clock.Sleep(20);
        report.progress(withArgument(optimizing, std::to_string(2 * i + 2)));
        report.letMessagesRun();
    }
    report.stepDone();

    report.beginStep(translatedText("Operations", "Updating Autostart Entries"));
    report.letMessagesRun();
    clock.Sleep(500);
    // The rows as they stand now: a click during the animation counts.
    std::vector<int32_t> tried;
    for (const StartupRow& row : list.rows()) {
        if (!row.enabled || !MayDisableAtStartup(row.program))
            continue;
        // Only an entry the probe still holds switched on is switched off (and counted).
        PComputer* root = probe.getRoot();
        if (!root || autostartEntryState(*root, row.id) != 1)
            continue;
        tried.push_back(row.id);
        try {
            PAction(root, "disable", row.id, "");
        } catch (const std::exception&) {
            // Told apart below by what the system shows afterwards.
        }
    }
    probe.update();
    int switchedOff = 0, refused = 0;
    for (int32_t id : tried) {
        const int state = autostartEntryState(*probe.getRoot(), id);
        if (state == 0)
            ++switchedOff;
        else if (state == 1)
            ++refused; // an entry that vanished meanwhile is neither
    }
    if (list.refresh)
        list.refresh();
    report.stepDone();

    ResultLines lines;
    lines.push_back(
        {translatedText("Operations", "%n Autostarted Applications Switched Off", nullptr, switchedOff), 3});
    if (refused > 0)
        lines.push_back({translatedText("Operations", "Unable to Switch Off %n Autostarted Applications",
                                        nullptr, refused),
                         2});
    lines.push_back({translatedText("Operations", "Your Startup Settings have been Optimized"), 3});
    return lines;
}
