#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/reg_tree.h"
#include "platform/registry.h"

// A key whose values live in the real system rather than in the hive.
class RegistryBinding {
public:
    virtual ~RegistryBinding() = default;
    // The key as seen now, or nullptr when it cannot be opened with that access here.
    virtual std::unique_ptr<RegistryKey> open(const std::string& shownPath, RegAccess access) = 0;
    // What the key is bound to, to show a person: a folder, a file; empty when nothing to show.
    virtual std::string location() const { return ""; }
    // As Registry::ValuesStamp.
    virtual std::optional<uint64_t> valuesStamp() { return std::nullopt; }
};

// The registry on Linux: a hive file holding the keys the program keeps for itself, and keys
// bound to the real system, which take precedence over the hive at their exact paths.
class LinuxRegistry : public Registry {
public:
    // Reads the hive at hivePath when it exists; it is written (atomically) at every change.
    explicit LinuxRegistry(std::string hivePath);

    std::unique_ptr<RegistryKey> OpenKey(RegRoot root, const std::string& path, RegAccess access,
                                         bool create = false) override;

    std::string SystemLocation(RegRoot root, const std::string& path) override;
    std::optional<uint64_t> ValuesStamp(RegRoot root, const std::string& path) override;

    void bind(RegRoot root, const std::string& path, std::unique_ptr<RegistryBinding> binding);
    // A key of the hive itself, also where a binding covers the path: a bound key keeps there
    // the values the system has no place for.
    std::unique_ptr<RegistryKey> openHiveKey(RegRoot root, const std::string& path, RegAccess access,
                                             bool create = false);
    const std::string& hivePath() const { return hivePath_; }

private:
    bool save();

    std::string hivePath_;
    RegTree tree_;
    std::map<std::pair<RegRoot, std::string>, std::unique_ptr<RegistryBinding>> bindings_;
};

// $XDG_CONFIG_HOME/velocitrone/registry.hive, $XDG_CONFIG_HOME defaulting to ~/.config.
std::string defaultHivePath();

// PRETTY_NAME of os-release text ("Linux" when it has none), unquoted.
std::string parseOsReleasePrettyName(const std::string& text);
// The product name the OS identity key shows: the pretty name, with " (Linux)" when it does not
// say "Linux" itself.
std::string osProductName(const std::string& prettyName);
// HKLM "SOFTWARE\Microsoft\Windows NT\CurrentVersion", read-only: ProductName from
// <etcRoot>/os-release (else <usrLibRoot>/os-release), CurrentVersion = the kernel release from
// <procRoot>/sys/kernel/osrelease.
std::unique_ptr<RegistryBinding> makeOsIdentityBinding(const std::string& etcRoot,
                                                       const std::string& procRoot,
                                                       const std::string& usrLibRoot = "/usr/lib");
extern const char* const OsIdentityKeyPath;

// A Windows key that has no counterpart here: it never opens, not even to be created, whatever
// the hive holds.
std::unique_ptr<RegistryBinding> makeAbsentKeyBinding();
