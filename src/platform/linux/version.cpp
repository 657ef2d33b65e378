#include "platform/linux/linux_services.h"

namespace {

// Linux presents itself as NT 5.1: its performance data is served in that system's layout.
class LinuxVersion : public Version {
public:
    bool GetVersionEx(OsVersionInfo& info) override {
        info = OsVersionInfo{5, 1, 2600, VER_PLATFORM_WIN32_NT};
        return true;
    }
};

} // namespace

std::unique_ptr<Version> makeLinuxVersion() {
    return std::make_unique<LinuxVersion>();
}
