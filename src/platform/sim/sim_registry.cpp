/*
 * Fills an in-memory tree with its starting keys and opens keys in it, logging requests for full
 * access and refusing them under read-only roots. The constructor and setStat write to the tree
 * directly, so they add nothing to the log or to changes.
 */
#include "platform/sim/sim_registry.h"

SimRegistry::SimRegistry() {
    tree.create(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Services\\PerfOS\\Performance");
    tree.create(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Services\\PerfDisk\\Performance");
    auto os = tree.openKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
                           RegAccess::Full, true);
    os->WriteString("ProductName", "Debian GNU/Linux 12 (bookworm)");
    os->WriteString("CurrentVersion", "6.1.0-18-amd64");
}

std::unique_ptr<RegistryKey> SimRegistry::OpenKey(RegRoot root, const std::string& path, RegAccess access,
                                                  bool create) {
    if (access == RegAccess::Full) {
        fullAccessLog.push_back(std::string(regRootName(root)) + "\\" + foldedKeyPath(path));
        if (readOnlyRoots.count(root))
            return nullptr;
    }
    // The callback captures this, so a key that may still call it must not outlive the registry.
    return tree.openKey(root, path, access, create, [this] {
        ++changes;
        return true;
    });
}

void SimRegistry::setStat(const std::string& name, uint32_t value) {
    // The start and stop entries only need to exist and hold 0; value goes into StatData alone.
    for (const char* key : {"PerfStats\\StartStat", "PerfStats\\StopStat"})
        tree.openKey(HKEY_DYN_DATA, key, RegAccess::Full, true)->WriteInteger(name, 0);
    tree.openKey(HKEY_DYN_DATA, "PerfStats\\StatData", RegAccess::Full, true)->WriteInteger(name, value);
}
