#include <sys/stat.h>

#include "platform/linux/linux_services.h"
#include "platform/shell_host.h"

namespace {

class LinuxShell : public Shell {
public:
    explicit LinuxShell(std::unique_ptr<ShellHost> host) : host_(std::move(host)) {}

    bool open(const std::string& target) override {
        if (!host_)
            return false;
        if (target.find("://") != std::string::npos)
            return host_->openUrl(target);
        // The desktop's opener starts at once and reports a missing file only to the user, if at
        // all; the program tells it here, while it still can.
        struct stat st {};
        if (::stat(target.c_str(), &st) != 0)
            return false;
        return host_->openLocalFile(target);
    }

    bool statusNotifierTray() override { return host_ && host_->statusNotifierTray(); }

private:
    std::unique_ptr<ShellHost> host_;
};

} // namespace

std::unique_ptr<Shell> makeLinuxShell(std::unique_ptr<ShellHost> host) {
    return std::make_unique<LinuxShell>(std::move(host));
}
