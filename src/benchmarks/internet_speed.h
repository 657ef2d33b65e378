#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "monitors/net_info.h"
#include "platform/http.h"
#include "progress/progress_report.h"

// Where the speed test starts and the pass phrase of its link page: links.ini's SPEED_TEST_LINK
// and SPEED_TEST_KEY, else the built-in ones on the product's web host.
struct SpeedTestLinks {
    std::string link;
    std::string passPhrase;
};
SpeedTestLinks builtInSpeedTestLinks(const std::string& webHost);
// The keys of a links.ini text applied: the first line of each key (letter case aside) with a
// value that is not blank replaces the built-in one.
SpeedTestLinks applySpeedTestIni(SpeedTestLinks links, const std::string& iniText);
// The built-in links with the first links.ini found applied: the program's folder first, then the
// one delivered with the program (deliveredIni, may be empty).
SpeedTestLinks readSpeedTestLinks(const std::string& webHost, const std::string& appDir,
                                  const std::string& deliveredIni);

// What the Internet page makes of a measured rate (bits per second).
struct SpeedFigures {
    std::string shown;     // "1.2 Mbps", "50 Kbps": the actual speed
    bool fill = false;     // the connection speed was empty: fill in speed, unit and type
    std::string conSpeed;  // the connection speed to fill in
    int unit = 0;          // 0 "Kbps", 1 "Mbps"
    int type = 0;          // 0 "Modem", 1 "Cable/DSL", 2 "LAN/Fiber"
};
// connectionText is the network monitor's description of the connection; typedSpeed the
// connection speed the user has entered (blank: none).
SpeedFigures speedFigures(double bitsPerSecond, const std::string& connectionText, const std::string& typedSpeed);

// A number rounded to the given decimals, half to even, in its shortest decimal form ("1.2",
// "50", "14.4").
std::string roundedText(double value, int decimals);

// The worker that downloads the test file over and over and keeps the best rate. Started at
// construction; the destructor stops it, aborts its transfer and waits for it to end.
class A {
public:
    A(HttpClient& http, std::string url);
    ~A();
    A(const A&) = delete;
    A& operator=(const A&) = delete;
    void stop() { stop_ = true; }
    // Stops the worker, ends its transfer and waits for it to end.
    void stopAbortAndJoin();
    int64_t bestRate() const { return best_; } // bits per second
    int downloads() const { return downloads_; }

private:
    void Execute();
    HttpClient& http_;
    std::string url_;
    std::atomic<bool> stop_{false};
    std::atomic<int64_t> best_{0};
    std::atomic<int> downloads_{0};
    std::thread thread_;
};

enum class SpeedTestEnd { Measured, Failed, Cancelled };

struct SpeedTestOutcome {
    SpeedTestEnd end = SpeedTestEnd::Failed;
    int64_t bitsPerSecond = 0;
    std::string error; // why it failed, for a terminal's error output
};

constexpr const char* SpeedTestFile = "speed_test.dat";

// The whole test: the link page (from speed_test.dat's first line when it deciphers, else the
// link), saved as speed_test.dat once both its lines decipher, the test file fetched over and over
// by worker A for about two seconds, the best rate. Reports the steps; no results. The network
// sampler tells when the transfers run and is read through the measurement.
SpeedTestOutcome runSpeedTest(ProgressReport& report, NetworkSampler& network, const SpeedTestLinks& links,
                              const std::string& appDir, const HttpLimits& limits = {});
