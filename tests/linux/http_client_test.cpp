/*
 * Runs the platform's HTTP client against small servers inside the test process, so each outcome
 * depends on bytes the test itself chose. A test builds a reply, hands it to a server that starts
 * its own thread on a loopback port, and fetches from the URL the server gives out. Success is
 * judged by the returned body, failure by a std::runtime_error. The server also counts accepted
 * connections, which lets a test time an abort or show that nothing was contacted.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "platform/linux/linux_services.h"

namespace {

// A web server on loopback that answers each connection with one canned reply (or none at all).
class CannedServer {
public:
    explicit CannedServer(std::string reply, bool answer = true) : reply_(std::move(reply)), answer_(answer) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        // The port in the zeroed address is 0, so the kernel picks a free one at bind; getsockname
        // then reads back which, for url() to use.
        if (bind(fd_, reinterpret_cast<sockaddr*>(&a), len) != 0 || listen(fd_, 8) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            throw std::runtime_error("no loopback socket");
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    // The order matters: shutdown wakes a thread blocked in accept4, which then returns, and the
    // descriptor is closed only after the join, so serve() never uses a closed or reused number. A
    // silent server's thread may also sit in read until its client hangs up, so clients must be
    // gone or finished before this runs.
    ~CannedServer() {
        ending_ = true;
        shutdown(fd_, SHUT_RDWR);
        thread_.join();
        close(fd_);
    }
    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int requests() const { return requests_; }

private:
    void serve() {
        while (!ending_) {
            int c = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0)
                return;
            // Counted at accept, before any request byte is read.
            ++requests_;
            char buf[4096];
            std::string request;
            // Headers can arrive in pieces, so reading goes on to the blank line. Closing with
            // unread input could reset the connection and cost the client its reply.
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = read(c, buf, sizeof buf);
                if (n <= 0)
                    break;
                request.append(buf, size_t(n));
            }
            if (answer_) {
                size_t at = 0;
                while (at < reply_.size()) {
                    // A client may hang up early, as with an oversized body; MSG_NOSIGNAL turns
                    // that into an error return instead of a SIGPIPE that would end the test
                    // program.
                    ssize_t n = send(c, reply_.data() + at, reply_.size() - at, MSG_NOSIGNAL);
                    if (n <= 0)
                        break;
                    at += size_t(n);
                }
            } else {
                while (!ending_ && read(c, buf, sizeof buf) > 0) {
                }
            }
            close(c);
        }
    }

    std::string reply_;
    bool answer_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> ending_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

// Content-Length follows the body, so "gone" gives 4. Each header in extra must end with its own
// \r\n, because the blank line comes right after it.
std::string reply(const std::string& status, const std::string& body, const std::string& extra = "") {
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + extra + "\r\n" + body;
}

TEST(HttpClient, WholeBodiesOfTwoHundredsOnlyWithinTheLimit) {
    auto http = makeLinuxHttp();
    {
        CannedServer s(reply("200 OK", "line 1\r\nline 2\r\n"));
        HttpReply r = http->NewClient()->Get(s.url());
        EXPECT_EQ(r.body, "line 1\r\nline 2\r\n");
        EXPECT_GT(r.seconds, 0.0);
        EXPECT_LT(r.seconds, 10.0);
    }
    {
        CannedServer s(reply("204 No Content", ""));
        EXPECT_EQ(http->NewClient()->Get(s.url()).body, "");
    }
    struct Case {
        const char* what;
        std::string reply;
    };
    const Case failing[] = {
        {"not found", reply("404 Not Found", "gone")},
        {"server error", reply("500 Internal Server Error", "oops")},
        {"redirect to a file", reply("302 Found", "", "Location: file:///etc/passwd\r\n")},
        {"redirect to ftp", reply("302 Found", "", "Location: ftp://127.0.0.1/x\r\n")},
        {"one byte too long", reply("200 OK", std::string((1 << 20) + 1, 'x'))},
        {"closed mid-body", "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\nshort"},
    };
    for (const Case& c : failing) {
        SCOPED_TRACE(c.what);
        CannedServer s(c.reply);
        EXPECT_THROW(http->NewClient()->Get(s.url()), std::runtime_error);
    }
    CannedServer exact(reply("200 OK", std::string(1 << 20, 'x')));
    EXPECT_EQ(http->NewClient()->Get(exact.url()).body.size(), size_t(1) << 20) << "exactly 1 MiB is allowed";
}

TEST(HttpClient, OtherSchemesAreRefusedWithoutAnyFetch) {
    auto client = makeLinuxHttp()->NewClient();
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "", "127.0.0.1/"})
        EXPECT_THROW(client->Get(url), std::runtime_error) << url;
}

TEST(HttpClient, ASilentServerEndsAtTheTotalLimitAndAnAbortEndsATransferAtOnce) {
    CannedServer silent("", false);
    auto http = makeLinuxHttp();
    auto quick = http->NewClient({10000, 300, 1 << 20});
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_THROW(quick->Get(silent.url()), std::runtime_error);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(15));

    // Another thread aborts a transfer that would otherwise wait 20 s; later fetches fail too.
    auto client = http->NewClient();
    // The first connection was quick's, so a count of 2 means this client's transfer has begun.
    // Connections are served one at a time, so the second is accepted only once quick's has
    // closed. After about 5 s the abort comes regardless.
    std::thread aborter([&] {
        for (int i = 0; i < 500 && silent.requests() < 2; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        client->Abort();
    });
    t0 = std::chrono::steady_clock::now();
    EXPECT_THROW(client->Get(silent.url()), std::runtime_error);
    aborter.join();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(15));
    CannedServer fine(reply("200 OK", "x"));
    EXPECT_THROW(client->Get(fine.url()), std::runtime_error);
    // The abort outlasts the transfer it ended: the later fetch fails before connecting.
    EXPECT_EQ(fine.requests(), 0);
}

TEST(HttpClient, TwoThreadsFetchAtOnceOnTheirOwnConnections) {
    CannedServer s(reply("200 OK", std::string(50000, 'y')));
    auto client = makeLinuxHttp()->NewClient();
    std::atomic<int> ok{0};
    auto fetch = [&] {
        for (int i = 0; i < 20; ++i)
            ok += client->Get(s.url()).body.size() == 50000;
    };
    std::thread a(fetch), b(fetch);
    a.join();
    b.join();
    // Two threads of 20 fetches each add 1 per full body; ok is atomic because both add to it.
    EXPECT_EQ(ok, 40);
}

} // namespace
