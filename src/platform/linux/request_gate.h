#pragma once
// Takes the endpoint's connections and reads each request's head on one thread that waits on all
// of them at once, so a client that connects and sends nothing, or trickles its request, holds
// no worker: only a connection whose head has come whole is handed on. Its memory is bounded (at
// most HeadBytes a connection, at most MaxConnections open, at most PerPeerIdle waiting from one
// address; past a cap the oldest waiting connection is closed) and a head must come within
// HeadSeconds of the connection.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct GateLimits {
    size_t headBytes = 8192;
    int headMs = 1000;
    size_t maxConnections = 512; // within the usual 1024 descriptors a program may hold
    size_t perPeerIdle = 256;
    size_t workers = 4;
};

// A connection whose request head came whole: the socket, what was read of it (the head and
// maybe more) and when the connection was taken.
struct GateRequest {
    int fd = -1;
    std::string received;
    std::chrono::steady_clock::time_point acceptedAt;
};

// Serves on the listening socket listenFd (the gate owns and closes it) until destroyed; each
// whole request is passed to serve on one of the workers, which then closes the socket.
class RequestGate {
public:
    using Serve = std::function<void(GateRequest&)>;
    RequestGate(int listenFd, GateLimits limits, Serve serve);
    ~RequestGate();
    RequestGate(const RequestGate&) = delete;
    RequestGate& operator=(const RequestGate&) = delete;

private:
    struct Waiting {
        int fd;
        std::string peer;
        std::string received;
        std::chrono::steady_clock::time_point acceptedAt;
    };
    void watch();
    void acceptAll();
    void readFrom(std::list<Waiting>::iterator it);
    void drop(std::list<Waiting>::iterator it);
    void handOn(std::list<Waiting>::iterator it);
    void work();

    static constexpr int AcceptBatch = 16;
    int listenFd_;
    int wakeFd_;
    GateLimits limits_;
    Serve serve_;
    std::list<Waiting> waiting_; // oldest first
    std::map<std::string, size_t> waitingPerPeer_;
    // While out of descriptors with nothing to close, the listening socket rests a moment.
    std::chrono::steady_clock::time_point acceptPausedUntil_{};

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<GateRequest> jobs_;
    size_t busy_ = 0; // handed on and not yet closed, under mutex_
    bool stopping_ = false;

    std::vector<std::thread> workers_;
    std::thread watcher_;
};
