#include "platform/linux/firefox_binding.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/linux/file_text.h"
#include "platform/reg_tree.h"

const char* const InternetSettingsKeyPath = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
const char* const FirefoxConnectionsPref = "network.http.max-persistent-connections-per-server";

namespace {

const char* const ConnectionsValue = "MaxConnectionsPerServer";
// Larger files are no profile list or preference file a person keeps; they are left alone.
const size_t MaxFileSize = 8 << 20;

enum class FileState { Missing, Unusable, Text };

// A regular file read whole, without following a pipe or device named like one.
FileState readFile(const std::string& path, std::string& text) {
    text.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? FileState::Missing : FileState::Unusable;
    struct stat st {};
    FileState state = FileState::Text;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        state = FileState::Unusable;
    char buf[65536];
    while (state == FileState::Text) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || text.size() + size_t(n) > MaxFileSize)
            state = FileState::Unusable;
        else if (n == 0)
            break;
        else
            text.append(buf, size_t(n));
    }
    ::close(fd);
    if (state != FileState::Text)
        text.clear();
    return state;
}

std::optional<std::string> realPath(const std::string& path) {
    char* r = ::realpath(path.c_str(), nullptr);
    if (!r)
        return std::nullopt;
    std::string out = r;
    std::free(r);
    return out;
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A line of user.js with its own line end kept apart.
struct JsLine {
    std::string body, end;
};

std::vector<JsLine> splitLines(const std::string& text) {
    std::vector<JsLine> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        JsLine l;
        if (nl == std::string::npos) {
            l.body = text.substr(pos);
            pos = text.size();
        } else {
            l.body = text.substr(pos, nl - pos);
            l.end = "\n";
            pos = nl + 1;
            if (!l.body.empty() && l.body.back() == '\r') {
                l.body.pop_back();
                l.end = "\r\n";
            }
        }
        lines.push_back(l);
    }
    return lines;
}

// The number a line sets the preference to, when the line is exactly such a setting (blanks
// allowed between the parts, nothing else on the line).
std::optional<int32_t> prefLine(const std::string& body) {
    size_t i = 0;
    auto blanks = [&] {
        while (i < body.size() && (body[i] == ' ' || body[i] == '\t'))
            ++i;
    };
    auto word = [&](const std::string& w) {
        blanks();
        if (body.compare(i, w.size(), w) != 0)
            return false;
        i += w.size();
        return true;
    };
    if (!word("user_pref") || !word("(") || !word(std::string("\"") + FirefoxConnectionsPref + "\"") ||
        !word(","))
        return std::nullopt;
    blanks();
    size_t start = i;
    if (i < body.size() && body[i] == '-')
        ++i;
    size_t digits = i;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9')
        ++i;
    if (i == digits || i - start > 11)
        return std::nullopt;
    long long v = std::strtoll(body.substr(start, i - start).c_str(), nullptr, 10);
    if (v < INT32_MIN || v > INT32_MAX || !word(")") || !word(";"))
        return std::nullopt;
    blanks();
    if (i != body.size())
        return std::nullopt;
    return int32_t(v);
}

std::string prefText(int32_t value) {
    return std::string("user_pref(\"") + FirefoxConnectionsPref + "\", " + std::to_string(value) + ");";
}

std::string joined(const std::vector<JsLine>& lines) {
    std::string out;
    for (auto& l : lines)
        out += l.body + l.end;
    return out;
}

// Each profiles.ini section's Path and IsRelative.
std::vector<std::string> profilesOfIni(const std::string& folder, const std::string& text) {
    std::vector<std::string> paths;
    std::string path;
    bool relative = true, inProfile = false;
    auto flush = [&] {
        if (inProfile && !path.empty())
            paths.push_back(relative && path[0] != '/' ? folder + "/" + path : path);
        path.clear();
        relative = true;
    };
    for (auto& l : splitLines(text)) {
        std::string line = trimmed(l.body);
        if (!line.empty() && line[0] == '[') {
            flush();
            inProfile = line.rfind("[Profile", 0) == 0;
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string k = trimmed(line.substr(0, eq)), v = trimmed(line.substr(eq + 1));
        if (k == "Path")
            path = v;
        else if (k == "IsRelative")
            relative = v != "0";
    }
    flush();
    return paths;
}

class FirefoxKey : public RegistryKey {
public:
    FirefoxKey(std::string path, bool writable, std::vector<std::string> folders, HiveKeyOpener hive)
        : path_(std::move(path)), writable_(writable), folders_(std::move(folders)), hive_(std::move(hive)) {}

    std::string CurrentPath() const override { return path_; }
    std::vector<std::string> GetValueNames() override {
        std::vector<std::string> names;
        if (connections())
            names.push_back(ConnectionsValue);
        if (auto k = hive_(RegAccess::Read, false))
            for (auto& n : k->GetValueNames())
                if (!sameRegName(n, ConnectionsValue))
                    names.push_back(n);
        return names;
    }
    RegDataType GetDataType(const std::string& name) override {
        if (sameRegName(name, ConnectionsValue))
            return connections() ? REG_DWORD : REG_NONE;
        auto k = hive_(RegAccess::Read, false);
        return k ? k->GetDataType(name) : REG_NONE;
    }
    std::optional<std::string> ReadString(const std::string& name) override {
        if (sameRegName(name, ConnectionsValue))
            return std::nullopt;
        auto k = hive_(RegAccess::Read, false);
        return k ? k->ReadString(name) : std::nullopt;
    }
    std::optional<uint32_t> ReadInteger(const std::string& name) override {
        if (sameRegName(name, ConnectionsValue)) {
            auto v = connections();
            return v ? std::optional<uint32_t>(uint32_t(*v)) : std::nullopt;
        }
        auto k = hive_(RegAccess::Read, false);
        return k ? k->ReadInteger(name) : std::nullopt;
    }
    bool WriteString(const std::string& name, const std::string& value) override {
        if (!writable_ || sameRegName(name, ConnectionsValue))
            return false; // Firefox's preference holds a number
        auto k = hive_(RegAccess::Full, true);
        return k && k->WriteString(name, value);
    }
    bool WriteInteger(const std::string& name, uint32_t value) override {
        if (!writable_)
            return false;
        if (sameRegName(name, ConnectionsValue))
            return editAll([&](const std::string& t) { return setUserJsConnections(t, int32_t(value)); });
        auto k = hive_(RegAccess::Full, true);
        return k && k->WriteInteger(name, value);
    }
    bool DeleteValue(const std::string& name) override {
        if (!writable_)
            return false;
        if (sameRegName(name, ConnectionsValue))
            return connections() && editAll(removeUserJsConnections);
        auto k = hive_(RegAccess::Full, false);
        return k && k->DeleteValue(name);
    }

private:
    // The value of the first profile that sets the preference.
    std::optional<int32_t> connections() const {
        for (auto& f : folders_) {
            std::string text;
            if (readFile(f + "/user.js", text) == FileState::Text)
                if (auto v = userJsConnections(text))
                    return v;
        }
        return std::nullopt;
    }
    // Edits each profile's user.js; true when every one took the change.
    template <class Edit> bool editAll(Edit edit) {
        bool ok = true;
        for (auto& f : folders_) {
            std::string path = f + "/user.js", text;
            FileState state = readFile(path, text);
            if (state == FileState::Unusable) {
                ok = false; // not a file the program may rewrite
                continue;
            }
            std::string out = edit(text);
            if (state == FileState::Text && out == text)
                continue;
            if (state == FileState::Missing && out.empty())
                continue;
            try {
                if (out.empty())
                    ok = ::unlink(path.c_str()) == 0 && ok;
                else
                    writeFileAtomically(path, out);
            } catch (const std::exception&) {
                ok = false;
            }
        }
        return ok;
    }

    std::string path_;
    bool writable_;
    std::vector<std::string> folders_;
    HiveKeyOpener hive_;
};

class FirefoxBinding : public RegistryBinding {
public:
    FirefoxBinding(std::string home, HiveKeyOpener hive) : home_(std::move(home)), hive_(std::move(hive)) {}
    std::unique_ptr<RegistryKey> open(const std::string& shownPath, RegAccess access) override {
        auto folders = firefoxProfileFolders(home_);
        if (folders.empty())
            return nullptr;
        return std::make_unique<FirefoxKey>(shownPath, access == RegAccess::Full, std::move(folders), hive_);
    }

private:
    std::string home_;
    HiveKeyOpener hive_;
};

} // namespace

std::vector<std::string> firefoxProfileFolders(const std::string& home) {
    std::vector<std::string> out;
    if (home.empty())
        return out;
    auto realHome = realPath(home);
    if (!realHome)
        return out;
    for (const char* base : {"/.mozilla/firefox", "/snap/firefox/common/.mozilla/firefox",
                             "/.var/app/org.mozilla.firefox/.mozilla/firefox"}) {
        std::string folder = home + base, text;
        if (readFile(folder + "/profiles.ini", text) != FileState::Text)
            continue;
        for (auto& p : profilesOfIni(folder, text)) {
            auto real = realPath(p);
            // A profile outside the user's home is not the user's to change.
            if (!real || !isFolder(*real) || real->rfind(*realHome + "/", 0) != 0)
                continue;
            bool seen = false;
            for (auto& o : out)
                seen = seen || o == *real;
            if (!seen)
                out.push_back(*real);
        }
    }
    return out;
}

std::optional<int32_t> userJsConnections(const std::string& text) {
    std::optional<int32_t> value;
    for (auto& l : splitLines(text))
        if (auto v = prefLine(l.body))
            value = v; // Firefox takes the last setting
    return value;
}

std::string setUserJsConnections(const std::string& text, int32_t value) {
    auto lines = splitLines(text);
    bool found = false;
    for (auto& l : lines)
        if (prefLine(l.body)) {
            l.body = prefText(value);
            found = true;
        }
    if (found)
        return joined(lines);
    std::string eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    // A last line without an end keeps it so; the new line then ends the file without one too,
    // and removing it again gives back the text as it was.
    if (!text.empty() && text.back() != '\n')
        return text + eol + prefText(value);
    return text + prefText(value) + eol;
}

std::string removeUserJsConnections(const std::string& text) {
    auto lines = splitLines(text);
    std::vector<JsLine> out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!prefLine(lines[i].body)) {
            out.push_back(lines[i]);
            continue;
        }
        // The last line without an end of its own: the line end before it goes with it.
        if (i + 1 == lines.size() && lines[i].end.empty() && !out.empty())
            out.back().end.clear();
    }
    return joined(out);
}

std::unique_ptr<RegistryBinding> makeFirefoxPrefsBinding(const std::string& home, HiveKeyOpener hive) {
    return std::make_unique<FirefoxBinding>(home, std::move(hive));
}
