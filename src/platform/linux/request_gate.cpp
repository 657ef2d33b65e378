#include "platform/linux/request_gate.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The peer's address without its port: connections from one machine count together.
std::string peerOf(const sockaddr_storage& a) {
    char text[INET6_ADDRSTRLEN] = "";
    if (a.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(a).sin_addr, text, sizeof text);
    else if (a.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(a).sin6_addr, text, sizeof text);
    return text;
}

// The head ends at the first empty line (CRLF CRLF, or bare line ends as lenient clients send).
bool headComplete(const std::string& s) {
    return s.find("\r\n\r\n") != std::string::npos || s.find("\n\n") != std::string::npos;
}

} // namespace

RequestGate::RequestGate(int listenFd, GateLimits limits, Serve serve)
    : listenFd_(listenFd), limits_(limits), serve_(std::move(serve)) {
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) {
        const std::string why = std::strerror(errno);
        ::close(listenFd_);
        throw std::runtime_error("cannot start the metrics server: " + why);
    }
    fcntl(listenFd_, F_SETFL, fcntl(listenFd_, F_GETFL) | O_NONBLOCK);
    for (size_t i = 0; i < limits_.workers; ++i)
        workers_.emplace_back([this] { work(); });
    watcher_ = std::thread([this] { watch(); });
}

RequestGate::~RequestGate() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    const uint64_t one = 1;
    (void)!::write(wakeFd_, &one, sizeof one);
    ready_.notify_all();
    watcher_.join();
    for (auto& t : workers_)
        t.join();
    // Requests still queued when the server stops are closed unanswered.
    for (auto& j : jobs_)
        ::close(j.fd);
    for (auto& w : waiting_)
        ::close(w.fd);
    ::close(listenFd_);
    ::close(wakeFd_);
}

void RequestGate::watch() {
    std::vector<pollfd> fds;
    std::vector<std::list<Waiting>::iterator> owners;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_)
                return;
        }
        // Connections past their deadline are closed; the nearest deadline bounds the wait.
        const auto now = Clock::now();
        const auto limit = std::chrono::milliseconds(limits_.headMs);
        int timeout = -1;
        for (auto it = waiting_.begin(); it != waiting_.end();) {
            auto next = std::next(it);
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(it->acceptedAt + limit - now);
            if (left.count() <= 0)
                drop(it);
            else if (timeout < 0 || left.count() + 1 < timeout)
                timeout = int(left.count()) + 1;
            it = next;
        }
        const bool accepting = now >= acceptPausedUntil_;
        if (!accepting && (timeout < 0 || timeout > 100))
            timeout = 100;
        fds.assign({{listenFd_, short(accepting ? POLLIN : 0), 0}, {wakeFd_, POLLIN, 0}});
        owners.clear();
        for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
            fds.push_back({it->fd, POLLIN, 0});
            owners.push_back(it);
        }
        const int r = poll(fds.data(), fds.size(), timeout);
        if (r < 0 && errno != EINTR)
            return;
        if (r <= 0)
            continue;
        if (fds[1].revents)
            continue; // asked to stop: checked at the top
        for (size_t i = 0; i < owners.size(); ++i)
            if (fds[i + 2].revents)
                readFrom(owners[i]);
        if (fds[0].revents & POLLIN)
            acceptAll();
    }
}

void RequestGate::acceptAll() {
    // A few at a time, between rounds of reading: a crowd that reconnects as fast as it is closed
    // cannot push a new scrape out before its request is read.
    for (int taken = 0; taken < AcceptBatch; ++taken) {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        const int fd =
            accept4(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if ((errno == EMFILE || errno == ENFILE) && !waiting_.empty()) {
                drop(waiting_.begin()); // out of descriptors: the oldest waiting one makes room
                continue;
            }
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                acceptPausedUntil_ = Clock::now() + std::chrono::milliseconds(100);
            return; // EAGAIN: none left; else the backlog keeps the rest for later
        }
        Waiting w{fd, peerOf(addr), {}, Clock::now()};
        // Past a cap the oldest waiting connection goes, first of the same peer: a crowd from one
        // address makes room among its own.
        auto fromPeer = waitingPerPeer_.find(w.peer);
        if (fromPeer != waitingPerPeer_.end() && fromPeer->second >= limits_.perPeerIdle) {
            for (auto it = waiting_.begin(); it != waiting_.end(); ++it)
                if (it->peer == w.peer) {
                    drop(it);
                    break;
                }
        }
        size_t busy;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            busy = busy_;
        }
        if (waiting_.size() + busy >= limits_.maxConnections) {
            if (waiting_.empty()) {
                ::close(fd); // every connection is being answered: this one waits for none
                continue;
            }
            drop(waiting_.begin());
        }
        ++waitingPerPeer_[w.peer];
        waiting_.push_back(std::move(w));
        // A scrape's request is often there by now.
        readFrom(std::prev(waiting_.end()));
    }
}

void RequestGate::readFrom(std::list<Waiting>::iterator it) {
    char buf[4096];
    const size_t room = limits_.headBytes - it->received.size();
    const ssize_t n = recv(it->fd, buf, std::min(room, sizeof buf), 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    if (n <= 0) {
        drop(it); // closed by the client, or broken
        return;
    }
    it->received.append(buf, size_t(n));
    if (headComplete(it->received))
        handOn(it);
    else if (it->received.size() >= limits_.headBytes)
        drop(it); // a head longer than any scrape's
}

void RequestGate::drop(std::list<Waiting>::iterator it) {
    ::close(it->fd);
    auto peer = waitingPerPeer_.find(it->peer);
    if (peer != waitingPerPeer_.end() && --peer->second == 0)
        waitingPerPeer_.erase(peer);
    waiting_.erase(it);
}

void RequestGate::handOn(std::list<Waiting>::iterator it) {
    GateRequest job{it->fd, std::move(it->received), it->acceptedAt};
    auto peer = waitingPerPeer_.find(it->peer);
    if (peer != waitingPerPeer_.end() && --peer->second == 0)
        waitingPerPeer_.erase(peer);
    waiting_.erase(it);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++busy_;
        jobs_.push_back(std::move(job));
    }
    ready_.notify_one();
}

void RequestGate::work() {
    for (;;) {
        GateRequest job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            ready_.wait(lock, [this] { return !jobs_.empty() || stopping_; });
            if (stopping_)
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        try {
            serve_(job);
        } catch (...) {
            // An answer that could not be made (no memory for the text): this client goes
            // without one, the endpoint serves on.
        }
        ::close(job.fd);
        std::lock_guard<std::mutex> lock(mutex_);
        --busy_;
    }
}
