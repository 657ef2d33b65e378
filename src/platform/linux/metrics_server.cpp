// The metrics endpoint on cpp-httplib: a maintained server that runs on threads of its own with
// timeouts, so nothing of it runs on the program's update cycle.
#include "platform/metrics_server.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <httplib.h>
#include <mutex>
#include <netinet/in.h>
#include <openssl/crypto.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A few workers and a short queue: when both are full the server stops taking connections
// (they wait in the system's backlog), so a crowd of clients costs neither threads nor memory.
constexpr size_t Workers = 4;
constexpr size_t QueuedConnections = 16;
// A scrape's request arrives at once; a client that stalls is cut off.
constexpr time_t ReadTimeoutSeconds = 1;
constexpr int WriteTimeoutSeconds = 2;
constexpr size_t BodyLimit = 1024; // a GET has no body to speak of

class BoundedPool : public httplib::TaskQueue {
public:
    BoundedPool() {
        for (size_t i = 0; i < Workers; ++i)
            threads_.emplace_back([this] { work(); });
    }
    void enqueue(std::function<void()> fn) override {
        std::unique_lock<std::mutex> lock(mutex_);
        room_.wait(lock, [this] { return jobs_.size() < QueuedConnections || shutdown_; });
        jobs_.push_back(std::move(fn));
        ready_.notify_one();
    }
    void shutdown() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            shutdown_ = true;
        }
        ready_.notify_all();
        room_.notify_all();
        for (auto& t : threads_)
            t.join();
    }

private:
    void work() {
        for (;;) {
            std::function<void()> fn;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                ready_.wait(lock, [this] { return !jobs_.empty() || shutdown_; });
                if (jobs_.empty())
                    return;
                fn = std::move(jobs_.front());
                jobs_.pop_front();
                room_.notify_one();
            }
            fn();
        }
    }
    std::mutex mutex_;
    std::condition_variable ready_, room_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    bool shutdown_ = false;
};

// A connection's socket as the library reads a request from it, within limits the library lacks:
// the whole request must arrive within RequestSeconds and RequestBytes, so neither a client that
// trickles its request (a byte now and then) nor one that streams headers without end can hold a
// worker or grow its memory. Its answer has WriteTimeoutSeconds more.
class GuardedStream : public httplib::Stream {
public:
    static constexpr int RequestSeconds = 1;
    static constexpr size_t RequestBytes = 16384;

    explicit GuardedStream(int fd)
        : fd_(fd), readBy_(Deadline::clock::now() + std::chrono::seconds(RequestSeconds)),
          writeBy_(readBy_ + std::chrono::seconds(WriteTimeoutSeconds)) {}

    bool is_readable() const override { return ready(POLLIN, readBy_); }
    bool is_writable() const override { return ready(POLLOUT, writeBy_); }
    ssize_t read(char* ptr, size_t size) override {
        if (read_ >= RequestBytes || !ready(POLLIN, readBy_))
            return -1;
        ssize_t n = recv(fd_, ptr, std::min(size, RequestBytes - read_), 0);
        if (n > 0)
            read_ += size_t(n);
        return n;
    }
    using httplib::Stream::write;
    ssize_t write(const char* ptr, size_t size) override {
        if (!ready(POLLOUT, writeBy_))
            return -1;
        return send(fd_, ptr, size, MSG_NOSIGNAL);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override { address(getpeername, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { address(getsockname, ip, port); }
    socket_t socket() const override { return fd_; }

private:
    using Deadline = std::chrono::steady_clock::time_point;
    bool ready(short events, Deadline by) const {
        for (;;) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(by - Deadline::clock::now()).count();
            if (left <= 0)
                return false;
            pollfd p{fd_, events, 0};
            int r = poll(&p, 1, int(left));
            if (r > 0)
                return (p.revents & (events | POLLHUP)) != 0;
            if (r == 0 || errno != EINTR)
                return false;
        }
    }
    void address(int (*ask)(int, sockaddr*, socklen_t*), std::string& ip, int& port) const {
        sockaddr_storage a{};
        socklen_t len = sizeof a;
        ip.clear();
        port = 0;
        if (ask(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        char text[INET6_ADDRSTRLEN] = "";
        if (a.ss_family == AF_INET) {
            auto* v4 = reinterpret_cast<sockaddr_in*>(&a);
            inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
            port = ntohs(v4->sin_port);
        } else if (a.ss_family == AF_INET6) {
            auto* v6 = reinterpret_cast<sockaddr_in6*>(&a);
            inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
            port = ntohs(v6->sin6_port);
        }
        ip = text;
    }
    int fd_;
    Deadline readBy_, writeBy_;
    size_t read_ = 0;
};

// The library's server with each connection read through a GuardedStream: one request a
// connection, then it is closed.
class GuardedServer : public httplib::Server {
private:
    bool process_and_close_socket(socket_t sock) override {
        // Connections still queued when the server stops are closed unread.
        if (svr_sock_ == INVALID_SOCKET) {
            ::close(sock);
            return false;
        }
        GuardedStream stream(sock);
        bool closed = false;
        const bool ok = process_request(stream, true, closed, [](httplib::Request&) {});
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return ok;
    }
};

// Compares without stopping at the first difference, so the time taken tells nothing of the
// token (only whether the lengths differ).
bool sameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// Why the address cannot be listened on, asked of the system with a socket of our own: the
// server library says only that it failed.
std::string listenFailure(const MetricsEndpoint& e) {
    sockaddr_storage addr{};
    socklen_t len = 0;
    int family = AF_INET;
    if (e.host.find(':') != std::string::npos) {
        family = AF_INET6;
        auto* a = reinterpret_cast<sockaddr_in6*>(&addr);
        a->sin6_family = AF_INET6;
        a->sin6_port = htons(e.port);
        inet_pton(AF_INET6, e.host.c_str(), &a->sin6_addr);
        len = sizeof *a;
    } else {
        auto* a = reinterpret_cast<sockaddr_in*>(&addr);
        a->sin_family = AF_INET;
        a->sin_port = htons(e.port);
        inet_pton(AF_INET, e.host.c_str(), &a->sin_addr);
        len = sizeof *a;
    }
    int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::strerror(errno);
    int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    std::string why = "the server could not start";
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(fd, 1) != 0)
        why = std::strerror(errno);
    close(fd);
    return why;
}

std::string shown(const MetricsEndpoint& e) {
    const bool v6 = e.host.find(':') != std::string::npos;
    return (v6 ? "[" + e.host + "]" : e.host) + ":" + std::to_string(e.port);
}

class HttplibMetricsServer : public MetricsServer {
public:
    HttplibMetricsServer(const MetricsEndpoint& endpoint, const std::string& token, MetricsBody body)
        : body_(std::move(body)) {
        server_.new_task_queue = [] { return new BoundedPool; };
        // The library's own options add SO_REUSEPORT, under which a second program of the same user
        // could bind the same port and take half of the scrapes: a port in use must be an error.
        server_.set_socket_options([](socket_t sock) {
            int yes = 1;
            setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        });
        server_.set_read_timeout(ReadTimeoutSeconds, 0);
        server_.set_write_timeout(WriteTimeoutSeconds, 0);
        server_.set_payload_max_length(BodyLimit);
        const std::string expected = "Bearer " + token;
        server_.Get("/metrics", [this, token, expected](const httplib::Request& req, httplib::Response& res) {
            if (!token.empty() && !sameText(req.get_header_value("Authorization"), expected)) {
                res.status = 401;
                res.set_header("WWW-Authenticate", "Bearer");
                res.set_content("Unauthorized\n", "text/plain");
                return;
            }
            res.set_content(body_(), "text/plain; version=0.0.4");
        });
        int bound = -1;
        if (endpoint.port == 0)
            bound = server_.bind_to_any_port(endpoint.host);
        else if (server_.bind_to_port(endpoint.host, endpoint.port))
            bound = endpoint.port;
        if (bound <= 0)
            throw std::runtime_error("cannot listen on " + shown(endpoint) + ": " + listenFailure(endpoint));
        port_ = uint16_t(bound);
        thread_ = std::thread([this] {
            server_.listen_after_bind();
            listenEnded_ = true;
        });
        // Until the server runs, a stop would not reach it: wait for it to take connections.
        while (!server_.is_running() && !listenEnded_)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~HttplibMetricsServer() override {
        server_.stop();
        if (thread_.joinable())
            thread_.join();
    }
    uint16_t port() const override { return port_; }

private:
    MetricsBody body_;
    GuardedServer server_;
    std::thread thread_;
    std::atomic<bool> listenEnded_{false};
    uint16_t port_ = 0;
};

bool readPort(const std::string& text, bool allowZero, uint16_t& port) {
    if (text.empty() || text.size() > 5)
        return false;
    unsigned v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + unsigned(c - '0');
    }
    if (v > 65535 || (v == 0 && !allowZero))
        return false;
    port = uint16_t(v);
    return true;
}

} // namespace

bool parseMetricsEndpoint(const std::string& text, MetricsEndpoint& out, std::string& error,
                          bool allowZeroPort) {
    std::string host, port;
    if (!text.empty() && text[0] == '[') {
        size_t close = text.find(']');
        if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':') {
            error = "--listen needs ADDR:PORT or [IPV6]:PORT, not '" + text + "'";
            return false;
        }
        host = text.substr(1, close - 1);
        port = text.substr(close + 2);
    } else {
        size_t colon = text.rfind(':');
        if (colon == std::string::npos || text.find(':') != colon) {
            error = "--listen needs ADDR:PORT or [IPV6]:PORT, not '" + text + "'";
            return false;
        }
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    MetricsEndpoint e;
    if (!readPort(port, allowZeroPort, e.port)) {
        error = "--listen needs a port from " + std::string(allowZeroPort ? "0" : "1") + " to 65535, not '" +
                port + "'";
        return false;
    }
    if (host == "localhost")
        host = "127.0.0.1";
    in_addr v4{};
    in6_addr v6{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) {
        // The whole of 127.0.0.0/8 is this machine's own.
        e.loopback = (ntohl(v4.s_addr) >> 24) == 127;
    } else if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
        e.loopback = IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
    } else {
        // A name could stand for any address; only numbers say which side of the machine it is.
        error = "--listen needs a numeric address (or localhost), not '" + host + "'";
        return false;
    }
    e.host = host;
    out = e;
    return true;
}

std::string readMetricsToken(const std::string& path, std::string& warning) {
    warning.clear();
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        throw std::runtime_error("cannot read the token file " + path + ": " + std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        throw std::runtime_error("the token file " + path + " is not a regular file");
    std::ifstream in(path);
    std::string line;
    if (!in || (!std::getline(in, line) && !in.eof()))
        throw std::runtime_error("cannot read the token file " + path);
    const char* blanks = " \t\r\n";
    size_t a = line.find_first_not_of(blanks);
    std::string token = a == std::string::npos ? "" : line.substr(a, line.find_last_not_of(blanks) - a + 1);
    if (token.empty())
        throw std::runtime_error("the token file " + path + " holds no token on its first line");
    if (st.st_mode & (S_IRGRP | S_IROTH))
        warning = "the token file " + path + " can be read by other users; chmod 600 it";
    return token;
}

std::unique_ptr<MetricsServer> startMetricsServer(const MetricsEndpoint& endpoint, const std::string& token,
                                                  MetricsBody body) {
    if (!endpoint.loopback && token.empty())
        throw std::runtime_error("listening on " + shown(endpoint) + " needs a token (--token-file)");
    return std::make_unique<HttplibMetricsServer>(endpoint, token, std::move(body));
}
