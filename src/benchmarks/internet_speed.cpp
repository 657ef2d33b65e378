#include "benchmarks/internet_speed.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

#include "benchmarks/link_cipher.h"
#include "monitors/net_info.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "probe/pautostart.h"
#include "text/links_ini.h"
#include "text/text_values.h"
#include "text/translated_text.h"

namespace {

bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

// A deciphered line must be a web address: anything else is taken for a page that did not
// decipher.
std::string decipherAddress(const std::string& line, const LinkKey& key) {
    std::string address;
    try {
        address = decipherLine(line, key);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("The link page does not decipher: ") + e.what());
    }
    const std::string lower = lowerCase(address.substr(0, 8));
    if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0)
        throw std::runtime_error("The link page names no web address");
    return address;
}

std::string kbpsTable(double k) {
    static const struct {
        double below;
        const char* speed;
    } rows[] = {{14, "14.4"}, {38, "28.8"}, {66, "56"},   {74, "64"},   {117, "112"},  {148, "128"},
                {276, "256"}, {404, "384"}, {662, "512"}, {818, "768"}, {1124, "1024"}};
    for (const auto& r : rows)
        if (k < r.below)
            return r.speed;
    return "1024";
}

std::string mbpsTable(double m) {
    static const struct {
        double below;
        const char* speed;
    } rows[] = {{2, "2"}, {5, "4"}, {12, "10"}, {24, "22"}, {60, "55"}, {110, "100"}};
    for (const auto& r : rows)
        if (m < r.below)
            return r.speed;
    return roundedText(std::nearbyint(m / 10) * 10, 0);
}

} // namespace

SpeedTestLinks builtInSpeedTestLinks(const std::string& webHost) {
    return {"http://" + webHost + "/speed_test/speed_test_link.htm", builtInLinkPassPhrase()};
}

SpeedTestLinks applySpeedTestIni(SpeedTestLinks links, const std::string& iniText) {
    if (std::string v = linksIniValue(iniText, "SPEED_TEST_LINK"); !v.empty())
        links.link = v;
    if (std::string v = linksIniValue(iniText, "SPEED_TEST_KEY"); !v.empty())
        links.passPhrase = v;
    return links;
}

SpeedTestLinks readSpeedTestLinks(const std::string& webHost, const std::string& appDir,
                                  const std::string& deliveredIni) {
    SpeedTestLinks links = builtInSpeedTestLinks(webHost);
    std::string ini = appDir + "links.ini";
    if (!fileExists(ini))
        ini = deliveredIni;
    if (ini.empty() || !fileExists(ini))
        return links;
    try {
        return applySpeedTestIni(links, readWholeFile(ini));
    } catch (const std::exception&) {
        return links; // an unreadable file is as good as none
    }
}

std::string roundedText(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // nearbyint rounds half to even in the default rounding mode.
    double r = std::nearbyint(value * scale) / scale;
    if (r == 0)
        r = 0; // no "-0"
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, r);
    return std::string(buf, res.ptr);
}

SpeedFigures speedFigures(double bitsPerSecond, const std::string& connectionText,
                          const std::string& typedSpeed) {
    SpeedFigures f;
    double k = bitsPerSecond * 0.001;
    if (connectionText.find("odem") != std::string::npos && k < 300)
        k /= 2;
    f.fill = isBlank(typedSpeed);
    if (k >= 1050) {
        const double m = k * 0.001;
        f.conSpeed = mbpsTable(m);
        f.unit = 1;
        f.type = 2;
        f.shown = roundedText(m, 1) + " " + translatedText("Lists", "Mbps");
    } else {
        f.conSpeed = kbpsTable(k);
        f.unit = 0;
        f.type = k > 150 ? 1 : 0;
        f.shown = roundedText(k, 1) + " " + translatedText("Lists", "Kbps");
    }
    return f;
}

A::A(HttpClient& http, std::string url) : http_(http), url_(std::move(url)) {
    thread_ = std::thread([this] { Execute(); });
}

A::~A() {
    stopAbortAndJoin();
}

void A::stopAbortAndJoin() {
    stop_ = true;
    http_.Abort();
    if (thread_.joinable())
        thread_.join();
}

void A::Execute() {
    // A background download: the window and the other programs come first.
    platform().cpu->lowerThreadPriority();
    try {
        while (!stop_) {
            HttpReply reply = http_.Get(url_);
            ++downloads_;
            // The bytes that arrived over the time the transfer took, on a high-resolution clock.
            if (reply.seconds > 0) {
                const auto rate = int64_t(double(reply.body.size()) * 8.0 / reply.seconds);
                if (rate > best_)
                    best_ = rate;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    } catch (const std::exception&) {
        // A failed download ends the worker; the best rate stays what it reached.
    }
}

SpeedTestOutcome runSpeedTest(ProgressReport& report, NetworkSampler& network, const SpeedTestLinks& links,
                              const std::string& appDir, const HttpLimits& limits) {
    Platform& sys = platform();
    Clock& clock = *sys.clock;
    SpeedTestOutcome outcome;
    const LinkKey key = deriveLinkKey(links.passPhrase);
    std::string link = links.link;
    // Declared before the worker, so the worker has ended before the client goes.
    std::unique_ptr<HttpClient> http = sys.http->NewClient(limits);
    std::unique_ptr<A> worker;
    try {
        report.status();
        report.beginStep(translatedText("Operations", "Connecting to Remote Host"));
        report.letMessagesRun();

        const std::string saved = appDir + SpeedTestFile;
        if (fileExists(saved)) {
            try {
                std::vector<std::string> lines = splitLines(readWholeFile(saved));
                if (!lines.empty())
                    link = decipherAddress(lines[0], key);
            } catch (const std::exception&) {
                link = links.link; // a saved page that does not decipher is passed over
            }
        }

        // Both lines are deciphered before the page is kept: a page that does not decipher
        // never replaces a good one.
        std::vector<std::string> page = splitLines(http->Get(link).body);
        if (page.size() < 2)
            throw std::runtime_error("The link page has fewer than two lines");
        decipherAddress(page[0], key);
        const std::string testFile = decipherAddress(page[1], key);
        std::string text;
        for (const std::string& l : page)
            text += l + "\r\n";
        writeFileAtomically(saved, text);

        worker = std::make_unique<A>(*http, testFile);
        // The wait lets the downloads get going before the bandwidth is taken. The network
        // monitor counts only the machine's adapters, not loopback or a container's virtual
        // links, so the traffic of a server on this machine never shows there: a finished
        // download says as surely that the transfers run.
        for (int i = 0; i < 1000 && network.rate() < 10000 && worker->downloads() == 0; ++i) {
            if (report.cancelled())
                break;
            clock.Sleep(10);
            report.letMessagesRun();
        }
        report.stepDone();
        report.beginStep(translatedText("Operations", "Detecting Bandwidth"));
        const std::string detecting = translatedText("Operations", "Detecting Bandwidth %1%");
        for (int s = 0; s <= 200 && !report.cancelled(); ++s) {
            clock.Sleep(10);
            network.rate();
            report.progress(withArgument(detecting, std::to_string(s / 2)));
            report.letMessagesRun();
        }
        worker->stop();
        outcome.bitsPerSecond = worker->bestRate();
        const int downloads = worker->downloads();
        report.stepDone();

        report.beginStep(translatedText("Operations", "Closing Network Connections"));
        report.letMessagesRun();
        clock.Sleep(500);
        // The rate is taken: a download still running is of no use and ends at once.
        worker->stopAbortAndJoin();
        report.stepDone();
        if (report.cancelled()) {
            outcome.end = SpeedTestEnd::Cancelled;
        } else if (downloads == 0 || outcome.bitsPerSecond <= 0) {
            // Not one download of the test file finished: nothing was measured.
            outcome.end = SpeedTestEnd::Failed;
            outcome.error = "No download of the test file finished";
        } else {
            outcome.end = SpeedTestEnd::Measured;
        }
    } catch (const std::exception& e) {
        outcome.end = report.cancelled() ? SpeedTestEnd::Cancelled : SpeedTestEnd::Failed;
        outcome.error = e.what();
    }
    worker.reset();
    http.reset();
    return outcome;
}
