// The metrics endpoint: a gate of its own takes the connections and reads the request heads
// (so that slow or silent clients cost neither a worker nor much memory), and cpp-httplib's
// server parses each whole request and writes its answer (routes, gzip, headers).
#include "platform/metrics_server.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/crypto.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/request_gate.h"

namespace {

using Clock = std::chrono::steady_clock;

// A scrape's request arrives at once; a client that stalls is cut off. Its answer has
// WriteMs more; a GET has no body to speak of.
constexpr int HeadMs = 1000;
constexpr int WriteMs = 2000;
constexpr size_t BodyLimit = 1024;

// A request as the gate read it, then its socket: the library reads the request from it and
// writes its answer within the deadlines.
class GateStream : public httplib::Stream {
public:
    explicit GateStream(GateRequest& r)
        : fd_(r.fd), received_(r.received), readBy_(r.acceptedAt + std::chrono::milliseconds(HeadMs)),
          writeBy_(Clock::now() + std::chrono::milliseconds(WriteMs)) {}

    bool is_readable() const override { return at_ < received_.size() || ready(POLLIN, readBy_); }
    bool is_writable() const override { return ready(POLLOUT, writeBy_); }
    ssize_t read(char* ptr, size_t size) override {
        if (at_ < received_.size()) {
            const size_t n = std::min(size, received_.size() - at_);
            std::memcpy(ptr, received_.data() + at_, n);
            at_ += n;
            return ssize_t(n);
        }
        if (more_ >= BodyLimit || !ready(POLLIN, readBy_))
            return -1;
        const ssize_t n = recv(fd_, ptr, std::min(size, BodyLimit - more_), 0);
        if (n > 0)
            more_ += size_t(n);
        return n;
    }
    using httplib::Stream::write;
    ssize_t write(const char* ptr, size_t size) override {
        size_t sent = 0;
        while (sent < size) {
            if (!ready(POLLOUT, writeBy_))
                return -1;
            const ssize_t n = send(fd_, ptr + sent, size - sent, MSG_NOSIGNAL);
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            if (n <= 0)
                return -1;
            sent += size_t(n);
        }
        return ssize_t(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override { address(getpeername, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { address(getsockname, ip, port); }
    socket_t socket() const override { return fd_; }

private:
    bool ready(short events, Clock::time_point by) const {
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(by - Clock::now()).count();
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
    const std::string& received_;
    size_t at_ = 0, more_ = 0;
    Clock::time_point readBy_, writeBy_;
};

// The library's server used for its request handling only: the gate does the listening. One
// request a connection, then it is closed.
class Answerer : public httplib::Server {
public:
    void answer(httplib::Stream& stream) {
        bool closed = false;
        process_request(stream, true, closed, [](httplib::Request&) {});
    }
};

// Compares without stopping at the first difference, so the time taken tells nothing of the
// token (only whether the lengths differ).
bool sameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string shown(const MetricsEndpoint& e);

// A listening socket on the endpoint's address; throws with the system's reason.
int listenOn(const MetricsEndpoint& e, uint16_t& port) {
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
        throw std::runtime_error("cannot listen on " + shown(e) + ": " + std::strerror(errno));
    // SO_REUSEADDR only: with SO_REUSEPORT a second program of the same user could bind the same
    // port and take half of the scrapes, where a port in use must be an error.
    int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(fd, SOMAXCONN) != 0) {
        const std::string why = std::strerror(errno);
        close(fd);
        throw std::runtime_error("cannot listen on " + shown(e) + ": " + why);
    }
    sockaddr_storage bound{};
    socklen_t boundLen = sizeof bound;
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &boundLen);
    port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                             : reinterpret_cast<sockaddr_in&>(bound).sin_port);
    return fd;
}

std::string shown(const MetricsEndpoint& e) {
    const bool v6 = e.host.find(':') != std::string::npos;
    return (v6 ? "[" + e.host + "]" : e.host) + ":" + std::to_string(e.port);
}

class GatedMetricsServer : public MetricsServer {
public:
    GatedMetricsServer(const MetricsEndpoint& endpoint, const std::string& token, MetricsBody body)
        : body_(std::move(body)) {
        answerer_.set_payload_max_length(BodyLimit);
        const std::string expected = "Bearer " + token;
        answerer_.Get("/metrics",
                      [this, token, expected](const httplib::Request& req, httplib::Response& res) {
                          if (!token.empty() && !sameText(req.get_header_value("Authorization"), expected)) {
                              res.status = 401;
                              res.set_header("WWW-Authenticate", "Bearer");
                              res.set_content("Unauthorized\n", "text/plain");
                              return;
                          }
                          res.set_content(body_(), "text/plain; version=0.0.4; charset=utf-8");
                      });
        GateLimits limits;
        limits.headMs = HeadMs;
        const int fd = listenOn(endpoint, port_);
        gate_ = std::make_unique<RequestGate>(fd, limits, [this](GateRequest& r) {
            GateStream stream(r);
            answerer_.answer(stream);
            ::shutdown(r.fd, SHUT_RDWR);
        });
    }
    uint16_t port() const override { return port_; }

private:
    MetricsBody body_;
    Answerer answerer_;
    uint16_t port_ = 0;
    std::unique_ptr<RequestGate> gate_; // last: stopped first, while the answerer still stands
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
    return std::make_unique<GatedMetricsServer>(endpoint, token, std::move(body));
}
