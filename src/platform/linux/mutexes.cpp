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

// The socket address of a name; its length through len.
sockaddr_un addressOf(const std::string& full, socklen_t& len) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    size_t n = std::min(full.size(), sizeof(addr.sun_path) - 1);
    std::memcpy(addr.sun_path + 1, full.data(), n); // leading NUL: abstract namespace
    len = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + n);
    return addr;
}

class LinuxMutexes : public Mutexes {
public:
    ~LinuxMutexes() override {
        if (probe_ >= 0)
            ::close(probe_);
    }

    Handle CreateMutexA(const std::string& name, bool& alreadyExists) override {
        alreadyExists = false;
        socklen_t alen = 0;
        sockaddr_un addr = addressOf(fullName(name), alen);
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return None;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), alen) != 0) {
            alreadyExists = (errno == EADDRINUSE);
            ::close(fd);
            return None;
        }
        // A holder listens, so that IsHeld can find it by connecting instead of taking the name.
        // Nobody is ever accepted: the few connections the backlog keeps go with the holder.
        ::listen(fd, 1);
        return fd + 1; // keep 0 free for "no handle"
    }

    void CloseHandle(Handle h) override {
        if (h != None)
            ::close(int(h - 1));
    }

    // A connection to a listening holder is made (or waits in its full backlog); with no holder
    // it is refused and the probing socket stays unconnected, ready for the next check, so a
    // check where nobody holds the name costs one system call.
    bool IsHeld(const std::string& name) override {
        if (probe_ < 0)
            probe_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (probe_ < 0)
            return false;
        socklen_t alen = 0;
        sockaddr_un addr = addressOf(fullName(name), alen);
        const int err = ::connect(probe_, reinterpret_cast<sockaddr*>(&addr), alen) == 0 ? 0 : errno;
        if (err == ECONNREFUSED)
            return false;
        // Connected, or waiting in a full backlog: a new socket next time.
        ::close(probe_);
        probe_ = -1;
        return err == 0 || err == EAGAIN || err == EINPROGRESS;
    }

private:
    std::string fullName(const std::string& name) const {
        return "velocitrone:" + uid_ + ":" + session_ + ":" + name;
    }

    const std::string session_ = sessionName();
    const std::string uid_ = std::to_string(getuid());
    int probe_ = -1;
};

} // namespace

std::unique_ptr<Mutexes> makeLinuxMutexes() {
    return std::make_unique<LinuxMutexes>();
}
