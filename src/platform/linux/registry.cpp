/*
 * Gives the program a registry on Linux by joining two sources: a tree of keys loaded from one
 * hive file, and bindings that stand in for single keys. An open request first looks for a binding
 * under the folded path and goes to the tree only when there is none, so a bound key's refusal is
 * final. Keys opened from the tree are handed a callback that writes the whole tree back to the
 * hive file. The factory at the end builds the registry first and then installs the bindings, some
 * of which depend on the environment and on the root folders passed in.
 */
#include "platform/linux/registry.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/linux/autostart_binding.h"
#include "platform/linux/file_text.h"
#include "platform/linux/firefox_binding.h"
#include "platform/linux/linux_services.h"
#include "platform/linux/owner_identity.h"
#include "platform/linux/sysctl_binding.h"

const char* const OsIdentityKeyPath = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

namespace {

// The keys whose counters switches the performance samplers read; the hive starts with them.
const char* const initialKeys[] = {"SYSTEM\\CurrentControlSet\\Services\\PerfOS\\Performance",
                                   "SYSTEM\\CurrentControlSet\\Services\\PerfDisk\\Performance"};

// Missing folders that cannot be made show later as a hive that cannot be written.
void makeFolders(const std::string& filePath) try {
    OwnerIdentity as(filePath);
    // The search starts at 1 to skip a leading slash, and the part after the last slash is never
    // made, as it is the file itself: "/a/b/c.hive" makes "/a", then "/a/b". Parents must come
    // first, since mkdir makes one level only. Its result is ignored because a folder that already
    // exists also counts as a failure.
    for (size_t slash = filePath.find('/', 1); slash != std::string::npos;
         slash = filePath.find('/', slash + 1))
        ::mkdir(filePath.substr(0, slash).c_str(), 0700);
} catch (const std::exception&) {
}

// Values held as read when the key was opened; no value can be changed.
class FixedKey : public RegistryKey {
public:
    FixedKey(std::string path, std::vector<std::pair<std::string, std::string>> values)
        : path_(std::move(path)), values_(std::move(values)) {}
    std::string CurrentPath() const override { return path_; }
    std::vector<std::string> GetValueNames() override {
        std::vector<std::string> names;
        for (auto& v : values_)
            names.push_back(v.first);
        return names;
    }
    // The values are all held as text, so a name that is found is a REG_SZ and REG_NONE means
    // there is no such value.
    RegDataType GetDataType(const std::string& name) override { return find(name) ? REG_SZ : REG_NONE; }
    std::optional<std::string> ReadString(const std::string& name) override {
        if (auto* v = find(name))
            return *v;
        return std::nullopt;
    }
    // Nothing is converted: even a value whose text is all digits has no integer form here.
    std::optional<uint32_t> ReadInteger(const std::string&) override { return std::nullopt; }
    bool WriteString(const std::string&, const std::string&) override { return false; }
    bool WriteInteger(const std::string&, uint32_t) override { return false; }
    bool DeleteValue(const std::string&) override { return false; }

private:
    // The pointer leads into values_, which does not change after construction, so it stays good
    // as long as the key does.
    const std::string* find(const std::string& name) const {
        for (auto& v : values_)
            if (sameRegName(v.first, name))
                return &v.second;
        return nullptr;
    }
    std::string path_;
    std::vector<std::pair<std::string, std::string>> values_;
};

// Builds a new FixedKey from the system's files at each open, so a key already open keeps its old
// values while the next one sees any change.
class OsIdentityBinding : public RegistryBinding {
public:
    OsIdentityBinding(std::string etcRoot, std::string procRoot, std::string usrLibRoot)
        : etcRoot_(std::move(etcRoot)), procRoot_(std::move(procRoot)), usrLibRoot_(std::move(usrLibRoot)) {}

    std::unique_ptr<RegistryKey> open(const std::string& shownPath, RegAccess access) override {
        // Anything but plain reading is refused before a file is touched.
        if (access != RegAccess::Read)
            return nullptr;
        std::vector<std::pair<std::string, std::string>> values;
        // /etc/os-release is the system's own; /usr/lib/os-release is the vendor's fallback.
        auto release = readTextFile(etcRoot_ + "/os-release");
        // The fallback is for a file that could not be read. One that was read but has no
        // PRETTY_NAME is still used, and gives "Linux".
        if (!release)
            release = readTextFile(usrLibRoot_ + "/os-release");
        values.push_back({"ProductName", osProductName(parseOsReleasePrettyName(release ? *release : ""))});
        if (auto kernel = readTextFile(procRoot_ + "/sys/kernel/osrelease");
            kernel && !trimmed(*kernel).empty())
            values.push_back({"CurrentVersion", trimmed(*kernel)});
        return std::make_unique<FixedKey>(shownPath, std::move(values));
    }

private:
    std::string etcRoot_, procRoot_, usrLibRoot_;
};

class AbsentKeyBinding : public RegistryBinding {
public:
    // OpenKey returns this null as it is, without trying the tree, so hive values at the same path
    // stay hidden.
    std::unique_ptr<RegistryKey> open(const std::string&, RegAccess) override { return nullptr; }
    // Never any values: always the same.
    std::optional<uint64_t> valuesStamp() override { return 0; }
};

} // namespace

LinuxRegistry::LinuxRegistry(std::string hivePath) : hivePath_(std::move(hivePath)) {
    std::optional<std::string> text;
    try {
        OwnerIdentity as(hivePath_);
        text = readTextFile(hivePath_);
    } catch (const std::exception&) {
    }
    if (text)
        tree_.parse(*text);
    // Done after the parse, so that these keys are there even when no hive was read. Nothing is
    // saved at this point.
    for (const char* key : initialKeys)
        tree_.create(HKEY_LOCAL_MACHINE, key);
}

std::unique_ptr<RegistryKey> LinuxRegistry::OpenKey(RegRoot root, const std::string& path, RegAccess access,
                                                    bool create) {
    // Only the exact path matches: a subkey of a bound key is looked up in the tree. For a bound
    // key the create flag is not passed on.
    auto bound = bindings_.find({root, foldedKeyPath(path)});
    if (bound != bindings_.end()) {
        // The shown path is rebuilt from the caller's path, not from the folded one used for the
        // lookup.
        std::string shown = regRootName(root);
        for (auto& part : splitKeyPath(path))
            shown += "\\" + part;
        return bound->second->open(shown, access);
    }
    return tree_.openKey(root, path, access, create, [this] { return save(); });
}

std::unique_ptr<RegistryKey> LinuxRegistry::openHiveKey(RegRoot root, const std::string& path,
                                                        RegAccess access, bool create) {
    return tree_.openKey(root, path, access, create, [this] { return save(); });
}

// An empty result can mean either an unbound key or a binding with nothing to show.
std::string LinuxRegistry::SystemLocation(RegRoot root, const std::string& path) {
    auto bound = bindings_.find({root, foldedKeyPath(path)});
    return bound != bindings_.end() ? bound->second->location() : std::string();
}

// Hive keys have no stamp; only a binding can supply one.
std::optional<uint64_t> LinuxRegistry::ValuesStamp(RegRoot root, const std::string& path) {
    auto bound = bindings_.find({root, foldedKeyPath(path)});
    return bound != bindings_.end() ? bound->second->valuesStamp() : std::nullopt;
}

void LinuxRegistry::bind(RegRoot root, const std::string& path, std::unique_ptr<RegistryBinding> binding) {
    // Binding the same folded path again replaces and destroys the earlier binding.
    bindings_[{root, foldedKeyPath(path)}] = std::move(binding);
}

bool LinuxRegistry::save() {
    try {
        makeFolders(hivePath_);
        writeFileAtomically(hivePath_, tree_.serialize());
        return true;
    } catch (const std::exception&) {
        return false; // the change stays in memory; the caller learns it was not kept
    }
}

std::string defaultHivePath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // Only an absolute path is accepted: with "conf" here and HOME "/home/u", the base is
    // "/home/u/.config".
    if (xdg && *xdg == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.config";
    else
        base = "/tmp";
    return base + "/velocitrone/registry.hive";
}

std::string parseOsReleasePrettyName(const std::string& text) {
    std::string value;
    bool found = false;
    forEachLine(text, [&](const std::string& rawLine) {
        std::string line = trimmed(rawLine);
        if (line.rfind("PRETTY_NAME=", 0) != 0)
            return;
        // 12 is the length of "PRETTY_NAME=".
        std::string raw = line.substr(12);
        std::string out;
        if (!raw.empty() && (raw[0] == '"' || raw[0] == '\'')) {
            char q = raw[0];
            for (size_t i = 1; i < raw.size() && raw[i] != q; ++i) {
                // A backslash escapes the next character only inside double quotes: "A \"B\""
                // gives A "B". Between single quotes it is kept. Text after the closing quote is
                // ignored.
                if (q == '"' && raw[i] == '\\' && i + 1 < raw.size())
                    ++i;
                out += raw[i];
            }
        } else {
            out = raw;
        }
        // Each match overwrites the one before, so the last line wins, even when it is empty and
        // leads to "Linux".
        value = trimmed(out);
        found = true;
    });
    return found && !value.empty() ? value : "Linux";
}

std::string osProductName(const std::string& prettyName) {
    // The match is case-sensitive: "Arch Linux" stays as it is, "Ubuntu 22.04 LTS" becomes "Ubuntu
    // 22.04 LTS (Linux)".
    if (prettyName.find("Linux") != std::string::npos)
        return prettyName;
    return prettyName + " (Linux)";
}

std::unique_ptr<RegistryBinding> makeOsIdentityBinding(const std::string& etcRoot,
                                                       const std::string& procRoot,
                                                       const std::string& usrLibRoot) {
    return std::make_unique<OsIdentityBinding>(etcRoot, procRoot, usrLibRoot);
}

std::unique_ptr<RegistryBinding> makeAbsentKeyBinding() {
    return std::make_unique<AbsentKeyBinding>();
}

std::unique_ptr<Registry> makeLinuxRegistry(const std::string& hivePath, const std::string& etcRoot,
                                            const std::string& procRoot, const std::string& usrLibRoot) {
    auto reg = std::make_unique<LinuxRegistry>(hivePath);
    reg->bind(HKEY_LOCAL_MACHINE, OsIdentityKeyPath, makeOsIdentityBinding(etcRoot, procRoot, usrLibRoot));
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    std::string home = env("HOME");
    // The password database is asked only when HOME is unset or empty.
    if (const passwd* pw = home.empty() ? ::getpwuid(::geteuid()) : nullptr; pw && pw->pw_dir)
        home = pw->pw_dir;
    std::string userAutostart = userAutostartFolder(env("XDG_CONFIG_HOME"), home);
    reg->bind(HKEY_CURRENT_USER, RunKeyPath, makeUserRunBinding(userAutostart));
    reg->bind(HKEY_LOCAL_MACHINE, RunKeyPath,
              makeSystemRunBinding(userAutostart, systemAutostartFolders(env("XDG_CONFIG_DIRS"), etcRoot)));
    // Services started before logon have no Run key here; programs that look for one find none.
    reg->bind(HKEY_LOCAL_MACHINE, RunServicesKeyPath, makeAbsentKeyBinding());
    // The TCP/IP settings are the kernel's, kept across reboots in sysctl.d.
    reg->bind(HKEY_LOCAL_MACHINE, TcpipParametersKeyPath,
              makeTcpipBinding(procRoot + "/sys", etcRoot + "/sysctl.d"));
    // The browser is Firefox; the profile of the default user has no counterpart.
    LinuxRegistry* hive = reg.get();
    // The callback must use openHiveKey: OpenKey would find this same binding again and never
    // reach the hive. The bare pointer stays valid when reg is returned, because moving a
    // unique_ptr does not move the object, and the registry owns the binding that holds the
    // callback.
    reg->bind(HKEY_CURRENT_USER, InternetSettingsKeyPath,
              makeFirefoxPrefsBinding(
                  home,
                  [hive](RegAccess access, bool create) {
                      return hive->openHiveKey(HKEY_CURRENT_USER, InternetSettingsKeyPath, access, create);
                  },
                  env("XDG_CONFIG_HOME")));
    reg->bind(HKEY_USERS, std::string(".DEFAULT\\") + InternetSettingsKeyPath, makeAbsentKeyBinding());
    return reg;
}
