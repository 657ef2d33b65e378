/*
 * Turns the metrics option into a running or stopped server and feeds it the figures of each
 * cycle. choose starts the server with a callback that reads the board's text, and cycleDone fills
 * that board through the feed while a server exists. board_ is declared before server_, so the
 * server is destroyed before the board its callback reads.
 */
#include "metrics/window_metrics.h"

#include <exception>
#include <stdexcept>

#include "platform/metrics_server.h"
#include "run/run_context.h"

int32_t metricsPortOf(const std::string& text) {
    size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
    if (a == std::string::npos)
        return DefaultMetricsPort;
    const std::string digits = text.substr(a, b - a + 1);
    // Five digits are enough for 65535 and keep v at 99999 or less, so the loop cannot overflow.
    if (digits.size() > 5)
        return -1;
    int32_t v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v <= 65535 ? v : -1;
}

// The peaks the run stands at when the window is made count as given.
WindowMetrics::WindowMetrics() : feed_(board_, true, ProbeRefreshMs, run().samplers.disks.peaks()) {}
// Defaulted here because the header only forward-declares MetricsServer, and unique_ptr needs the
// full type to delete it.
WindowMetrics::~WindowMetrics() = default;

uint16_t WindowMetrics::port() const {
    return server_ ? server_->port() : 0;
}

std::string WindowMetrics::choose(bool serve, const std::string& portText) {
    if (chosen_ && serve == serve_ && portText == portText_)
        return "";
    chosen_ = true;
    serve_ = serve;
    portText_ = portText;
    // Stopped before the new start, so a failed change leaves nothing serving.
    server_.reset();
    status_.clear();
    if (!serve)
        return "";
    const int32_t port = metricsPortOf(portText);
    MetricsEndpoint endpoint;
    try {
        if (port < 0)
            throw std::runtime_error("the metrics port must be a whole number from 0 to 65535");
        endpoint.port = uint16_t(port);
        server_ = startMetricsServer(endpoint, "", [this] { return board_.text(); });
    } catch (const std::exception& e) {
        status_ = std::string("Not serving: ") + e.what();
        return status_;
    }
    status_ = "Serving http://" + endpoint.host + ":" + std::to_string(server_->port()) + "/metrics";
    return "";
}

void WindowMetrics::cycleDone(const CycleSample& sample, PSysProbe* probe, const RemedyCounters* remedies) {
    if (server_)
        feed_.cycleDone(sample, probe, remedies);
}
