/*
 * Presents kernel network settings as DWORD values of a registry key and keeps changes across
 * reboots in a sysctl conf file. The binding opens a key when at least one setting of the table
 * exists, and the key then reads the live files anew on each call. A write goes to the live file
 * first and to the conf file second, and is undone live when the second step fails. The conf file
 * also holds each setting's earlier text, which is how a later write is recognised as putting it
 * back.
 */
#include "platform/linux/sysctl_binding.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/linux/file_text.h"

const char* const TcpipParametersKeyPath = "SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters";
const char* const SysctlConfName = "90-velocitrone.conf";

namespace {

// How a number relates to the file's text: the single field itself, its logical inverse, or the
// second of three fields.
enum class Mapping { Same, Opposite, MiddleField };

struct Setting {
    const char* valueName;
    const char* key; // dotted sysctl name
    Mapping mapping;
};

// Reading, listing, opening and recognising conf lines all go through this table. A key also
// serves as the file's path once its dots become slashes, and changing one would leave lines
// already kept under the former key unrecognised.
const Setting settings[] = {
    {"Tcp1323Opts", "net.ipv4.tcp_window_scaling", Mapping::Same},
    {"GlobalMaxTcpWindowSize", "net.core.rmem_max", Mapping::Same},
    {"TcpWindowSize", "net.ipv4.tcp_rmem", Mapping::MiddleField},
    {"DefaultTTL", "net.ipv4.ip_default_ttl", Mapping::Same},
    {"EnablePMTUDiscovery", "net.ipv4.ip_no_pmtu_disc", Mapping::Opposite},
    {"EnablePMTUBHDetect", "net.ipv4.tcp_mtu_probing", Mapping::Same},
    {"SackOpts", "net.ipv4.tcp_sack", Mapping::Same},
    {"TcpMaxDupAcks", "net.ipv4.tcp_reordering", Mapping::Same},
};

const Setting* findSetting(const std::string& name) {
    for (auto& s : settings)
        if (sameRegName(s.valueName, name))
            return &s;
    return nullptr;
}

// parseConf looks for exactly this text at the start of a line, so conf files already written
// depend on it. The leading # makes the line a comment to sysctl.
const std::string BeforePrefix = "# before Velocitrone: ";
// It must stay a single line: keep compares it with one line at a time to tell whether anything
// else is left in the file.
const std::string Header =
    "# Written by Velocitrone: the TCP/IP settings it optimized. Each line goes when its "
    "setting is restored.\n";

// Splits at any run of blanks, so the tabs the kernel puts between figures and the final line end
// make no difference.
std::vector<std::string> fields(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string f;
    while (in >> f)
        out.push_back(f);
    return out;
}

// The fields joined by single spaces: how a setting's text compares and is kept.
std::string normal(const std::string& text) {
    std::string out;
    for (auto& f : fields(text))
        out += (out.empty() ? "" : " ") + f;
    return out;
}

// Takes plain decimal digits only, so a sign gives nullopt. Ten characters at most keep the 64-bit
// sum from overflowing: "4294967295" passes, and "4294967296" is refused by the range check.
std::optional<uint32_t> number(const std::string& text) {
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + uint64_t(c - '0');
    }
    if (v > UINT32_MAX)
        return std::nullopt;
    return uint32_t(v);
}

// A text with an unexpected number of fields gives nullopt, which callers treat as the setting not
// being there. With MiddleField, "4096 131072 6291456" reads as 131072; with Opposite, any number
// but 0 reads as 0.
std::optional<uint32_t> valueOf(const Setting& s, const std::string& text) {
    auto f = fields(text);
    switch (s.mapping) {
    case Mapping::Same:
        return f.size() == 1 ? number(f[0]) : std::nullopt;
    case Mapping::Opposite:
        if (f.size() != 1 || !number(f[0]))
            return std::nullopt;
        return *number(f[0]) == 0 ? 1u : 0u;
    case Mapping::MiddleField:
        return f.size() == 3 ? number(f[1]) : std::nullopt;
    }
    return std::nullopt;
}

// The setting's text for value, the other fields as they are now.
std::optional<std::string> textFor(const Setting& s, uint32_t value, const std::string& now) {
    switch (s.mapping) {
    case Mapping::Same:
        return std::to_string(value);
    case Mapping::Opposite:
        // Only 0 or 1 is written here, so an earlier 2 can come back only through the text saved
        // in the conf file.
        return std::string(value ? "0" : "1");
    case Mapping::MiddleField: {
        // Only the middle changes: 65536 over "4096 131072 6291456" gives "4096 65536 6291456".
        auto f = fields(now);
        if (f.size() != 3)
            return std::nullopt;
        return f[0] + " " + std::to_string(value) + " " + f[2];
    }
    }
    return std::nullopt;
}

// Writes a sysctl file the way sysctl(8) does: one write of the whole text. A setting the
// kernel refuses (EINVAL, EPERM) reports false.
bool writeLive(const std::string& path, const std::string& text) {
    // Without O_CREAT a missing setting is an error and no stray file appears; O_NOFOLLOW refuses
    // a link as the last part of the path.
    int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    std::string data = text + "\n";
    ssize_t n;
    do
        n = ::write(fd, data.data(), data.size());
    while (n < 0 && errno == EINTR);
    // A partial write counts as failure, and the descriptor is closed either way.
    bool ok = n == ssize_t(data.size());
    return ::close(fd) == 0 && ok;
}

// The conf file as lines, with the program's own lines recognised.
struct ConfLine {
    std::string text; // without its line end
    std::string key;  // the setting an own line is about; empty for any other line
    // True for the comment line holding the setting's earlier text, false for the line that sets
    // it.
    bool before = false;
    std::string value;
};

bool isOwnKey(const std::string& key) {
    for (auto& s : settings)
        if (key == s.key)
            return true;
    return false;
}

// Each line yields one entry in file order. Lines about other keys keep an empty key, so keep
// copies them through unchanged.
std::vector<ConfLine> parseConf(const std::string& text) {
    std::vector<ConfLine> lines;
    forEachLine(text, [&](const std::string& raw) {
        ConfLine l{raw, "", false, ""};
        std::string t = raw;
        bool before = t.rfind(BeforePrefix, 0) == 0;
        if (before)
            t = t.substr(BeforePrefix.size());
        size_t eq = t.find('=');
        // Finding "=" first also proves the line is not empty before its first character is looked
        // at.
        if (eq != std::string::npos && (before || (t[0] != '#' && t[0] != ';'))) {
            std::string key = trimmed(t.substr(0, eq));
            if (isOwnKey(key)) {
                l.key = key;
                l.before = before;
                l.value = normal(t.substr(eq + 1));
            }
        }
        lines.push_back(l);
    });
    return lines;
}

class TcpipKey : public RegistryKey {
public:
    TcpipKey(std::string path, bool writable, std::string procSys, std::string confDir)
        : path_(std::move(path)), writable_(writable), procSys_(std::move(procSys)),
          confDir_(std::move(confDir)) {}

    std::string CurrentPath() const override { return path_; }
    std::vector<std::string> GetValueNames() override {
        std::vector<std::string> names;
        // Only settings that can be read and understood right now are listed, so the names may
        // differ between kernels.
        for (auto& s : settings)
            if (read(s))
                names.push_back(s.valueName);
        return names;
    }
    RegDataType GetDataType(const std::string& name) override {
        const Setting* s = findSetting(name);
        return s && read(*s) ? REG_DWORD : REG_NONE;
    }
    std::optional<std::string> ReadString(const std::string&) override { return std::nullopt; }
    std::optional<uint32_t> ReadInteger(const std::string& name) override {
        const Setting* s = findSetting(name);
        return s ? read(*s) : std::nullopt;
    }
    bool WriteString(const std::string&, const std::string&) override { return false; }
    bool DeleteValue(const std::string&) override { return false; } // a kernel setting cannot go
    bool WriteInteger(const std::string& name, uint32_t value) override {
        const Setting* s = findSetting(name);
        if (!writable_ || !s)
            return false;
        std::string live = livePath(*s);
        // The present text is needed in three ways: to prove the setting is understood, to supply
        // the outer fields, and to undo the change if keeping it fails.
        auto nowText = readTextFile(live);
        if (!nowText || !valueOf(*s, *nowText))
            return false;
        std::string now = normal(*nowText);
        std::string confPath = confDir_ + "/" + SysctlConfName;
        auto confText = readTextFile(confPath);
        // errno still belongs to the read just above, so no other call may come between them.
        if (!confText && errno != ENOENT)
            return false; // a file that cannot be read is not rewritten
        std::vector<ConfLine> conf = parseConf(confText.value_or(""));
        // With no saved line, the present text is the earlier one. A first write of the value
        // already in force therefore counts as putting back and leaves nothing in the conf file.
        std::string before = now;
        for (auto& l : conf)
            if (l.key == s->key && l.before)
                before = l.value;
        // Putting back the setting as it was before the program's first change: exactly that
        // text, and the change is no longer kept.
        bool putBack = valueOf(*s, before) == value;
        std::optional<std::string> text = putBack ? before : textFor(*s, value, now);
        if (!text || !writeLive(live, *text))
            return false;
        if (!keep(conf, confText.has_value(), confPath, *s, putBack ? std::nullopt : text, before)) {
            writeLive(live, now); // the change would not survive a reboot: it is not made
            return false;
        }
        return true;
    }

private:
    std::string livePath(const Setting& s) const {
        std::string rel = s.key;
        for (char& c : rel)
            if (c == '.')
                c = '/';
        return procSys_ + "/" + rel;
    }
    std::optional<uint32_t> read(const Setting& s) const {
        auto text = readTextFile(livePath(s));
        return text ? valueOf(s, *text) : std::nullopt;
    }

    // Rewrites the conf file with the setting kept at text (nullopt: no longer kept).
    bool keep(std::vector<ConfLine>& conf, bool existed, const std::string& confPath, const Setting& s,
              const std::optional<std::string>& text, const std::string& before) {
        // The setting's first line is replaced where it stands by the pair of comment and value,
        // and its further lines are dropped, so repeated writes never pile up. Without a text all
        // its lines go.
        std::vector<ConfLine> out;
        bool placed = false;
        for (auto& l : conf) {
            if (l.key != s.key) {
                out.push_back(l);
                continue;
            }
            if (!text || placed)
                continue;
            out.push_back({BeforePrefix + s.key + " = " + before, s.key, true, before});
            out.push_back({std::string(s.key) + " = " + *text, s.key, false, *text});
            placed = true;
        }
        if (text && !placed) {
            // The header is added only to a file that would otherwise be empty, so someone else's
            // content is not given one.
            if (out.empty())
                forEachLine(Header, [&](const std::string& h) { out.push_back({h, "", false, ""}); });
            out.push_back({BeforePrefix + s.key + " = " + before, s.key, true, before});
            out.push_back({std::string(s.key) + " = " + *text, s.key, false, *text});
        }
        // Blank lines and the header alone do not justify the file; any other line does, including
        // a stranger's comment.
        bool anyValue = false;
        std::string data;
        for (auto& l : out) {
            data += l.text + "\n";
            if (!l.key.empty() || (!trimmed(l.text).empty() && l.text + "\n" != Header))
                anyValue = true;
        }
        try {
            if (!anyValue) {
                // A file that never existed, or vanished meanwhile, is as good as removed.
                return !existed || ::unlink(confPath.c_str()) == 0 || errno == ENOENT;
            }
            ::mkdir(confDir_.c_str(), 0755);
            // The result of mkdir is not looked at, since it also fails when the folder is already
            // there.
            writeFileAtomically(confPath, data);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    std::string path_;
    bool writable_;
    std::string procSys_, confDir_;
};

class TcpipBinding : public RegistryBinding {
public:
    TcpipBinding(std::string procSys, std::string confDir)
        : procSys_(std::move(procSys)), confDir_(std::move(confDir)) {}

    std::unique_ptr<RegistryKey> open(const std::string& shownPath, RegAccess access) override {
        bool exists = false, writable = false;
        for (auto& s : settings) {
            std::string path = procSys_ + "/" + dotted(s.key);
            struct stat st {};
            if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
                continue;
            // One existing setting is enough to open the key, and one writable setting is enough
            // for full access; a write to another may still fail by itself.
            exists = true;
            if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0)
                writable = true;
        }
        if (!exists || (access == RegAccess::Full && !writable))
            return nullptr;
        return std::make_unique<TcpipKey>(shownPath, access == RegAccess::Full, procSys_, confDir_);
    }

private:
    static std::string dotted(std::string key) {
        for (char& c : key)
            if (c == '.')
                c = '/';
        return key;
    }
    std::string procSys_, confDir_;
};

} // namespace

std::unique_ptr<RegistryBinding> makeTcpipBinding(const std::string& procSysRoot,
                                                  const std::string& sysctlDir) {
    return std::make_unique<TcpipBinding>(procSysRoot, sysctlDir);
}
