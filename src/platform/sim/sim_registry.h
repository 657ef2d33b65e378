#pragma once
#include <set>
#include <string>
#include <vector>

#include "platform/reg_tree.h"
#include "platform/registry.h"

// The simulated machine's registry: a plain tree in memory. It starts with the keys every
// system has for this program: the two performance-counter switches' keys and the OS identity.
class SimRegistry : public Registry {
public:
    SimRegistry();
    std::unique_ptr<RegistryKey> OpenKey(RegRoot root, const std::string& path, RegAccess access,
                                         bool create = false) override;

    RegTree tree;
    // Roots whose keys only open for reading, like HKLM for a user without administrator rights.
    std::set<RegRoot> readOnlyRoots;
    // Changes made through open keys (values written or deleted, keys created).
    int changes = 0;
    // Every request for full access, granted or not, as root name and path.
    std::vector<std::string> fullAccessLog;

    // A Windows 9x dynamic statistic under HKEY_DYN_DATA\PerfStats, with its start and stop
    // entries, holding value.
    void setStat(const std::string& name, uint32_t value);
};
