#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The registry as the program uses it: keys under a few roots, string and DWORD values. Key
// paths use backslashes (a leading one is allowed); key and value names compare without regard
// to case.
enum RegRoot : uint32_t {
    HKEY_CLASSES_ROOT = 0x80000000,
    HKEY_CURRENT_USER = 0x80000001,
    HKEY_LOCAL_MACHINE = 0x80000002,
    HKEY_USERS = 0x80000003,
    HKEY_CURRENT_CONFIG = 0x80000005,
    HKEY_DYN_DATA = 0x80000006,
};

enum RegDataType : uint32_t { REG_NONE = 0, REG_SZ = 1, REG_DWORD = 4 };

enum class RegAccess { Read, Full };

// An open key; closed when destroyed. Reads of missing values or values of another type give
// nothing; writes and deletes report whether they took effect (a read-only key, a refusing
// system or a vanished value give false).
class RegistryKey {
public:
    virtual ~RegistryKey() = default;
    // The root's name and the path, e.g. "HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft".
    virtual std::string CurrentPath() const = 0;
    virtual std::vector<std::string> GetValueNames() = 0;
    // REG_NONE when there is no such value.
    virtual RegDataType GetDataType(const std::string& name) = 0;
    virtual std::optional<std::string> ReadString(const std::string& name) = 0;
    virtual std::optional<uint32_t> ReadInteger(const std::string& name) = 0;
    virtual bool WriteString(const std::string& name, const std::string& value) = 0;
    virtual bool WriteInteger(const std::string& name, uint32_t value) = 0;
    virtual bool DeleteValue(const std::string& name) = 0;

    // A value kept in several places at once (a browser preference in every profile) has a state
    // that no single type and number describe. A key holding such values saves a value's whole
    // state as one line of text (never CR or LF) and puts it back from that text; other keys
    // have no such form (nullopt) and their values are saved by type and data.
    virtual std::optional<std::string> SaveValueState(const std::string& name) {
        (void)name;
        return std::nullopt;
    }
    struct StateRestore {
        std::string left;       // the parts of the state not put back yet; empty when all are
        std::string waitReason; // why some part must wait for a later restore; empty if none
        bool failed = false;    // some part could not be written
    };
    // Puts back a state that SaveValueState gave; nullopt when state is not in this key's form
    // (an older backup's plain value), which is then restored by type.
    virtual std::optional<StateRestore> RestoreValueState(const std::string& name, const std::string& state) {
        (void)name;
        (void)state;
        return std::nullopt;
    }

    bool ValueExists(const std::string& name) { return GetDataType(name) != REG_NONE; }
};

class Registry {
public:
    virtual ~Registry() = default;
    // The key, or nullptr when it does not exist (and create is false), cannot be created, or
    // the access is refused. Keys are only created when create is true.
    virtual std::unique_ptr<RegistryKey> OpenKey(RegRoot root, const std::string& path, RegAccess access,
                                                 bool create = false) = 0;
    // Where the key lives on this system when it stands for something else than a registry key
    // (an autostart folder, a settings file), to show a person; empty otherwise.
    virtual std::string SystemLocation(RegRoot, const std::string&) { return ""; }
    // A number that stays the same for as long as the key's value names and data do, so that
    // what was read of it may be kept; nullopt when the key cannot tell (read it to know).
    virtual std::optional<uint64_t> ValuesStamp(RegRoot, const std::string&) { return std::nullopt; }
};

// "HKEY_LOCAL_MACHINE" and the like; empty for an unknown root.
const char* regRootName(RegRoot root);
