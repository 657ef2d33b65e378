#include <arpa/inet.h>
#include <atomic>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/linux/request_gate.h"
#include "support/wait_for.h"

namespace {

// A listening socket on a loopback port the system picks.
int listener(uint16_t& port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    EXPECT_EQ(listen(fd, 64), 0);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

// From a loopback address of its own choice (127.0.0.from), so that connections count as
// different peers.
int connectTo(uint16_t port, int from = 1) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in self{};
    self.sin_family = AF_INET;
    self.sin_addr.s_addr = htonl(0x7F000000u | uint32_t(from));
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&self), sizeof self), 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    return fd;
}

// Whether the server closed the connection (a read gives its end, or a reset).
bool closedByServer(int fd) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0)
        return false;
    char c;
    return recv(fd, &c, 1, MSG_DONTWAIT) <= 0;
}

struct Gate {
    explicit Gate(GateLimits limits) {
        const int fd = listener(port);
        gate = std::make_unique<RequestGate>(fd, limits, [this](GateRequest& r) {
            heads.push_back(r.received);
            const char answer[] = "ok";
            send(r.fd, answer, 2, MSG_NOSIGNAL);
            ++served;
        });
    }
    uint16_t port = 0;
    std::vector<std::string> heads; // written on the one worker only
    std::atomic<int> served{0};
    std::unique_ptr<RequestGate> gate;
};

GateLimits small() {
    GateLimits l;
    l.headBytes = 64;
    l.headMs = 10000;
    l.maxConnections = 5;
    l.perPeerIdle = 3;
    l.workers = 1;
    return l;
}

// Silent connections past the per-address cap close the oldest first; the newest keep waiting,
// and a whole request is still answered.
TEST(RequestGate, ThePeersOldestSilentConnectionGoesFirst) {
    Gate g(small());
    std::vector<int> fds;
    for (int i = 0; i < 4; ++i) // taken in the order they came
        fds.push_back(connectTo(g.port));
    ASSERT_TRUE(waitFor([&] { return closedByServer(fds[0]); })) << "the oldest was not closed";
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(closedByServer(fds[size_t(i)])) << i;

    const int scrape = connectTo(g.port);
    const std::string request = "GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n";
    send(scrape, request.data(), request.size(), 0);
    ASSERT_TRUE(waitFor([&] { return g.served == 1; }));
    EXPECT_EQ(g.heads.at(0), request);
    EXPECT_TRUE(closedByServer(fds[1])) << "the scrape made room by closing the oldest waiting";
    for (int fd : fds)
        close(fd);
    close(scrape);
}

// Past the cap on all connections the oldest waiting one goes, whatever its peer; under it and
// under the peer's cap none does.
TEST(RequestGate, PastTheTotalCapTheOldestWaitingGoes) {
    Gate g(small());
    std::vector<int> fds;
    for (int from : {2, 2, 3, 3, 4}) // five peers' worth within the caps: 2 + 2 + 1
        fds.push_back(connectTo(g.port, from));
    const int probe = connectTo(g.port, 5);
    const std::string request = "GET / HTTP/1.1\r\n\r\n";
    send(probe, request.data(), request.size(), 0);
    ASSERT_TRUE(waitFor([&] { return g.served == 1; })) << "a sixth connection is still answered";
    ASSERT_TRUE(waitFor([&] { return closedByServer(fds[0]); }))
        << "the oldest, of another peer, was not closed";
    for (size_t i = 1; i < fds.size(); ++i)
        EXPECT_FALSE(closedByServer(fds[i])) << i;
    for (int fd : fds)
        close(fd);
    close(probe);
}

// A head longer than the limit, or not whole within its time, is closed unanswered; the
// deadline counts from the connection, whatever trickles in.
TEST(RequestGate, LongOrSlowHeadsAreClosedUnanswered) {
    GateLimits l = small();
    l.headMs = 300;
    Gate g(l);
    const int longHead = connectTo(g.port);
    const std::string big(100, 'x');
    send(longHead, big.data(), big.size(), 0);
    ASSERT_TRUE(waitFor([&] { return closedByServer(longHead); }));

    const int slow = connectTo(g.port);
    const auto t0 = std::chrono::steady_clock::now();
    send(slow, "GET", 3, 0);
    ASSERT_TRUE(waitFor([&] {
        send(slow, "x", 1, MSG_NOSIGNAL);
        return closedByServer(slow);
    }));
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(300));
    EXPECT_EQ(g.served, 0);
    close(longHead);
    close(slow);
}

} // namespace
