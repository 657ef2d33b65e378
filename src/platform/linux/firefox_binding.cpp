#include "platform/linux/firefox_binding.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/linux/file_text.h"
#include "platform/linux/owner_identity.h"
#include "platform/reg_tree.h"
#include "text/translated_text.h"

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
    // A profile lies in a user's home: root reads there only what the user could.
    std::optional<OwnerIdentity> as;
    try {
        as.emplace(path);
    } catch (const std::exception&) {
        return FileState::Unusable;
    }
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

// Whether a line sets the preference at all, whatever its value: prefs.js lines as Firefox
// writes them, "user_pref("name", value);".
bool namesPref(const std::string& body) {
    size_t i = 0;
    auto word = [&](const std::string& w) {
        while (i < body.size() && (body[i] == ' ' || body[i] == '\t'))
            ++i;
        if (body.compare(i, w.size(), w) != 0)
            return false;
        i += w.size();
        return true;
    };
    return word("user_pref") && word("(") && word(std::string("\"") + FirefoxConnectionsPref + "\"") &&
           word(",");
}

bool isConnectionsLine(const std::string& body) {
    return prefLine(body).has_value();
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

// The text with every line that matches reading body, or body added at the end when none does.
template <class Match> std::string setLine(const std::string& text, Match matches, const std::string& body) {
    auto lines = splitLines(text);
    bool found = false;
    for (auto& l : lines)
        if (matches(l.body)) {
            l.body = body;
            found = true;
        }
    if (found)
        return joined(lines);
    // A text that ends in a lone CR takes CR LF, so that the CR stays part of the line before
    // and comes back when the new line goes.
    std::string eol =
        text.find("\r\n") != std::string::npos || (!text.empty() && text.back() == '\r') ? "\r\n" : "\n";
    // A last line without an end keeps it so; the new line then ends the file without one too,
    // and removing it again gives back the text as it was.
    if (!text.empty() && text.back() != '\n')
        return text + eol + body;
    return text + body + eol;
}

template <class Match> std::string removeLines(const std::string& text, Match matches) {
    auto lines = splitLines(text);
    std::vector<JsLine> out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!matches(lines[i].body)) {
            out.push_back(lines[i]);
            continue;
        }
        // The last line without an end of its own: the line end before it goes with it.
        if (i + 1 == lines.size() && lines[i].end.empty() && !out.empty())
            out.back().end.clear();
    }
    return joined(out);
}

// Profile paths and prefs.js lines inside a saved state: the characters that separate its parts,
// line ends and other control characters are written as %XX.
std::string encoded(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f || c == '%' || c == ';' || c == ',')
            out += {'%', hex[c >> 4], hex[c & 15]};
        else
            out += char(c);
    }
    return out;
}

std::optional<std::string> decoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size() || !std::isxdigit((unsigned char)text[i + 1]) ||
            !std::isxdigit((unsigned char)text[i + 2]))
            return std::nullopt;
        out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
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

// Whether a Firefox runs on the profile: it holds a lock on the profile's .parentlock for as long
// as it runs (and writes prefs.js when it ends, over whatever the file holds by then).
bool profileInUse(const std::string& folder) {
    std::optional<OwnerIdentity> as;
    try {
        as.emplace(folder + "/.parentlock");
    } catch (const std::exception&) {
        return true; // unknown: taken as in use, so nothing is written
    }
    int fd =
        ::open((folder + "/.parentlock").c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    bool inUse = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return inUse;
}

// Replaces a profile file by text (a file the program made and left empty goes again); false
// when the file is no regular file or cannot be written.
bool rewrite(const std::string& path, FileState state, const std::string& before, const std::string& text,
             bool removeWhenEmpty) {
    if (state == FileState::Unusable)
        return false; // not a file the program may rewrite
    if (state == FileState::Text ? text == before : text.empty())
        return true;
    try {
        if (text.empty() && removeWhenEmpty) {
            OwnerIdentity as(path);
            return ::unlink(path.c_str()) == 0 || errno == ENOENT;
        }
        writeFileAtomically(path, text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// One profile's part of the preference's saved state: its user.js ("N" no file, "-" no line, or
// the number) and its prefs.js line, which Firefox copies from user.js and reads before it ("-"
// no line, or the line as it was).
struct ProfileState {
    std::string folder, userJs, prefsJs;
};

// The saved state: "FIREFOX_PROFILES" and ";folder,user.js,prefs.js" for each profile.
const std::string StateTag = "FIREFOX_PROFILES";

std::string stateText(const std::vector<ProfileState>& profiles) {
    std::string out = StateTag;
    for (auto& p : profiles)
        out += ";" + encoded(p.folder) + "," + p.userJs + "," + (p.prefsJs == "-" ? "-" : encoded(p.prefsJs));
    return out;
}

// A number as the state writes it: signed decimal without any other character.
bool canonicalNumber(const std::string& text) {
    if (text.empty() || text.size() > 11)
        return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && v >= INT32_MIN && v <= INT32_MAX && std::to_string(v) == text;
}

std::optional<std::vector<ProfileState>> parseState(const std::string& text) {
    if (text.rfind(StateTag, 0) != 0)
        return std::nullopt;
    std::vector<ProfileState> out;
    size_t pos = StateTag.size();
    while (pos < text.size()) {
        if (text[pos] != ';')
            return std::nullopt;
        size_t end = text.find(';', pos + 1);
        if (end == std::string::npos)
            end = text.size();
        std::string part = text.substr(pos + 1, end - pos - 1);
        pos = end;
        size_t c1 = part.find(','), c2 = c1 == std::string::npos ? c1 : part.find(',', c1 + 1);
        if (c2 == std::string::npos)
            return std::nullopt;
        auto folder = decoded(part.substr(0, c1));
        std::string user = part.substr(c1 + 1, c2 - c1 - 1), prefs = part.substr(c2 + 1);
        auto prefsLine = prefs == "-" ? std::optional<std::string>("-") : decoded(prefs);
        bool userOk = user == "N" || user == "-" || canonicalNumber(user);
        if (!folder || !prefsLine || !userOk)
            return std::nullopt;
        out.push_back({*folder, user, *prefsLine});
    }
    return out;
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

    std::optional<std::string> SaveValueState(const std::string& name) override {
        if (!sameRegName(name, ConnectionsValue))
            return std::nullopt;
        std::vector<ProfileState> profiles;
        for (auto& f : folders_) {
            std::string text;
            ProfileState p{f, "N", "-"};
            FileState user = readFile(f + "/user.js", text);
            if (user == FileState::Unusable)
                continue; // never written either
            if (user == FileState::Text) {
                auto v = userJsConnections(text);
                p.userJs = v ? std::to_string(*v) : "-";
            }
            if (readFile(f + "/prefs.js", text) == FileState::Text)
                for (auto& l : splitLines(text))
                    if (namesPref(l.body))
                        p.prefsJs = l.body; // Firefox takes the last
            profiles.push_back(p);
        }
        return stateText(profiles);
    }

    std::optional<StateRestore> RestoreValueState(const std::string& name,
                                                  const std::string& state) override {
        if (!sameRegName(name, ConnectionsValue))
            return std::nullopt;
        auto profiles = parseState(state);
        if (!profiles)
            return std::nullopt;
        StateRestore r;
        std::vector<ProfileState> left;
        for (auto& p : *profiles) {
            if (!isFolder(p.folder))
                continue; // a profile deleted since has nothing to put back
            if (!writable_ || profileInUse(p.folder)) {
                if (writable_ && r.waitReason.empty())
                    r.waitReason =
                        withArgument(translatedText("Operations", "Close Firefox, then restore again: it "
                                                                  "runs on the profile %1 and would keep "
                                                                  "the optimized setting."),
                                     p.folder);
                left.push_back(p);
                continue;
            }
            if (!restoreProfile(p)) {
                r.failed = true;
                left.push_back(p);
            }
        }
        if (!left.empty())
            r.left = stateText(left);
        return r;
    }

private:
    // Puts one profile's user.js and prefs.js back as the state says; false when a file would not
    // take it.
    static bool restoreProfile(const ProfileState& p) {
        std::string userPath = p.folder + "/user.js", prefsPath = p.folder + "/prefs.js", text;
        FileState user = readFile(userPath, text);
        std::string userText = text;
        std::string wanted = p.userJs == "N" || p.userJs == "-"
                                 ? removeUserJsConnections(text)
                                 : setUserJsConnections(text, std::stoi(p.userJs));
        bool ok = rewrite(userPath, user, userText, wanted, p.userJs == "N");
        FileState prefs = readFile(prefsPath, text);
        if (prefs == FileState::Missing && p.prefsJs == "-")
            return ok;
        std::string prefsWanted =
            p.prefsJs == "-" ? removeLines(text, namesPref) : setLine(text, namesPref, p.prefsJs);
        return rewrite(prefsPath, prefs, text, prefsWanted, false) && ok;
    }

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
                if (out.empty()) {
                    OwnerIdentity as(path);
                    ok = ::unlink(path.c_str()) == 0 && ok;
                } else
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
    FirefoxBinding(std::string home, std::string configHome, HiveKeyOpener hive)
        : home_(std::move(home)), configHome_(std::move(configHome)), hive_(std::move(hive)) {}
    std::unique_ptr<RegistryKey> open(const std::string& shownPath, RegAccess access) override {
        auto folders = firefoxProfileFolders(home_, configHome_);
        if (folders.empty())
            return nullptr;
        return std::make_unique<FirefoxKey>(shownPath, access == RegAccess::Full, std::move(folders), hive_);
    }

private:
    std::string home_, configHome_;
    HiveKeyOpener hive_;
};

} // namespace

std::vector<std::string> firefoxProfileFolders(const std::string& home, const std::string& xdgConfigHome) {
    std::vector<std::string> out;
    if (home.empty())
        return out;
    auto realHome = realPath(home);
    if (!realHome)
        return out;
    // Firefox makes new profiles under the XDG configuration folder and still uses the older
    // ~/.mozilla/firefox where that holds its profiles.
    std::string config =
        !xdgConfigHome.empty() && xdgConfigHome[0] == '/' ? xdgConfigHome : home + "/.config";
    std::vector<std::string> owned = {*realHome + "/"};
    if (auto realConfig = realPath(config))
        owned.push_back(*realConfig + "/");
    for (const std::string& folder : {config + "/mozilla/firefox", home + "/.mozilla/firefox",
                                      home + "/snap/firefox/common/.mozilla/firefox",
                                      home + "/.var/app/org.mozilla.firefox/.mozilla/firefox"}) {
        std::string text;
        if (readFile(folder + "/profiles.ini", text) != FileState::Text)
            continue;
        for (auto& p : profilesOfIni(folder, text)) {
            auto real = realPath(p);
            // A profile outside the user's own folders is not the user's to change.
            bool mine = false;
            for (auto& o : owned)
                mine = mine || (real && real->rfind(o, 0) == 0);
            if (!real || !isFolder(*real) || !mine)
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
    return setLine(text, isConnectionsLine, prefText(value));
}

std::string removeUserJsConnections(const std::string& text) {
    return removeLines(text, isConnectionsLine);
}

std::unique_ptr<RegistryBinding> makeFirefoxPrefsBinding(const std::string& home, HiveKeyOpener hive,
                                                         const std::string& xdgConfigHome) {
    return std::make_unique<FirefoxBinding>(home, xdgConfigHome, std::move(hive));
}
