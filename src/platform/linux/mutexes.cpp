#include "platform/linux/linux_services.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A named mutex is an abstract-namespace Unix socket: binding the name succeeds only while no
// other socket holds it, and the kernel frees the name when the holder closes it or dies.
// Names are per login session, as Windows' named objects are: a copy running on another display
// (a second login, a remote desktop) cannot show its window here, so it must not keep this
// session's copy from starting. The session is logind's id, else the X display.
std::string sessionName() {
    for (const char* var : {"XDG_SESSION_ID", "DISPLAY"})
        if (const char* v = std::getenv(var); v && *v)
            return std::string(var[0] == 'X' ? "s" : "d") + v;
    return "";
}

class LinuxMutexes : public Mutexes {
public:
    Handle CreateMutexA(const std::string& name, bool& alreadyExists) override {
        alreadyExists = false;
        std::string full = "velocitrone:" + std::to_string(getuid()) + ":" + session_ + ":" + name;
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

private:
    const std::string session_ = sessionName();
};

} // namespace

std::unique_ptr<Mutexes> makeLinuxMutexes() {
    return std::make_unique<LinuxMutexes>();
}
