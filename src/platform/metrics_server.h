#pragma once
// The HTTP endpoint a fleet's Prometheus scrapes: GET /metrics only, on threads of its own, so
// slow or many clients never hold up the program's update cycle.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Where the endpoint listens.
struct MetricsEndpoint {
    std::string host = "127.0.0.1"; // a numeric IPv4 or IPv6 address
    uint16_t port = 9587;
    // Only the machine itself can reach a loopback address; any other needs a token.
    bool loopback = true;
};
constexpr uint16_t DefaultMetricsPort = 9587;

// ADDR:PORT, [IPV6]:PORT or localhost:PORT; the port 1..65535 (0 asks the system for a free one
// where allowZeroPort). False, with a one-line message, when it does not read.
bool parseMetricsEndpoint(const std::string& text, MetricsEndpoint& out, std::string& error,
                          bool allowZeroPort = false);

// The bearer token kept in a file: its first line, without blanks around it. Throws
// std::runtime_error with a clear message when the file is missing, unreadable or holds no token;
// warning says when others than its owner may read it.
std::string readMetricsToken(const std::string& path, std::string& warning);

class MetricsServer {
public:
    virtual ~MetricsServer() = default;
    // The port listened on (the one the system chose, for port 0).
    virtual uint16_t port() const = 0;
};

// What the endpoint serves: the body of each GET /metrics, asked on the server's threads.
using MetricsBody = std::function<std::string()>;

// Starts serving at endpoint; a request without "Authorization: Bearer TOKEN" gets 401 when a
// token is given (a non-loopback endpoint must have one). Ends, waiting for its threads, when
// destroyed. Throws std::runtime_error with a clear message when it cannot listen (the port in
// use, an address this machine does not have).
std::unique_ptr<MetricsServer> startMetricsServer(const MetricsEndpoint& endpoint, const std::string& token,
                                                  MetricsBody body);
