/*
 * Keeps a pointer to the installed service and falls back to an object that answers every question
 * with an empty string, so callers need no null check.
 */
#include "platform/file_version.h"

namespace {

class NoVersionInfo : public FileVersionInfo {
public:
    std::string ProcessExecutable(int32_t) override { return {}; }
    std::string SearchPath(const std::string&) override { return {}; }
    std::string VersionString(const std::string&, const std::string&) override { return {}; }
};

NoVersionInfo none;
FileVersionInfo* current = nullptr;

} // namespace

FileVersionInfo& fileVersionInfo() {
    return current ? *current : none;
}

// The caller keeps ownership, so an installed object must be replaced here before it is destroyed.
// Passing the returned pointer back later restores the former state, nullptr included.
FileVersionInfo* setFileVersionInfo(FileVersionInfo* info) {
    FileVersionInfo* old = current;
    current = info;
    return old;
}
