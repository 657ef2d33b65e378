/*
 * Measures the machine's loads at a fixed interval and publishes them over HTTP, to a text file or
 * both. metricsMain parses the arguments, installs the platform and run context, and calls
 * runMetrics. There the samplers fill a CycleSample, the feed takes it, and the server and the
 * file writer both read their text from the one MetricsBoard. The loop ends at a termination
 * signal or when the file cannot be written.
 */
#include "cli/metrics_mode.h"

#include <exception>

#include "cli/linux_run.h"
#include "cycle/update_cycle.h"
#include "metrics/metrics_feed.h"
#include "monitors/load_sampler.h"
#include "platform/atomic_file.h"
#include "platform/platform.h"
#include "platform/termination_signals.h"
#include "probe/psys_probe.h"
#include "run/run_context.h"
#include "settings/settings.h"
#include "text/translated_text.h"
#include "watch/watcher.h"

namespace {

constexpr int64_t MinInterval = 100, MaxInterval = 3600000;

bool readInterval(const std::string& text, uint32_t& out) {
    // Eight digits at most keep v far from overflow; the range is checked afterwards. Leading
    // zeros pass, so "0500" reads as 500, while a sign or a space is refused.
    if (text.empty() || text.size() > 8)
        return false;
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v < MinInterval || v > MaxInterval)
        return false;
    out = uint32_t(v);
    return true;
}

// What the window would use from settings.dat: the connection speed the network load is a share
// of, and the disk maxima typed on the Disk page, which raise the peaks.
struct SavedChoices {
    double connectionSpeed = 0;
};

SavedChoices savedChoices(const std::string& settingsPath, DiskSamplers& disks) {
    Settings saved = Settings::load(settingsPath);
    SavedChoices c;
    c.connectionSpeed =
        connectionSpeed(saved.text(setting::con_speed), saved.listIndex(setting::con_speed_unit));
    // These three calls are made for their effect on disks; the returned values are not needed
    // here.
    diskMaximumShown(saved.text(setting::max_r), disks, DiskReadKind);
    diskMaximumShown(saved.text(setting::max_w), disks, DiskWriteKind);
    diskMaximumShown(saved.text(setting::max_rw), disks, DiskTotalKind);
    return c;
}

} // namespace

// Fills a local copy and assigns it to options at the very end, so a failed parse leaves the
// caller's options as they were. When an option is repeated, its last value holds.
bool parseMetricsArgs(const std::string& mode, const std::vector<std::string>& args, MetricsOptions& options,
                      std::string& error) {
    MetricsOptions o;
    size_t i = 0;
    if (mode == "--metrics-textfile") {
        if (args.empty() || args[0].empty() || args[0][0] == '-') {
            error = translatedText("Terminal", "--metrics-textfile needs a file path");
            return false;
        }
        o.serve = false;
        o.textfile = args[0];
        i = 1;
    }
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        // In text file mode o.serve is false, which leaves --interval as the one accepted option;
        // a second --metrics-textfile is refused there.
        const bool known = a == "--interval" ||
                           (o.serve && (a == "--listen" || a == "--token-file" || a == "--metrics-textfile"));
        if (!known) {
            error = withArguments(translatedText("Terminal", "unknown argument '%1' for %2 (see --help)"),
                                  {a, mode});
            return false;
        }
        // The next argument is taken as the value whatever it looks like: in "--interval
        // --listen", "--listen" is the value and then fails as a number.
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = withArgument(translatedText("Terminal", "%1 needs a value"), a);
            return false;
        }
        const std::string& v = args[++i];
        if (a == "--interval") {
            if (!readInterval(v, o.intervalMs)) {
                error = withArguments(
                    translatedText("Terminal", "%1 needs a whole number of milliseconds from %2 to %3"),
                    {a, std::to_string(MinInterval), std::to_string(MaxInterval)});
                return false;
            }
        } else if (a == "--listen") {
            if (!parseMetricsEndpoint(v, o.endpoint, error, true))
                return false;
        } else if (a == "--token-file") {
            o.tokenFile = v;
        } else {
            o.textfile = v;
        }
    }
    // Checked after the loop because --token-file may follow --listen.
    if (o.serve && !o.endpoint.loopback && o.tokenFile.empty()) {
        error = withArgument(
            translatedText("Terminal", "listening on %1 (not this machine's loopback) needs --token-file"),
            o.endpoint.host);
        return false;
    }
    options = o;
    return true;
}

int runMetrics(const MetricsOptions& options, std::FILE* err) {
    Clock& clock = *platform().clock;
    MetricsBoard board;
    Samplers samplers; // the mode's own, from its start
    SavedChoices choices;
    // Declared after board, so it is destroyed first: its handler holds a reference to board and
    // must not outlive it. Declared outside the try block, so it keeps serving during the loop.
    std::unique_ptr<MetricsServer> server;
    try {
        choices = savedChoices(run().SettingsPath, samplers.disks);
    } catch (const std::exception& e) {
        // Without the saved choices the loads are still measured, the network load then as the
        // window measures it with no speed set.
        std::fprintf(err, "velocitrone: %s; going on without the saved connection speed\n", e.what());
    }
    // Made after the saved disk maxima raised the peaks, so that it knows them as given. The
    // exporter runs no remedy: its snapshot carries no remedy counters.
    MetricsFeed feed(board, false, 0, samplers.disks.peaks());

    // The samplers measure from one call to the next: a first call gives them their baseline, and
    // the first published cycle starts the smoothing from its own measurement.
    Loads smoothed;
    sampleLoads(samplers, choices.connectionSpeed, smoothed);
    samplers.cpu.prime();
    PSysProbe& probe = run().watcher().probe();
    probe.update();

    try {
        if (options.serve) {
            std::string token;
            if (!options.tokenFile.empty()) {
                std::string warning;
                token = readMetricsToken(options.tokenFile, warning);
                if (!warning.empty())
                    std::fprintf(err, "velocitrone: warning: %s\n", warning.c_str());
            }
            server = startMetricsServer(options.endpoint, token, [&board] { return board.text(); });
            const bool v6 = options.endpoint.host.find(':') != std::string::npos;
            std::fprintf(err, "velocitrone: serving metrics at http://%s%s%s:%u/metrics\n", v6 ? "[" : "",
                         options.endpoint.host.c_str(), v6 ? "]" : "", unsigned(server->port()));
            std::fflush(err);
        }
    } catch (const std::exception& e) {
        std::fprintf(err, "velocitrone: %s\n", e.what());
        return 2;
    }

    uint32_t next = clock.GetTickCount() + options.intervalMs;
    for (int64_t n = 0; !terminationRequested(); ++n) {
        // The unsigned difference read as signed stays right when the tick count wraps. With an
        // interval of 500 and next at 1500, a cycle at 1480 sleeps 20 and one at 1700 runs at
        // once, both leaving next at 2000. At 3000 it is late by more than an interval, so next
        // restarts from now and becomes 3500, without a burst of missed cycles.
        int32_t wait = int32_t(next - clock.GetTickCount());
        if (wait > 0)
            clock.Sleep(uint32_t(wait));
        else if (uint32_t(-wait) > options.intervalMs)
            next = clock.GetTickCount();
        next += options.intervalMs;
        // The signal may have come during the sleep; no further cycle is published then.
        if (terminationRequested())
            break;
        CycleSample sample;
        sample.loads = sampleLoads(samplers, choices.connectionSpeed, smoothed);
        // Must come before smoothed is copied into the sample, or the first published cycle would
        // still carry the baseline call's smoothing.
        if (n == 0)
            smoothed = sample.loads.values;
        sample.taken = true;
        sample.smoothed = smoothed;
        sample.diskPeaks = samplers.disks.peaks();
        sample.connectionSpeed = choices.connectionSpeed;
        feed.cycleDone(sample, &probe, nullptr);
        if (!options.textfile.empty()) {
            try {
                writeFileAtomically(options.textfile, board.text());
            } catch (const std::exception& e) {
                std::fprintf(err, "velocitrone: %s\n", e.what());
                // A failure in the first cycle counts as a failed start; a later one means the
                // file stopped being writable.
                return n == 0 ? 2 : 1;
            }
        }
    }
    return 0;
}

int metricsMain(int argc, char** argv) {
    const std::string mode = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    MetricsOptions options;
    std::string error;
    // Arguments are read before LinuxRun is made, so bad ones end the program before any old files
    // are moved.
    if (!parseMetricsArgs(mode, args, options, error)) {
        std::fprintf(stderr, "velocitrone: %s\n", error.c_str());
        return 2;
    }
    LinuxRun machine(LinuxRun::ServicesAndRunContext);
    // SIGTERM and Ctrl+C end the cycle; the server's threads are joined on the way out.
    watchTerminationSignals();
    return runMetrics(options, stderr);
}
