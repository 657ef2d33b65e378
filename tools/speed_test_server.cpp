// The speed-test server: serves the link page (two lines enciphered as the program deciphers
// them) and the test file, for tests and for hosting the speed test on a local network.
//
//   speed_test_server [--listen ADDR] [--port N] [--key PHRASE] [--public-url URL]
//                     [--pace-ms N] [--mode ok|404|garbage|one-line|hang|next-link]
//
// The link page is /speed_test/speed_test_link.htm; line 1 is the link page's own address (the
// program starts there next time), line 2 the test file's, /speed_test/test.dat (90 KiB). The
// key is the one the program derives from the pass phrase (see src/benchmarks/link_cipher.h and
// tools/README.md). The first line printed is the port listened on; then one line per request.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <httplib.h>
#include <mutex>
#include <string>
#include <thread>

#include "benchmarks/link_cipher.h"

namespace {

constexpr const char* LinkPath = "/speed_test/speed_test_link.htm";
constexpr const char* NextLinkPath = "/speed_test/next_link.htm";
constexpr const char* TestPath = "/speed_test/test.dat";
constexpr size_t TestBytes = 92160;
constexpr size_t Chunk = 8192;

std::mutex outMutex;
httplib::Server* server = nullptr;

void logRequest(const httplib::Request& req) {
    std::lock_guard<std::mutex> lock(outMutex);
    std::printf("%s %s\n", req.method.c_str(), req.path.c_str());
    std::fflush(stdout);
}

int usage(const char* why) {
    std::fprintf(stderr,
                 "speed_test_server: %s\n"
                 "usage: speed_test_server [--listen ADDR] [--port N] [--key PHRASE] [--public-url URL]\n"
                 "                         [--pace-ms N] [--mode ok|404|garbage|one-line|hang|next-link]\n",
                 why);
    return 2;
}

bool number(const char* text, long lo, long hi, long& out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string listen = "127.0.0.1", mode = "ok", publicUrl, phrase = builtInLinkPassPhrase();
    long port = 8080, paceMs = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc)
            return usage(("missing value after " + a).c_str());
        const char* v = argv[++i];
        if (a == "--listen")
            listen = v;
        else if (a == "--port" && number(v, 0, 65535, port))
            continue;
        else if (a == "--pace-ms" && number(v, 0, 60000, paceMs))
            continue;
        else if (a == "--mode")
            mode = v;
        else if (a == "--key")
            phrase = v;
        else if (a == "--public-url")
            publicUrl = v;
        else
            return usage(("bad argument " + a + " " + v).c_str());
    }
    if (mode != "ok" && mode != "404" && mode != "garbage" && mode != "one-line" && mode != "hang" &&
        mode != "next-link")
        return usage(("unknown mode " + mode).c_str());

    const LinkKey key = deriveLinkKey(phrase);
    httplib::Server srv;
    server = &srv;
    std::atomic<bool> ending{false};

    int bound = port == 0 ? srv.bind_to_any_port(listen) : (srv.bind_to_port(listen, int(port)) ? int(port) : -1);
    if (bound <= 0) {
        std::fprintf(stderr, "speed_test_server: cannot listen on %s port %ld\n", listen.c_str(), port);
        return 1;
    }
    if (publicUrl.empty()) {
        const bool v6 = listen.find(':') != std::string::npos;
        publicUrl = "http://" + (v6 ? "[" + listen + "]" : listen) + ":" + std::to_string(bound);
    }
    while (!publicUrl.empty() && publicUrl.back() == '/')
        publicUrl.pop_back();

    auto linkPage = [&](const std::string& self) {
        const std::string line1 = encipherLine(publicUrl + self, key);
        const std::string line2 = encipherLine(publicUrl + TestPath, key);
        if (mode == "garbage")
            return std::string("<html>\r\n<body>not a link page</body>\r\n</html>\r\n");
        if (mode == "one-line")
            return line1 + "\r\n";
        if (mode == "next-link" && self == LinkPath)
            return encipherLine(publicUrl + NextLinkPath, key) + "\r\n" + line2 + "\r\n";
        return line1 + "\r\n" + line2 + "\r\n";
    };
    auto servePage = [&](const std::string& self) {
        return [&, self](const httplib::Request& req, httplib::Response& res) {
            logRequest(req);
            if (mode == "404") {
                res.status = 404;
                res.set_content("not found\n", "text/plain");
                return;
            }
            if (mode == "hang") {
                // Never answers: the client's timeouts must end the wait.
                while (!ending)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                return;
            }
            res.set_content(linkPage(self), "text/html");
        };
    };
    srv.Get(LinkPath, servePage(LinkPath));
    srv.Get(NextLinkPath, servePage(NextLinkPath));
    srv.Get(TestPath, [&](const httplib::Request& req, httplib::Response& res) {
        logRequest(req);
        res.set_content_provider(TestBytes, "application/octet-stream",
                                 [&](size_t offset, size_t length, httplib::DataSink& sink) {
                                     static const std::string zeros(Chunk, '\0');
                                     if (paceMs > 0)
                                         std::this_thread::sleep_for(std::chrono::milliseconds(paceMs));
                                     sink.write(zeros.data(), std::min({length, Chunk, TestBytes - offset}));
                                     return true;
                                 });
    });

    std::printf("%d\n", bound);
    std::fflush(stdout);
    std::signal(SIGPIPE, SIG_IGN);
    bool ok = srv.listen_after_bind();
    ending = true;
    return ok ? 0 : 1;
}
