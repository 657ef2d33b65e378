#pragma once
#include <cstdint>
#include <memory>
#include <string>

// Limits of one fetch.
struct HttpLimits {
    int64_t connectMs = 10000; // to reach the server
    int64_t totalMs = 20000;   // for the whole transfer, so a server that trickles or never answers ends
    int64_t maxBytes = 1 << 20; // a longer body is an error
};

// A whole body and how long its transfer took, measured with a high-resolution clock.
struct HttpReply {
    std::string body;
    double seconds = 0;
};

// A client for fetching whole bodies over http:// and https:// only (redirects too), usable from
// several threads at once (each thread has its own connection).
class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Blocks until the whole body has arrived. Throws std::runtime_error (English) when the
    // address is not http or https, the server cannot be reached, answers with a status other
    // than 2xx, the body exceeds the limit, a limit of time runs out, or the client was aborted.
    virtual HttpReply Get(const std::string& url) = 0;
    // Ends the transfer in progress on any thread, and makes every later Get fail at once.
    virtual void Abort() = 0;
};

class Http {
public:
    virtual ~Http() = default;
    virtual std::unique_ptr<HttpClient> NewClient(const HttpLimits& limits = {}) = 0;
};
