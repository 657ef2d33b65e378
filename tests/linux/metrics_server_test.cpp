/*
 * Exercises the metrics HTTP endpoint from the client's side, over real sockets on the loopback
 * address, after checking how its address and its token file are read. Requests travel from get
 * through requestAnswer, which connects, sends and reads until the server closes, and statusOf
 * reduces the answer to a number. Each server answers with the text of the callback it was started
 * with, on a port the system picks, so a test has to ask port() before it can connect. The later
 * tests measure elapsed time on the steady clock and depend on the server's own timeouts.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "metrics/metrics_feed.h"
#include "platform/metrics_server.h"

namespace {

using Clock = std::chrono::steady_clock;

// A client socket to the endpoint on loopback; a waiting one does not wait for the server to
// take the connection.
int connectTo(uint16_t port, bool waiting = true) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (waiting ? 0 : SOCK_NONBLOCK), 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // For a socket that does not wait, EINPROGRESS is the normal result: the connection goes on
    // being set up after this returns.
    if (fd < 0 ||
        (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && (waiting || errno != EINPROGRESS)))
        throw std::runtime_error("cannot connect");
    // Without a limit a server that neither answers nor closes would hang the test in read; after
    // ten seconds read fails instead and readAll returns what it has.
    timeval tv{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return fd;
}

// send may take only part of the data, so the loop goes on from where it stopped. MSG_NOSIGNAL
// turns a connection closed by the server into a false result; the signal sent otherwise would end
// the whole test program.
bool sendAll(int fd, const std::string& data) {
    for (size_t at = 0; at < data.size();) {
        ssize_t n = send(fd, data.data() + at, data.size() - at, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        at += size_t(n);
    }
    return true;
}

// The whole answer until the server closes the connection (it keeps none open).
std::string readAll(int fd) {
    std::string out;
    char buf[4096];
    // Zero means the server has closed, a negative result a timeout or a reset; both end the loop
    // and keep the bytes that came before.
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
        out.append(buf, size_t(n));
    return out;
}

// The result of sendAll is not looked at: a server may refuse a request and close before all of it
// is sent. What it answered still counts, and no answer at all is an empty string.
std::string requestAnswer(uint16_t port, const std::string& request) {
    int fd = connectTo(port);
    sendAll(fd, request);
    std::string answer = readAll(fd);
    close(fd);
    return answer;
}

// Extra headers must be whole lines, each with its own \r\n, because the blank line that ends the
// request is put straight after them.
std::string get(uint16_t port, const std::string& path, const std::string& headers = "") {
    return requestAnswer(port, "GET " + path + " HTTP/1.1\r\nHost: x\r\n" + headers + "\r\n");
}

// "HTTP/1.1 " is nine characters, so the code is the three from position 9: "HTTP/1.1 404 Not
// Found" gives 404. Anything else, such as the empty answer of a dropped connection, gives 0,
// which also satisfies a check for "not 200".
int statusOf(const std::string& answer) {
    return answer.rfind("HTTP/1.1 ", 0) == 0 ? std::stoi(answer.substr(9, 3)) : 0;
}

MetricsEndpoint anyLoopbackPort() {
    MetricsEndpoint e;
    e.port = 0;
    return e;
}

TEST(MetricsEndpointAddress, LoopbackOrNot) {
    const struct {
        const char* text;
        const char* host;
        uint16_t port;
        bool loopback;
    } good[] = {
        {"127.0.0.1:9587", "127.0.0.1", 9587, true},
        {"127.200.0.9:1", "127.200.0.9", 1, true},
        {"localhost:65535", "127.0.0.1", 65535, true},
        {"[::1]:80", "::1", 80, true},
        {"[::ffff:127.0.0.1]:80", "::ffff:127.0.0.1", 80, true},
        {"126.255.255.255:80", "126.255.255.255", 80, false},
        {"128.0.0.1:80", "128.0.0.1", 80, false},
        {"0.0.0.0:9587", "0.0.0.0", 9587, false},
        {"10.9.9.9:9587", "10.9.9.9", 9587, false},
        {"[::]:9587", "::", 9587, false},
        {"[::ffff:10.0.0.1]:80", "::ffff:10.0.0.1", 80, false},
    };
    for (const auto& c : good) {
        MetricsEndpoint e;
        std::string error;
        ASSERT_TRUE(parseMetricsEndpoint(c.text, e, error)) << c.text << ": " << error;
        EXPECT_EQ(e.host, c.host) << c.text;
        EXPECT_EQ(e.port, c.port) << c.text;
        EXPECT_EQ(e.loopback, c.loopback) << c.text;
    }
    // Ports have to be plain digits from 1 to 65535, IPv6 addresses need both brackets, and a host
    // name other than localhost is refused. Each refusal must also leave a reason in error.
    for (const char* bad :
         {"127.0.0.1", "127.0.0.1:", "127.0.0.1:0", "127.0.0.1:65536", "127.0.0.1:+80", "example.com:80",
          "::1:80", "[::1]80", "[::1:80", "127.0.0.1:80:80", "127.1:80x", ":80", "256.0.0.1:80"}) {
        MetricsEndpoint e;
        std::string error;
        EXPECT_FALSE(parseMetricsEndpoint(bad, e, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    // Port 0 is in the list of refusals above; only the fourth argument lets it through.
    MetricsEndpoint e;
    std::string error;
    EXPECT_TRUE(parseMetricsEndpoint("127.0.0.1:0", e, error, true))
        << "a test may let the system pick the port";
}

TEST(MetricsEndpointToken, ReadFromItsFile) {
    char dir[] = "/tmp/vt_token_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/token";
    // The mode is set after every write, since opening a file that exists leaves its mode alone
    // and a new one gets the mode the umask allows. The stream is a temporary, closed at the end
    // of its statement, so the text is in the file before it is read.
    auto write = [&](const std::string& text, mode_t mode) {
        std::ofstream(path, std::ios::trunc) << text;
        chmod(path.c_str(), mode);
    };
    std::string warning;
    EXPECT_THROW(readMetricsToken(path, warning), std::runtime_error) << "missing";
    // Only the first line counts, without the blanks around it: the last case has text on its
    // second line and is still empty.
    for (const char* empty : {"", "\n", "  \t \nsecond line\n"}) {
        write(empty, 0600);
        EXPECT_THROW(readMetricsToken(path, warning), std::runtime_error) << "empty: " << empty;
    }
    write("  s3cret \nignored\n", 0600);
    EXPECT_EQ(readMetricsToken(path, warning), "s3cret");
    EXPECT_EQ(warning, "");
    // Read permission for the group is enough for the warning, but the token is returned all the
    // same.
    write("s3cret", 0640);
    EXPECT_EQ(readMetricsToken(path, warning), "s3cret") << "no line end";
    EXPECT_NE(warning.find("can be read by other users"), std::string::npos);
    EXPECT_THROW(readMetricsToken(dir, warning), std::runtime_error) << "a folder";
    unlink(path.c_str());
    rmdir(dir);
}

TEST(MetricsServer, ServesOnlyGetMetrics) {
    auto server = startMetricsServer(anyLoopbackPort(), "", [] { return std::string("a_metric 1\n"); });
    const uint16_t port = server->port();
    ASSERT_NE(port, 0);

    const std::string ok = get(port, "/metrics");
    EXPECT_EQ(statusOf(ok), 200) << ok;
    EXPECT_NE(ok.find("Content-Type: text/plain; version=0.0.4; charset=utf-8\r\n"), std::string::npos) << ok;
    // The body is 11 characters long and must be the very end of the answer; a chunked answer
    // would end with its closing chunk instead.
    EXPECT_EQ(ok.substr(ok.size() - 11), "a_metric 1\n");
    EXPECT_EQ(statusOf(get(port, "/metrics?name[]=up")), 200) << "Prometheus' parameters are no other path";

    // The path is compared as it stands: "/metrics/../metrics" would lead back to /metrics if it
    // were resolved, and "/METRICS" would match if case were ignored.
    for (const char* path : {"/", "/metrics/", "/metrics/../metrics", "/../metrics", "/x/../metrics",
                             "/%2e%2e/metrics", "/METRICS", "/metricsx", "//metrics"})
        EXPECT_EQ(statusOf(get(port, path)), 404) << path;
    for (const char* method : {"POST", "PUT", "DELETE"}) {
        const int status =
            statusOf(requestAnswer(port, std::string(method) + " /metrics HTTP/1.1\r\nHost: x\r\n"
                                                               "Content-Length: 0\r\n\r\n"));
        EXPECT_TRUE(status >= 400 && status < 500) << method << " " << status;
    }
}

// A bearer token guards every request, whatever the address; the comparison is whole.
TEST(MetricsServer, ATokenIsRequiredWhereGiven) {
    auto server = startMetricsServer(anyLoopbackPort(), "s3cret", [] { return std::string("a 1\n"); });
    const uint16_t port = server->port();
    const std::string refused = get(port, "/metrics");
    EXPECT_EQ(statusOf(refused), 401);
    EXPECT_NE(refused.find("WWW-Authenticate: Bearer"), std::string::npos);
    EXPECT_EQ(refused.find("a 1"), std::string::npos);
    // One character short, one too many, one in the wrong case, another scheme, no scheme and no
    // token: a comparison of only a prefix, or one that ignores case, would let one of these in.
    for (const char* header : {"Authorization: Bearer s3cre\r\n", "Authorization: Bearer s3cretx\r\n",
                               "Authorization: Bearer s3creT\r\n", "Authorization: Basic s3cret\r\n",
                               "Authorization: s3cret\r\n", "Authorization: Bearer \r\n"})
        EXPECT_EQ(statusOf(get(port, "/metrics", header)), 401) << header;
    EXPECT_EQ(statusOf(get(port, "/metrics", "Authorization: Bearer s3cret\r\n")), 200);

    MetricsEndpoint open;
    open.host = "0.0.0.0";
    open.loopback = false;
    EXPECT_THROW(startMetricsServer(open, "", [] { return std::string(); }), std::runtime_error)
        << "no other address without a token";
}

TEST(MetricsServer, APortInUseIsAClearError) {
    auto first = startMetricsServer(anyLoopbackPort(), "", [] { return std::string(); });
    MetricsEndpoint same;
    same.port = first->port();
    try {
        startMetricsServer(same, "", [] { return std::string(); });
        FAIL() << "a second server on the same port";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "cannot listen on 127.0.0.1:" + std::to_string(same.port) + ": Address already in use");
    }
    MetricsEndpoint foreign;
    foreign.host = "192.0.2.1"; // a documentation address no machine has
    foreign.loopback = false;
    // A token is given so that the refusal of a foreign address without one cannot come first; the
    // error has to come from listening.
    try {
        startMetricsServer(foreign, "t", [] { return std::string(); });
        FAIL() << "an address this machine does not have";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot listen on 192.0.2.1:9587: "), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(statusOf(get(first->port(), "/metrics")), 200) << "the first still serves";
}

// Oversized requests are refused and the server goes on serving.
TEST(MetricsServer, OversizedRequests) {
    auto server = startMetricsServer(anyLoopbackPort(), "", [] { return std::string("a 1\n"); });
    const uint16_t port = server->port();
    const std::string megabyte(1 << 20, 'x');
    const std::string oneHeader = get(port, "/metrics", "X-Big: " + megabyte + "\r\n");
    EXPECT_NE(statusOf(oneHeader), 200);
    // Each line is 64 characters plus the digits of its number, so 16384 of them come to just over
    // 1,048,576 bytes though no single header is long. A limit on the single header alone would
    // not stop this.
    std::string many;
    for (int i = 0; i < 16384; ++i)
        many += "X-" + std::to_string(i) + ": " + std::string(58, 'y') + "\r\n";
    EXPECT_NE(statusOf(get(port, "/metrics", many)), 200) << "a megabyte of small headers";
    EXPECT_NE(statusOf(get(port, "/metrics" + std::string(1 << 20, 'a'))), 200) << "a megabyte of path";
    EXPECT_NE(statusOf(requestAnswer(
                  port, "POST /metrics HTTP/1.1\r\nHost: x\r\nContent-Length: 1048576\r\n\r\n" + megabyte)),
              200)
        << "a megabyte of body";
    EXPECT_EQ(statusOf(get(port, "/metrics")), 200);
}

// Many clients and slow ones hold only the server's own threads: the publishing side never
// waits for them, and the server answers again once they have gone or timed out.
TEST(MetricsServer, ManyAndSlowClientsDoNotHoldUpThePublisher) {
    // The board is declared before the server because the callback refers to it: the server is
    // destroyed first and cannot ask a board that is gone.
    MetricsBoard board;
    MetricsSnapshot s;
    s.version = "0";
    board.publish(s);
    auto server = startMetricsServer(anyLoopbackPort(), "", [&board] { return board.text(); });
    const uint16_t port = server->port();

    // A slow-loris client: a byte of its request every 300 ms.
    std::atomic<bool> stop{false};
    // The request has no closing blank line, so it is never complete. Its 32 bytes would take 9.6
    // seconds; the loop ends sooner when stop is set or when sending fails because the server has
    // closed.
    std::thread loris([&] {
        int fd = connectTo(port);
        const std::string request = "GET /metrics HTTP/1.1\r\nHost: x\r\n";
        for (size_t i = 0; i < request.size() && !stop; ++i) {
            if (!sendAll(fd, request.substr(i, 1)))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        close(fd);
    });
    // A hundred connections at once that say nothing.
    std::vector<int> idle;
    for (int i = 0; i < 100; ++i)
        idle.push_back(connectTo(port, false));

    // The cycle goes on publishing at its pace meanwhile.
    auto longest = Clock::duration::zero();
    for (int i = 1; i <= 50; ++i) {
        s.version = std::to_string(i);
        const auto t0 = Clock::now();
        board.publish(s);
        longest = std::max(longest, Clock::now() - t0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The limit is far below the 300 ms between two bytes of the slow client, so a publish that
    // waited for that client would show.
    EXPECT_LT(longest, std::chrono::milliseconds(50));

    for (int fd : idle)
        close(fd);
    // A hundred real scrapes at once all get the latest text.
    std::vector<std::thread> scrapers;
    std::atomic<int> served{0};
    // The loop above published version 50 last, so an answer with an older version does not count
    // as served.
    for (int i = 0; i < 100; ++i)
        scrapers.emplace_back([&] {
            const std::string a = get(port, "/metrics");
            if (statusOf(a) == 200 && a.find("velocitrone_build_info{version=\"50\"} 1") != std::string::npos)
                ++served;
        });
    for (auto& t : scrapers)
        t.join();
    EXPECT_EQ(served, 100);
    // Set before the join, which would otherwise wait until the slow client has sent its request
    // or lost its connection.
    stop = true;
    loris.join();
}

// A client that trickles its request is cut off once the request's second is over, unanswered.
TEST(MetricsServer, ATricklingClientIsCutOff) {
    // At up to 200 ms a byte the 34 bytes would take almost 7 seconds. A timeout for each read
    // would start again with every byte and never run out, so the cut near one second shows that
    // the limit covers the whole request.
    auto server = startMetricsServer(anyLoopbackPort(), "", [] { return std::string("a 1\n"); });
    int fd = connectTo(server->port());
    const std::string request = "GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n";
    const auto t0 = Clock::now();
    std::string answer;
    bool closed = false;
    for (size_t i = 0; i < request.size() && !closed; ++i) {
        sendAll(fd, request.substr(i, 1));
        pollfd p{fd, POLLIN, 0};
        // The socket becomes readable for data as well as for a close. An answer without success
        // may come first and is kept; the loop goes on until read returns zero or fails.
        if (poll(&p, 1, 200) > 0) {
            char buf[256];
            ssize_t n = read(fd, buf, sizeof buf);
            closed = n <= 0;
            if (n > 0)
                answer.append(buf, size_t(n));
        }
    }
    const auto took = Clock::now() - t0;
    close(fd);
    EXPECT_TRUE(closed);
    EXPECT_EQ(answer.find("200 OK"), std::string::npos) << answer;
    EXPECT_GT(took, std::chrono::milliseconds(900));
    EXPECT_LT(took, std::chrono::milliseconds(1800));
}

// An end while clients are connected and one is being served waits only for the timeouts.
TEST(MetricsServer, EndsWithClientsConnected) {
    auto server = startMetricsServer(anyLoopbackPort(), "", [] { return std::string("a 1\n"); });
    std::vector<int> idle;
    for (int i = 0; i < 30; ++i)
        idle.push_back(connectTo(server->port(), false));
    // Gives the server time to take some of the connections, so that its end meets clients it is
    // already serving.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto t0 = Clock::now();
    server.reset();
    EXPECT_LT(Clock::now() - t0, std::chrono::milliseconds(1900))
        << "within the grace after a termination signal";
    // Closed only after the measurement: clients that had gone would make the server's end easy.
    for (int fd : idle)
        close(fd);
}

} // namespace
