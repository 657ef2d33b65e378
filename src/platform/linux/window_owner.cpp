/*
 * Finds the process behind a window that gives only its application id. It takes one snapshot of
 * the process folder, with parent, executable and systemd unit, and looks for units named after
 * the application. If exactly one such unit exists, the process in it whose parent lies outside is
 * the owner. If none exists, the application's desktop entry is resolved to a real executable path
 * and the same parent test runs over the processes with that executable. Doubt at either stage
 * gives 0, and a unit match is never second-guessed by the executable.
 */
#include "platform/linux/window_owner.h"

#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <map>
#include <optional>
#include <unistd.h>

#include "platform/linux/desktop_entry.h"
#include "platform/linux/file_text.h"
#include "platform/linux/proc_cgroup.h"
#include "text/exec_line.h"

namespace {

// Empty parts are dropped: "/a::/b:" gives "/a" and "/b". For a search path this means that an
// empty part does not stand for the current folder, as it would in a shell.
std::vector<std::string> splitColon(const std::string& s) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos <= s.size()) {
        size_t end = s.find(':', pos);
        if (end == std::string::npos)
            end = s.size();
        if (end > pos)
            out.push_back(s.substr(pos, end - pos));
        pos = end + 1;
    }
    return out;
}

std::string lastPart(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Dashes separate the parts of a unit name, so those of the id are written differently: "my-app"
// becomes "my\x2dapp". Without this the id would not be found in the unit's name.
std::string escapedForUnit(std::string_view appId) {
    std::string out;
    for (char ch : appId) {
        if (ch == '-')
            out += "\\x2d";
        else
            out += ch;
    }
    return out;
}

// The exe is empty when the link cannot be read, as for many processes of other users, and the
// unit is empty when there is none; such a process can still match by the other field.
struct ProcessSeen {
    int32_t pid = 0;
    int32_t parent = 0;
    std::string exe;
    std::string unit;
};

std::optional<int32_t> parentOf(const std::string& stat) {
    // "PID (COMM) STATE PPID ...": the name may hold spaces and parentheses.
    const size_t close = stat.rfind(')');
    // The parent's number starts four characters after the last parenthesis: in "7 (a) b) S 1 ..."
    // these are ")", a blank, the state and a blank. Searching from the end is right because the
    // fields after the name hold no parentheses.
    if (close == std::string::npos || close + 4 >= stat.size())
        return std::nullopt;
    char* end = nullptr;
    const long v = std::strtol(stat.c_str() + close + 4, &end, 10);
    if (end == stat.c_str() + close + 4)
        return std::nullopt;
    return int32_t(v);
}

std::string exeOf(const std::string& procDir) {
    char buf[PATH_MAX];
    // readlink writes no terminating zero, so the returned length marks the end.
    const ssize_t n = ::readlink((procDir + "/exe").c_str(), buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    std::string target(buf, size_t(n));
    // The kernel adds this mark when the file of a running program was removed or replaced, as an
    // update does. Without it "/usr/bin/foo (deleted)" still matches the entry's "/usr/bin/foo".
    const std::string deleted = " (deleted)";
    if (target.size() > deleted.size() && target.ends_with(deleted))
        target.resize(target.size() - deleted.size());
    return target;
}

// Every process that can be read now; one that ends while it is read is passed over.
std::vector<ProcessSeen> processes(const std::string& proc) {
    std::vector<ProcessSeen> out;
    DIR* dir = ::opendir(proc.c_str());
    if (!dir)
        return out;
    while (dirent* e = ::readdir(dir)) {
        char* end = nullptr;
        const long pid = std::strtol(e->d_name, &end, 10);
        // Names that are not plain numbers, such as "self", stop strtol early and are skipped.
        if (*end || pid <= 0 || pid > INT32_MAX)
            continue;
        const std::string at = proc + "/" + e->d_name;
        auto stat = readTextFile(at + "/stat");
        auto parent = stat ? parentOf(*stat) : std::nullopt;
        // No readable parent means the process has probably ended. A missing cgroup or exe does
        // not drop it.
        if (!parent)
            continue;
        ProcessSeen p;
        p.pid = int32_t(pid);
        p.parent = *parent;
        p.exe = exeOf(at);
        if (auto cgroup = readTextFile(at + "/cgroup"))
            p.unit = unitOfCgroup(*cgroup);
        out.push_back(std::move(p));
    }
    ::closedir(dir);
    return out;
}

// The one process of the group whose parent is outside it; 0 when there are several or none.
template <class InGroup> int32_t onlyRoot(const std::vector<ProcessSeen>& all, InGroup inGroup) {
    // Keyed by pid so that a parent can be looked up in the group. With 100 (parent 1), 101
    // (parent 100) and 102 (parent 101) the answer is 100; a further 200 with parent 1 makes it 0.
    std::map<int32_t, const ProcessSeen*> group;
    for (const auto& p : all)
        if (inGroup(p))
            group[p.pid] = &p;
    int32_t root = 0;
    for (const auto& [pid, p] : group) {
        if (group.count(p->parent))
            continue;
        // A second root means two independent instances. 0 can stand for "none yet" because
        // processes() takes only pids above 0.
        if (root)
            return 0;
        root = pid;
    }
    return root;
}

// The user's folder comes first, so in entryProgram a user's own entry wins over the system's. An
// XDG_DATA_HOME that is not absolute is ignored in favour of HOME.
std::vector<std::string> dataDirsOf(const WindowOwnerRoots& roots) {
    if (!roots.dataDirs.empty())
        return roots.dataDirs;
    std::vector<std::string> dirs;
    if (const char* home = std::getenv("XDG_DATA_HOME"); home && *home == '/')
        dirs.push_back(home);
    else if (const char* h = std::getenv("HOME"); h && *h)
        dirs.push_back(std::string(h) + "/.local/share");
    const char* more = std::getenv("XDG_DATA_DIRS");
    for (const auto& d : splitColon(more && *more ? more : "/usr/local/share:/usr/share"))
        dirs.push_back(d);
    return dirs;
}

// The exe link in /proc names the resolved file, so a program reached through symbolic links must
// be resolved before the two can be equal. A path that cannot be resolved is returned as it is.
std::string realPath(const std::string& path) {
    char buf[PATH_MAX];
    return ::realpath(path.c_str(), buf) ? std::string(buf) : path;
}

// The executable the application's desktop entry starts, as a real path; empty when there is no
// entry or it names no program that can be found.
std::string entryProgram(const std::string& appId, const WindowOwnerRoots& roots) {
    // The id becomes part of a file name, and a slash in it would lead to another folder.
    if (appId.empty() || appId.find('/') != std::string::npos || appId[0] == '.')
        return {};
    for (const auto& dir : dataDirsOf(roots)) {
        auto text = readTextFile(dir + "/applications/" + appId + ".desktop");
        if (!text || !isDesktopEntryText(*text))
            continue;
        auto exec = desktopEntryValue(*text, "Exec");
        auto argv = exec ? splitExecLine(*exec) : std::vector<std::string>{};
        // The first valid entry decides: if it has no usable Exec, later folders are not tried, as
        // they hold entries this one overrides.
        if (argv.empty())
            return {};
        std::string program = argv[0];
        // A bare name is looked up as a shell would, and the first executable hit counts. Without
        // a hit the program becomes empty, and so does the result.
        if (program.find('/') == std::string::npos) {
            std::string found;
            const char* envPath = std::getenv("PATH");
            const std::string path = !roots.path.empty()   ? roots.path
                                     : envPath && *envPath ? envPath
                                                           : "/usr/bin:/bin";
            for (const auto& d : splitColon(path))
                if (::access((d + "/" + program).c_str(), X_OK) == 0) {
                    found = d + "/" + program;
                    break;
                }
            program = found;
        }
        return program.empty() ? std::string() : realPath(program);
    }
    return {};
}

} // namespace

std::string unitOfCgroup(std::string_view text) {
    const auto path = systemdCgroupPath(text);
    return path ? lastPart(*path) : std::string();
}

// For "org.gnome.Foo" and "app-gnome-org.gnome.Foo-4711.scope", cutting both ends leaves
// "gnome-org.gnome.Foo-4711". The id is found at 6 after a dash and ends at 19 before a dash, so
// it matches.
bool unitStartsApp(std::string_view unit, std::string_view appId) {
    if (appId.empty() || !unit.starts_with("app-"))
        return false;
    unit.remove_prefix(4);
    const bool scope = unit.ends_with(".scope");
    if (scope)
        unit.remove_suffix(6);
    else if (unit.ends_with(".service"))
        unit.remove_suffix(8);
    else
        return false;
    const std::string id = escapedForUnit(appId);
    // What follows the id: a scope's random part after a dash, a service's after an at sign.
    auto endsHere = [&](size_t after) {
        // A unit that ends right after the id can be a service, but not a scope, which must have
        // its random part.
        if (after == unit.size())
            return !scope;
        return scope ? unit[after] == '-' : unit[after] == '@';
    };
    // Later places are tried too, because the id's text may first occur inside another part: in
    // "FooBar-Foo-12" the id "Foo" fails at 0, where "B" follows, and matches at 7.
    for (size_t at = unit.find(id); at != std::string_view::npos; at = unit.find(id, at + 1))
        if ((at == 0 || unit[at - 1] == '-') && endsHere(at + id.size()))
            return true;
    return false;
}

int32_t windowOwner(const std::string& appId, const WindowOwnerRoots& roots) {
    if (appId.empty())
        return 0;
    const std::vector<ProcessSeen> all = processes(roots.proc);
    // The number of different units matters here, not how many processes each holds.
    std::map<std::string, int> units;
    for (const auto& p : all)
        if (unitStartsApp(p.unit, appId))
            ++units[p.unit];
    // The result is final even when it is 0: several roots inside the unit do not lead on to the
    // search by executable.
    if (units.size() == 1) {
        const std::string unit = units.begin()->first;
        return onlyRoot(all, [&](const ProcessSeen& p) { return p.unit == unit; });
    }
    if (units.size() > 1)
        return 0;
    const std::string program = entryProgram(appId, roots);
    if (program.empty())
        return 0;
    // A script's exe link names its interpreter, so an entry that starts a script directly
    // normally finds no process here and gives 0.
    return onlyRoot(all, [&](const ProcessSeen& p) { return !p.exe.empty() && p.exe == program; });
}
