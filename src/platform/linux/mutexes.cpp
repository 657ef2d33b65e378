#include "platform/linux/linux_services.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A named mutex is an abstract-namespace Unix socket: binding the name succeeds only while no
// other socket holds it, and the kernel frees the name when the holder closes it or dies.
class LinuxMutexes : public Mutexes {
public:
    Handle CreateMutexA(const std::string& name, bool& alreadyExists) override {
        alreadyExists = false;
        std::string full = "velocitrone:" + std::to_string(getuid()) + ":" + name;
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        size_t len = std::min(full.size(), sizeof(addr.sun_path) - 1);
        std::memcpy(addr.sun_path + 1, full.data(), len); // leading NUL: abstract namespace
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return None;
        socklen_t alen = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + len);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), alen) != 0) {
            alreadyExists = (errno == EADDRINUSE);
            ::close(fd);
            return None;
        }
        return fd + 1; // keep 0 free for "no handle"
    }

    void CloseHandle(Handle h) override {
        if (h != None)
            ::close(int(h - 1));
    }
};

} // namespace

std::unique_ptr<Mutexes> makeLinuxMutexes() {
    return std::make_unique<LinuxMutexes>();
}
