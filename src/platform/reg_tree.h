#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/registry.h"

// Key path pieces, without empty ones: "\SOFTWARE\\Microsoft\" gives {"SOFTWARE", "Microsoft"}.
std::vector<std::string> splitKeyPath(const std::string& path);
// Whether two key or value names are the same name (ASCII letters compare without case).
bool sameRegName(const std::string& a, const std::string& b);
// The path pieces joined by "\" in lower case: the form in which two paths compare.
std::string foldedKeyPath(const std::string& path);

// A registry held in memory: the simulated machine's whole registry and the Linux hive.
class RegTree {
public:
    struct Value {
        std::string name;
        RegDataType type = REG_NONE;
        std::string text;
        uint32_t dword = 0;
    };
    struct Node {
        std::string name;
        std::vector<std::unique_ptr<Node>> subkeys; // in order of creation
        std::vector<Value> values;                  // in order of creation
        Node* subkey(const std::string& n) const;
        Value* value(const std::string& n);
    };

    Node* find(RegRoot root, const std::string& path);
    // Finds or creates every piece of the path; nullptr when a name cannot be a key name.
    Node* create(RegRoot root, const std::string& path);

    // Opens a key of this tree. changed runs after every change made through the key; its
    // false result makes the change report failure (the hive could not be saved).
    std::unique_ptr<RegistryKey> openKey(RegRoot root, const std::string& path, RegAccess access, bool create,
                                         std::function<bool()> changed = nullptr);

    // The tree as hive text, and back. Text lines that do not read are skipped, so a damaged
    // hive keeps whatever can still be read.
    std::string serialize() const;
    void parse(const std::string& text);

private:
    std::map<RegRoot, Node> roots_;
};
