#include "platform/linux/file_version_info.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <limits.h>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/desktop_entry.h"
#include "platform/linux/file_text.h"
#include "text/exec_line.h"

namespace {

// Empty parts are dropped, so "a::b" gives a and b, and empty text gives nothing. The loop ends
// because pos moves one past the end after the last part.
std::vector<std::string> splitColon(const std::string& text) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find(':', pos);
        if (end == std::string::npos)
            end = text.size();
        if (end > pos)
            out.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return out;
}

// Directories usually carry the execute bit too, hence the test for a regular file; stat follows
// links, so a link to a program passes.
bool isExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Empty when the path cannot be resolved, for instance because the file is gone; fileForms then
// simply leaves that form out.
std::string realPath(const std::string& path) {
    char buf[PATH_MAX];
    return ::realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

// The names a file may be listed under by its package: as given, as the link-free path, and
// with /bin, /sbin and /lib on either side of the merge of those folders into /usr.
std::vector<std::string> fileForms(const std::string& path) {
    std::vector<std::string> forms;
    auto add = [&forms](const std::string& p) {
        if (!p.empty() && std::find(forms.begin(), forms.end(), p) == forms.end())
            forms.push_back(p);
    };
    add(path);
    add(realPath(path));
    // Only the forms present before the loop are expanded, and f is a copy because add may
    // reallocate the vector. "/bin/ls" gains "/usr/bin/ls"; for "/usr/bin/ls" the four characters
    // of "/usr" are cut off to give "/bin/ls".
    const size_t n = forms.size();
    for (size_t i = 0; i < n; ++i) {
        const std::string f = forms[i];
        for (const char* dir : {"/bin/", "/sbin/", "/lib/", "/lib64/"}) {
            const std::string d = dir;
            if (f.rfind(d, 0) == 0)
                add("/usr" + f);
            if (f.rfind("/usr" + d, 0) == 0)
                add(f.substr(4));
        }
    }
    return forms;
}

struct DesktopApp {
    std::vector<std::string> files; // what Exec and TryExec name, as paths
    std::string comment, name, icon;
};

class LinuxFileVersionInfo : public FileVersionInfo {
public:
    // Roots the caller filled in are kept; empty data folders and an empty search path are taken
    // from the environment, with fixed defaults behind it. The user's data folder goes first, and
    // since readInfo stops at the first match, the user's entries win over the system's. A
    // relative XDG_DATA_HOME is passed over in favour of HOME.
    explicit LinuxFileVersionInfo(FileVersionRoots roots) : roots_(std::move(roots)) {
        if (roots_.dataDirs.empty()) {
            const char* home = std::getenv("XDG_DATA_HOME");
            if (home && *home == '/')
                roots_.dataDirs.push_back(home);
            else if (const char* h = std::getenv("HOME"); h && *h)
                roots_.dataDirs.push_back(std::string(h) + "/.local/share");
            const char* dirs = std::getenv("XDG_DATA_DIRS");
            for (const auto& d : splitColon(dirs && *dirs ? dirs : "/usr/local/share:/usr/share"))
                roots_.dataDirs.push_back(d);
        }
        if (roots_.path.empty()) {
            const char* p = std::getenv("PATH");
            roots_.path = p && *p ? p : "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin";
        }
    }

    std::string ProcessExecutable(int32_t pid) override {
        if (pid <= 0)
            return {};
        char buf[PATH_MAX];
        const std::string link = roots_.proc + "/" + std::to_string(pid) + "/exe";
        ssize_t n = ::readlink(link.c_str(), buf, sizeof buf - 1);
        if (n <= 0)
            return {};
        std::string target(buf, size_t(n));
        const std::string deleted = " (deleted)";
        if (target.size() > deleted.size() &&
            target.compare(target.size() - deleted.size(), deleted.size(), deleted) == 0)
            target.resize(target.size() - deleted.size());
        return target;
    }

    // The first folder holding an executable of that name wins, as in a shell. A name with a slash
    // is already a path and gives nothing; the result keeps the folder's spelling, with links
    // unresolved.
    std::string SearchPath(const std::string& name) override {
        if (name.empty() || name.find('/') != std::string::npos)
            return {};
        for (const auto& dir : splitColon(roots_.path)) {
            const std::string candidate = dir + "/" + name;
            if (isExecutableFile(candidate))
                return candidate;
        }
        return {};
    }

    // The first question about a path gathers all its strings, and even an empty outcome is
    // stored, so a file nobody describes is not searched for again. A key without a value gives an
    // empty string.
    std::string VersionString(const std::string& path, const std::string& key) override {
        if (path.empty())
            return {};
        auto it = files_.find(path);
        if (it == files_.end())
            it = files_.emplace(path, readInfo(path)).first;
        auto s = it->second.find(key);
        return s == it->second.end() ? std::string() : s->second;
    }

private:
    using Strings = std::map<std::string, std::string>;

    Strings readInfo(const std::string& path) {
        Strings out;
        const std::vector<std::string> forms = fileForms(path);
        for (const DesktopApp& app : desktopApps())
            for (const auto& f : app.files)
                if (std::find(forms.begin(), forms.end(), f) != forms.end()) {
                    if (!app.comment.empty())
                        out["FileDescription"] = app.comment;
                    if (!app.name.empty())
                        out["ProductName"] = app.name;
                    if (!app.icon.empty())
                        out["Icon"] = app.icon;
                    return out;
                }
        const std::string package = owningPackage(forms);
        if (package.empty())
            return out;
        const std::optional<std::string> status = readTextFile(roots_.dpkg + "/status");
        const DpkgPackageInfo info = status ? dpkgPackageInfo(*status, package) : DpkgPackageInfo{};
        if (!info.description.empty())
            out["FileDescription"] = info.description;
        out["ProductName"] = package;
        if (!info.version.empty())
            out["FileVersion"] = info.version;
        return out;
    }

    // The package whose file list holds one of the forms; empty when none does.
    std::string owningPackage(const std::vector<std::string>& forms) {
        const std::string dir = roots_.dpkg + "/info";
        DIR* d = ::opendir(dir.c_str());
        if (!d)
            return {};
        std::string found;
        while (dirent* e = ::readdir(d)) {
            std::string file = e->d_name;
            // The length test leaves a file called just ".list" out, as it would yield an empty
            // package name.
            if (file.size() <= 5 || file.compare(file.size() - 5, 5, ".list") != 0)
                continue;
            const std::optional<std::string> text = readTextFile(dir + "/" + file);
            if (!text)
                continue;
            bool hit = false;
            for (const auto& f : forms) {
                // A hit must fill a whole line: "/usr/bin/env" is also found inside
                // "/usr/bin/envsubst", where the next character is no line end, so the search goes
                // on one character later.
                for (size_t pos = text->find(f); pos != std::string::npos; pos = text->find(f, pos + 1)) {
                    const bool starts = pos == 0 || (*text)[pos - 1] == '\n';
                    const size_t end = pos + f.size();
                    if (starts && (end == text->size() || (*text)[end] == '\n')) {
                        hit = true;
                        break;
                    }
                }
                if (hit)
                    break;
            }
            if (hit) {
                found = file.substr(0, file.size() - 5);
                // Lists of some packages carry the architecture: "libc6:amd64.list" gives "libc6",
                // the form the Package field has.
                found = found.substr(0, found.find(':'));
                break;
            }
        }
        ::closedir(d);
        return found;
    }

    void readDesktopFolder(const std::string& dir, int depth) {
        DIR* d = ::opendir(dir.c_str());
        if (!d)
            return;
        std::vector<std::string> names;
        while (dirent* e = ::readdir(d))
            names.push_back(e->d_name);
        ::closedir(d);
        std::sort(names.begin(), names.end());
        for (const auto& n : names) {
            if (n == "." || n == "..")
                continue;
            const std::string full = dir + "/" + n;
            struct stat st {};
            if (::stat(full.c_str(), &st) != 0)
                continue;
            if (S_ISDIR(st.st_mode)) {
                if (depth < 3)
                    readDesktopFolder(full, depth + 1);
                continue;
            }
            if (n.size() <= 8 || n.compare(n.size() - 8, 8, ".desktop") != 0 || st.st_size > (1 << 20))
                continue;
            const std::optional<std::string> text = readTextFile(full);
            if (!text || !isDesktopEntryText(*text) || !hasDesktopEntryGroup(*text))
                continue;
            DesktopApp app;
            for (const char* key : {"TryExec", "Exec"}) {
                const auto value = desktopEntryValue(*text, key);
                if (!value)
                    continue;
                std::vector<std::string> words =
                    std::string(key) == "Exec" ? splitExecLine(*value) : std::vector<std::string>{*value};
                // "env NAME=value program ..." starts program.
                size_t first = 0;
                if (!words.empty() && words[0] == "env")
                    for (first = 1; first < words.size() && words[first].find('=') != std::string::npos;
                         ++first) {
                    }
                if (first >= words.size() || words[first].empty())
                    continue;
                const std::string prog = words[first];
                for (const auto& f : fileForms(prog[0] == '/' ? prog : SearchPath(prog)))
                    app.files.push_back(f);
            }
            app.comment = desktopEntryValue(*text, "Comment").value_or("");
            app.name = desktopEntryValue(*text, "Name").value_or("");
            app.icon = desktopEntryValue(*text, "Icon").value_or("");
            if (!app.files.empty())
                apps_.push_back(std::move(app));
        }
    }

    const std::vector<DesktopApp>& desktopApps() {
        if (!appsRead_) {
            // A flag of its own rather than a test for an empty list, so that a system without
            // entries is not scanned at each lookup.
            appsRead_ = true;
            for (const auto& d : roots_.dataDirs)
                readDesktopFolder(d + "/applications", 0);
        }
        return apps_;
    }

    FileVersionRoots roots_;
    // Filled by VersionString without a lock, like apps_, so one object must not be asked from
    // several threads at once.
    std::map<std::string, Strings> files_;
    std::vector<DesktopApp> apps_;
    bool appsRead_ = false;
};

} // namespace

DpkgPackageInfo dpkgPackageInfo(const std::string& statusText, const std::string& package) {
    // Stanzas are separated by blank lines; fields start at the line's beginning, continuation
    // lines with a blank.
    size_t pos = 0;
    while (pos < statusText.size()) {
        size_t end = statusText.find("\n\n", pos);
        if (end == std::string::npos)
            end = statusText.size();
        const std::string stanza = statusText.substr(pos, end - pos);
        pos = end + 2;
        auto field = [&stanza](const std::string& name) -> std::optional<std::string> {
            const std::string head = name + ":";
            size_t at = 0;
            while (at < stanza.size()) {
                size_t eol = stanza.find('\n', at);
                if (eol == std::string::npos)
                    eol = stanza.size();
                if (stanza.compare(at, head.size(), head) == 0) {
                    std::string v = stanza.substr(at + head.size(), eol - at - head.size());
                    size_t b = v.find_first_not_of(" \t"), e = v.find_last_not_of(" \t\r");
                    return b == std::string::npos ? std::string() : v.substr(b, e - b + 1);
                }
                at = eol + 1;
            }
            return std::nullopt;
        };
        if (field("Package") != package)
            continue;
        const std::string status = field("Status").value_or("install ok installed");
        if (status.find("installed") == std::string::npos ||
            status.find("not-installed") != std::string::npos)
            continue;
        return {field("Description").value_or(""), field("Version").value_or("")};
    }
    return {};
}

// The environment is read here, at construction; the desktop entries and package data only when a
// string is first asked for.
std::unique_ptr<FileVersionInfo> makeLinuxFileVersionInfo(FileVersionRoots roots) {
    return std::make_unique<LinuxFileVersionInfo>(std::move(roots));
}
