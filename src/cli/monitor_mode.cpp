#include "cli/monitor_mode.h"

#include <cinttypes>
#include <cstdlib>
#include <memory>

#include "cli/linux_run.h"
#include "cli/terminal_args.h"
#include "monitors/load_sampler.h"
#include "platform/platform.h"
#include "text/translated_text.h"

namespace {
constexpr uint32_t MinInterval = 10, MaxInterval = 3600000;
const char* const IntervalNeeds =
    VT_TRANSLATE_NOOP("Terminal", "%1 needs a whole number of milliseconds from %2 to %3");
} // namespace

bool parseMonitorArgs(const std::vector<std::string>& args, MonitorOptions& options, std::string& error) {
    int64_t interval = options.intervalMs, count = options.count;
    if (!parseModeArgs("--monitor", args,
                       {{"--interval", IntervalNeeds, MinInterval, MaxInterval, &interval},
                        {"--count", VT_TRANSLATE_NOOP("Terminal", "%1 needs a whole number from %2 to %3"), 1,
                         INT32_MAX, &count}},
                       error))
        return false;
    options.intervalMs = uint32_t(interval);
    options.count = count;
    return true;
}

std::string monitorHeader() {
    return "MS\tCPU\tRAM\tPAGE\tNET\tDISK_R\tDISK_W\tDISK_T\tRX_BITS\tPEAK_R\tPEAK_W";
}

std::string monitorLine(uint32_t ms, const Loads& smoothed, double receivedBits, double readPeak,
                        double writePeak) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "%" PRIu32 "\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\t%.0f\t%.0f\t%.0f",
                  ms, double(smoothed.cpu), double(smoothed.ram), double(smoothed.page), double(smoothed.net),
                  double(smoothed.diskRead), double(smoothed.diskWrite), double(smoothed.diskTotal),
                  receivedBits, readPeak, writePeak);
    return buf;
}

int runMonitor(const MonitorOptions& options, std::FILE* out) {
    Clock& clock = *platform().clock;
    Loads smoothed;
    if (!writeHeaderLine(out, monitorHeader()))
        return 1;
    // The samplers measure from one call to the next: a first call gives them their baseline,
    // and the first printed row then starts the smoothing from its own measurement instead of
    // from zero, which would take seconds to settle (the window keeps its start from zero).
    Samplers samplers; // the mode's own, from its start
    Loads baseline;
    sampleLoads(samplers, 0, baseline);
    samplers.cpu.prime();
    uint32_t start = clock.GetTickCount();
    uint32_t next = start + options.intervalMs;
    for (int64_t n = 0; options.count < 0 || n < options.count; ++n) {
        // Cycles keep to the interval from the start; after a stall (a suspended machine) the
        // schedule restarts from now instead of catching up with a burst.
        int32_t wait = int32_t(next - clock.GetTickCount());
        if (wait > 0)
            clock.Sleep(uint32_t(wait));
        else if (uint32_t(-wait) > options.intervalMs)
            next = clock.GetTickCount();
        next += options.intervalMs;

        // The cycle's steps 2 to 5 with con_speed empty: the network load is the raw bit rate.
        LoadSample s = sampleLoads(samplers, 0, smoothed);
        if (n == 0)
            smoothed = s.values;
        std::string line = monitorLine(clock.GetTickCount() - start, smoothed, s.networkBits,
                                       samplers.disks.peak(DiskReadKind), samplers.disks.peak(DiskWriteKind));
        if (!writeLine(out, line))
            return 1;
    }
    return 0;
}

int monitorMain(int argc, char** argv) {
    std::vector<std::string> args(argv + 2, argv + argc);
    MonitorOptions options;
    std::string error;
    if (!parseMonitorArgs(args, options, error)) {
        std::fprintf(stderr, "velocitrone: %s\n", error.c_str());
        return 2;
    }
    LinuxRun machine(LinuxRun::ServicesOnly);
    return runMonitor(options, stdout);
}
