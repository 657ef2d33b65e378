#include "platform/linux/autostart_binding.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/linux/desktop_entry.h"
#include "platform/linux/folder_watch.h"
#include "platform/linux/owner_identity.h"
#include "text/exec_line.h"

const char* const RunKeyPath = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const char* const RunServicesKeyPath = "Software\\Microsoft\\Windows\\CurrentVersion\\RunServices";

namespace {

const std::string Suffix = ".desktop";
// What switching off a system entry writes into the user's folder, and all it writes: a valid
// entry of its own (desktop-file-validate wants Type and Name) that only hides the system's.
std::string hidingEntry(const std::string& stem) {
    std::string text = setDesktopEntryValue("[Desktop Entry]\nType=Application\n", "Name", stem);
    return setDesktopEntryValue(text, "Hidden", "true");
}

// A hiding entry the program wrote: today's form, or the bare one of earlier versions.
bool isOwnHidingEntry(const std::string& text, const std::string& stem) {
    return text == hidingEntry(stem) || text == "[Desktop Entry]\nHidden=true\n";
}
// Larger files are not desktop entries; reading them would only cost memory.
const size_t MaxEntrySize = 8 << 20;

enum class FileState { Missing, Unusable, Text };
struct EntryFile {
    FileState state = FileState::Missing;
    std::string text;
};

// The file's path; none when the folder is unknown, so nothing is read or written at the root.
std::string inFolder(const std::string& folder, const std::string& fileName) {
    return folder.empty() ? std::string() : folder + "/" + fileName;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A regular file (or a link to one) read whole; anything else named like an entry is missing.
EntryFile readEntry(const std::string& path) {
    // In a user's folder root reads as that user, so a link to a file the user could not read
    // (a secret of root's) reads as a file that is no entry, and nothing of it is ever copied.
    std::optional<OwnerIdentity> as;
    try {
        as.emplace(path);
    } catch (const std::exception&) {
        return {FileState::Unusable, {}};
    }
    // Non-blocking and taking no terminal, so a pipe or device named like an entry does no harm.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {errno == ENOENT || errno == ENOTDIR || errno == ELOOP ? FileState::Missing
                                                                      : FileState::Unusable,
                {}};
    EntryFile f;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return f;
    }
    f.state = FileState::Text;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || f.text.size() + size_t(n) > MaxEntrySize) {
            f.state = FileState::Unusable;
            break;
        }
        if (n == 0)
            break;
        f.text.append(buf, size_t(n));
    }
    ::close(fd);
    if (f.state == FileState::Text && !isDesktopEntryText(f.text))
        f.state = FileState::Unusable;
    if (f.state == FileState::Unusable)
        f.text.clear();
    return f;
}

// A Run value's data is the entry's Exec value on one line: a line end inside it (the entry's
// "\n" escape) stays written as that escape, so a command never spans lines where the program
// keeps it (disabled.txt holds one command a line).
std::string execAsData(const std::string& exec) {
    std::string out;
    for (char c : exec)
        out += c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string(1, c);
    return out;
}

std::string dataAsExec(const std::string& data) {
    std::string out;
    for (size_t i = 0; i < data.size(); ++i) {
        if (data[i] == '\\' && i + 1 < data.size() && (data[i + 1] == 'n' || data[i + 1] == 'r')) {
            out += data[++i] == 'n' ? '\n' : '\r';
            continue;
        }
        out += data[i];
    }
    return out;
}

// Commands that differ only in blanks and control characters at their ends are the same command:
// the probe lists them trimmed, and writes them back so.
bool sameCommand(const std::string& a, const std::string& b) {
    auto trim = [](const std::string& t) {
        size_t s = 0, e = t.size();
        while (s < e && static_cast<unsigned char>(t[s]) <= ' ')
            ++s;
        while (e > s && static_cast<unsigned char>(t[e - 1]) <= ' ')
            --e;
        return t.substr(s, e - s);
    };
    return trim(a) == trim(b);
}

// The entry's command when it shows as a value.
std::optional<std::string> shownExec(const EntryFile& f) {
    if (f.state != FileState::Text || isDesktopEntryHidden(f.text))
        return std::nullopt;
    if (auto exec = desktopEntryValue(f.text, "Exec"))
        return execAsData(*exec);
    return std::nullopt;
}

// File names of the entries in folder, sorted; none when the folder cannot be read. linked, when
// given, is set when an entry is (or may be) a link, whose target may change elsewhere.
std::vector<std::string> entryFileNames(const std::string& folder, bool* linked = nullptr) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (dirent* d = ::readdir(dir)) {
        std::string n = d->d_name;
        if (n.size() > Suffix.size() && n.compare(n.size() - Suffix.size(), Suffix.size(), Suffix) == 0 &&
            isRegularFile(inFolder(folder, n))) {
            names.push_back(n);
            if (linked && d->d_type != DT_REG)
                *linked = true;
        }
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::string stem(const std::string& fileName) {
    return fileName.substr(0, fileName.size() - Suffix.size());
}

// The name among names that is name: the same, else the same but for case.
std::optional<std::string> findName(const std::vector<std::string>& names, const std::string& name) {
    for (auto& n : names)
        if (n == name)
            return n;
    for (auto& n : names)
        if (sameRegName(n, name))
            return n;
    return std::nullopt;
}

bool safeFileChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

// The file stem a new value name is kept under: the name itself when it is made of letters,
// digits, "_", "-" and "." (not first) and is short, else those characters with "_" for every
// other and a checksum of the whole name, so that desktops and systemd's generator take the file
// name as it is; the same name always gives the same stem. Empty for a name no file can carry.
std::string stemOf(const std::string& name) {
    if (name.empty() || name.find('\0') != std::string::npos)
        return "";
    std::string out = name;
    bool changed = false;
    for (size_t i = 0; i < out.size(); ++i)
        if (!safeFileChar(out[i]) || (i == 0 && out[i] == '.')) {
            out[i] = '_';
            changed = true;
        }
    const size_t longest = 200; // ".desktop" and a temporary file's suffix still fit
    if (changed || out.size() > longest) {
        uint32_t sum = 2166136261u;
        for (unsigned char c : name)
            sum = (sum ^ c) * 16777619u;
        char tag[10];
        std::snprintf(tag, sizeof tag, "-%08x", sum);
        out = out.substr(0, longest - 9) + tag;
    }
    return out;
}

// An entry kept under a stem other than its value name carries the name in this key.
const char* const ValueNameKey = "X-Velocitrone-Value-Name";

// The value name of the entry in the file of that stem: the name the entry carries when it is
// the one the stem was made from, else the stem.
std::string valueNameOf(const std::string& text, const std::string& fileStem) {
    auto carried = desktopEntryValue(text, ValueNameKey);
    return carried && stemOf(*carried) == fileStem ? *carried : fileStem;
}

// The Exec value of a command, written so that every desktop's autostart starts exactly it;
// empty when it cannot be.
std::string newExec(const std::string& data) {
    std::string why;
    return autostartExecLine(dataAsExec(data), why);
}

// The entry switched on with data as its command. An Exec line that already holds the command
// (blanks at its ends aside) is kept as it is, so switching an entry off and on gives back its
// bytes. An entry that was no launcher before gets the keys a launcher needs.
// A new Exec value is written as every desktop's autostart reads it; empty when the command
// cannot be written so. name is the value's name, fileStem the stem of its file.
std::string enabledEntry(const std::string& text, const std::string& fileStem, const std::string& name,
                         const std::string& data) {
    if (text.empty() || isOwnHidingEntry(text, fileStem)) {
        std::string exec = newExec(data);
        if (exec.empty())
            return "";
        std::string out = minimalDesktopEntry(name, exec);
        return name == fileStem ? out : setDesktopEntryValue(out, ValueNameKey, name);
    }
    auto exec = desktopEntryValue(text, "Exec");
    bool hadExec = exec.has_value();
    std::string out = showDesktopEntry(text);
    if (!exec || !sameCommand(execAsData(*exec), data)) {
        std::string fresh = newExec(data);
        if (fresh.empty())
            return "";
        out = setDesktopEntryValue(out, "Exec", fresh);
    }
    if (!hadExec) {
        if (!desktopEntryValue(out, "Type"))
            out = setDesktopEntryValue(out, "Type", "Application");
        if (!desktopEntryValue(out, "Name"))
            out = setDesktopEntryValue(out, "Name", name);
    }
    return out;
}

// Makes the missing folders of the path. Root makes them in a user's home as that user, so the
// user keeps control of the own autostart folder.
void makeFolder(const std::string& folder, mode_t mode) {
    OwnerIdentity as(folder + "/"); // a failure fails the write that needs the folder
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        (void)::mkdir(folder.substr(0, slash).c_str(), mode);
        if (slash == std::string::npos)
            break;
    }
}

bool removeEntry(const std::string& path) {
    try {
        OwnerIdentity as(path);
        return ::unlink(path.c_str()) == 0;
    } catch (const std::exception&) {
        return false;
    }
}

bool writeEntry(const std::string& folder, const std::string& fileName, const std::string& text,
                mode_t mode) {
    if (folder.empty())
        return false;
    try {
        makeFolder(folder, mode);
        // The rename replaces a link by a regular file, so a link's target is never written.
        writeFileAtomically(inFolder(folder, fileName), text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

struct RunValue {
    std::string name, data, stem; // stem: the file's name without ".desktop"
};

// The values of a Run key as last read, kept while its folders stay as they were: the probe
// reads them every half second, and a folder that changed (also by a write through the key) is
// read again at once. Values read from a link are never kept.
struct RunValueCache {
    explicit RunValueCache(std::vector<std::string> folders) : watch(std::move(folders)) {}
    FolderWatch watch;
    std::vector<RunValue> values;
    bool kept = false;
    uint64_t stamp = 0; // of the values kept; unique in the process, so never one of another key's

    template <class Read> std::vector<RunValue> get(Read&& read) {
        if (kept && watch.unchanged())
            return values;
        kept = false;
        watch.arm();
        bool linked = false;
        std::vector<RunValue> fresh = read(linked);
        if (watch.armed() && !linked) {
            static std::atomic<uint64_t> lastStamp{0};
            values = fresh;
            kept = true;
            stamp = ++lastStamp;
        }
        return fresh;
    }
    // The stamp of the values kept while the folders stay as they were.
    std::optional<uint64_t> keptStamp() {
        if (kept && watch.unchanged())
            return stamp;
        return std::nullopt;
    }
};

// A Run key as seen at each call: other programs' changes show at once.
class RunKey : public RegistryKey {
public:
    RunKey(std::string path, bool writable) : path_(std::move(path)), writable_(writable) {}

    std::string CurrentPath() const override { return path_; }
    std::vector<std::string> GetValueNames() override {
        std::vector<std::string> names;
        for (auto& v : values())
            names.push_back(v.name);
        return names;
    }
    RegDataType GetDataType(const std::string& name) override { return ReadString(name) ? REG_SZ : REG_NONE; }
    std::optional<std::string> ReadString(const std::string& name) override {
        if (auto v = find(name))
            return v->data;
        return std::nullopt;
    }
    std::optional<uint32_t> ReadInteger(const std::string&) override { return std::nullopt; }
    bool WriteString(const std::string& name, const std::string& value) override {
        return writable_ && !stemOf(name).empty() && value.find('\0') == std::string::npos &&
               write(name, value);
    }
    bool WriteInteger(const std::string&, uint32_t) override { return false; } // commands are strings
    bool DeleteValue(const std::string& name) override {
        if (!writable_)
            return false;
        auto v = find(name);
        return v && remove(v->stem);
    }

protected:
    virtual std::vector<RunValue> values() = 0;
    virtual bool write(const std::string& name, const std::string& exec) = 0;
    // stem is the file stem of a value that exists.
    virtual bool remove(const std::string& stem) = 0;

    // The value of that name: the same name, else the same but for case.
    std::optional<RunValue> find(const std::string& name) {
        auto vals = values();
        std::vector<std::string> names;
        for (auto& v : vals)
            names.push_back(v.name);
        if (auto n = findName(names, name))
            for (auto& v : vals)
                if (v.name == *n)
                    return v;
        return std::nullopt;
    }

    // The file stem a write of name goes to and the value name it keeps: a value's, else an
    // entry's of that stem, else a new file's.
    std::pair<std::string, std::string> target(const std::string& name,
                                               const std::vector<std::string>& entryFiles) {
        if (auto v = find(name))
            return {v->stem, v->name};
        std::vector<std::string> stems;
        for (auto& f : entryFiles)
            stems.push_back(stem(f));
        if (auto s = findName(stems, stemOf(name)))
            return {*s, name};
        return {stemOf(name), name};
    }

private:
    std::string path_;
    bool writable_;
};

class UserRunKey : public RunKey {
public:
    UserRunKey(std::string path, bool writable, std::string folder, std::shared_ptr<RunValueCache> cache)
        : RunKey(std::move(path), writable), folder_(std::move(folder)), cache_(std::move(cache)) {}

protected:
    std::vector<RunValue> values() override {
        return cache_->get([&](bool& linked) {
            std::vector<RunValue> vals;
            for (auto& f : entryFileNames(folder_, &linked)) {
                EntryFile e = readEntry(inFolder(folder_, f));
                if (auto exec = shownExec(e))
                    vals.push_back({valueNameOf(e.text, stem(f)), *exec, stem(f)});
            }
            return vals;
        });
    }
    bool write(const std::string& name, const std::string& exec) override {
        auto [fileStem, valueName] = target(name, entryFileNames(folder_));
        std::string fileName = fileStem + Suffix;
        EntryFile f = readEntry(inFolder(folder_, fileName));
        if (f.state == FileState::Unusable)
            return false; // a file that is no entry is not ours to overwrite
        std::string text = enabledEntry(f.text, fileStem, valueName, exec);
        if (text.empty())
            return false;
        return (f.state == FileState::Text && text == f.text) || writeEntry(folder_, fileName, text, 0700);
    }
    bool remove(const std::string& fileStem) override {
        EntryFile f = readEntry(inFolder(folder_, fileStem + Suffix));
        return f.state == FileState::Text &&
               writeEntry(folder_, fileStem + Suffix, hideDesktopEntry(f.text), 0700);
    }

private:
    std::string folder_;
    std::shared_ptr<RunValueCache> cache_;
};

class SystemRunKey : public RunKey {
public:
    SystemRunKey(std::string path, bool writable, std::string userFolder, std::vector<std::string> folders,
                 std::shared_ptr<RunValueCache> cache)
        : RunKey(std::move(path), writable), userFolder_(std::move(userFolder)), folders_(std::move(folders)),
          cache_(std::move(cache)) {}

protected:
    std::vector<RunValue> values() override {
        return cache_->get([&](bool& linked) {
            std::vector<RunValue> vals;
            for (auto& [fileName, folder] : entries(&linked))
                if (!isRegularFile(inFolder(userFolder_, fileName))) {
                    EntryFile e = readEntry(inFolder(folder, fileName));
                    if (auto exec = shownExec(e))
                        vals.push_back({valueNameOf(e.text, stem(fileName)), *exec, stem(fileName)});
                }
            return vals;
        });
    }
    bool write(const std::string& name, const std::string& exec) override {
        auto all = entries();
        std::vector<std::string> files;
        for (auto& e : all)
            files.push_back(e.first);
        auto [fileStem, valueName] = target(name, files);
        std::string fileName = fileStem + Suffix;
        EntryFile user = readEntry(inFolder(userFolder_, fileName));
        if (user.state == FileState::Unusable)
            return false;
        bool ownHidingEntry = user.state == FileState::Text && isOwnHidingEntry(user.text, fileStem);
        if (user.state == FileState::Text && !ownHidingEntry) {
            // The user's entry overrides the system's; switching it on is the user's own change.
            std::string text = enabledEntry(user.text, fileStem, valueNameOf(user.text, fileStem), exec);
            return !text.empty() && (text == user.text || writeEntry(userFolder_, fileName, text, 0700));
        }
        auto winner = all.find(fileName);
        if (winner == all.end() && folders_.empty())
            return false;
        std::string folder = winner != all.end() ? winner->second : folders_.front();
        EntryFile sys = readEntry(inFolder(folder, fileName));
        if (sys.state == FileState::Unusable)
            return false;
        // Switching a system entry back on that only the user's hiding entry kept off: removing
        // that entry is the whole change, and the system's file is never rewritten for it.
        if (ownHidingEntry && winner != all.end()) {
            auto shown = shownExec(sys);
            if (shown && sameCommand(*shown, exec))
                return removeEntry(inFolder(userFolder_, fileName));
        }
        std::string text =
            enabledEntry(sys.text, fileStem,
                         sys.state == FileState::Text ? valueNameOf(sys.text, fileStem) : valueName, exec);
        if (text.empty())
            return false;
        if (!(sys.state == FileState::Text && text == sys.text) && !writeEntry(folder, fileName, text, 0755))
            return false;
        return !ownHidingEntry || removeEntry(inFolder(userFolder_, fileName));
    }
    bool remove(const std::string& fileStem) override {
        return writeEntry(userFolder_, fileStem + Suffix, hidingEntry(fileStem), 0700);
    }

private:
    // Each entry file name with the folder it is read from: the first that holds it.
    std::map<std::string, std::string> entries(bool* linked = nullptr) const {
        std::map<std::string, std::string> all;
        for (auto& folder : folders_)
            for (auto& f : entryFileNames(folder, linked))
                all.emplace(f, folder);
        return all;
    }

    std::string userFolder_;
    std::vector<std::string> folders_;
    std::shared_ptr<RunValueCache> cache_;
};

class UserRunBinding : public RegistryBinding {
public:
    explicit UserRunBinding(std::string folder)
        : folder_(std::move(folder)), cache_(std::make_shared<RunValueCache>(std::vector{folder_})) {}
    std::unique_ptr<RegistryKey> open(const std::string& shownPath, RegAccess access) override {
        return std::make_unique<UserRunKey>(shownPath, access == RegAccess::Full, folder_, cache_);
    }
    std::string location() const override { return folder_; }
    std::optional<uint64_t> valuesStamp() override { return cache_->keptStamp(); }

private:
    std::string folder_;
    std::shared_ptr<RunValueCache> cache_;
};

class SystemRunBinding : public RegistryBinding {
public:
    SystemRunBinding(std::string userFolder, std::vector<std::string> folders)
        : userFolder_(std::move(userFolder)), folders_(std::move(folders)) {
        // The user's entries hide the system's of the same name.
        std::vector<std::string> watched = folders_;
        watched.push_back(userFolder_);
        cache_ = std::make_shared<RunValueCache>(std::move(watched));
    }
    std::unique_ptr<RegistryKey> open(const std::string& shownPath, RegAccess access) override {
        // Any user may switch a system entry off and on again (a user entry of the same name
        // hides it, as XDG intends); only a new name needs a system folder the user may write
        // to, and its write fails without one.
        return std::make_unique<SystemRunKey>(shownPath, access == RegAccess::Full, userFolder_, folders_,
                                              cache_);
    }
    std::string location() const override {
        std::string all;
        for (auto& f : folders_)
            all += (all.empty() ? "" : ":") + f;
        return all;
    }
    std::optional<uint64_t> valuesStamp() override { return cache_->keptStamp(); }

private:
    std::string userFolder_;
    std::vector<std::string> folders_;
    std::shared_ptr<RunValueCache> cache_;
};

} // namespace

std::unique_ptr<RegistryBinding> makeUserRunBinding(const std::string& userFolder) {
    return std::make_unique<UserRunBinding>(userFolder);
}

std::unique_ptr<RegistryBinding> makeSystemRunBinding(const std::string& userFolder,
                                                      std::vector<std::string> systemFolders) {
    return std::make_unique<SystemRunBinding>(userFolder, std::move(systemFolders));
}

std::string userAutostartFolder(const std::string& xdgConfigHome, const std::string& home) {
    if (!xdgConfigHome.empty() && xdgConfigHome[0] == '/')
        return xdgConfigHome + "/autostart";
    return home.empty() ? std::string() : home + "/.config/autostart";
}

std::vector<std::string> systemAutostartFolders(const std::string& xdgConfigDirs,
                                                const std::string& etcRoot) {
    std::vector<std::string> folders;
    size_t start = 0;
    while (start <= xdgConfigDirs.size()) {
        size_t colon = xdgConfigDirs.find(':', start);
        if (colon == std::string::npos)
            colon = xdgConfigDirs.size();
        std::string dir = xdgConfigDirs.substr(start, colon - start);
        // Relative folders are invalid in the list and are skipped.
        if (!dir.empty() && dir[0] == '/')
            folders.push_back(dir + "/autostart");
        start = colon + 1;
    }
    if (folders.empty())
        folders.push_back(etcRoot + "/xdg/autostart");
    return folders;
}

std::vector<std::string> autostartEntryFiles(const std::string& folder) {
    return entryFileNames(folder);
}

bool writeAutostartEntry(const std::string& folder, const std::string& fileName, const std::string& text,
                         unsigned mode) {
    return writeEntry(folder, fileName, text, mode_t(mode));
}
