#include "cli/processes_mode.h"

#include <cmath>
#include <memory>

#include "cli/linux_run.h"
#include "cli/terminal_args.h"
#include "platform/platform.h"
#include "probe/priority_name.h"
#include "probe/psys_probe.h"
#include "text/translated_text.h"

bool parseProcessesArgs(const std::vector<std::string>& args, ProcessesOptions& options, std::string& error) {
    int64_t interval = options.intervalMs;
    if (!parseModeArgs(
            "--processes", args,
            {{"--interval",
              VT_TRANSLATE_NOOP("Terminal", "%1 needs a whole number of milliseconds from %2 to %3"), 10,
              3600000, &interval}},
            error))
        return false;
    options.intervalMs = uint32_t(interval);
    return true;
}

std::string processesHeader() {
    return "PID\tSTATE\tPRIORITY\tTHREADS\tCPU\tMEM\tSTARTED\tWINDOWS\tPATH\tNAME";
}

std::string isoLocalTime(double days) {
    // Written as a negated range so that NaN also gives the empty string.
    if (!(days > -657434 && days < 2958466)) // years 0100 to 9999
        return "";
    int64_t seconds = std::llround(days * 86400.0);
    // Rounds towards minus infinity, so rest stays within 0 to 86399: -0.25 days is -21600
    // seconds, which gives day -1 and rest 64800, or 18:00.
    int64_t day = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    int64_t rest = seconds - day * 86400;
    // Civil date from days since 1970-01-01 (proleptic Gregorian calendar).
    int64_t z = day - 25569 + 719468;
    // Years are counted from March here, so a leap day falls at the end of one. For 25569.5, z is
    // 719468, era 4, doe 135080, yoe 369 and doy 306; mp 10 then gives January 1, and the year is
    // 369 + 1600 + 1 = 1970.
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int64_t d = doy - (153 * mp + 2) / 5 + 1;
    int64_t m = mp < 10 ? mp + 3 : mp - 9;
    int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", int(y), int(m), int(d), int(rest / 3600),
                  int(rest / 60 % 60), int(rest % 60));
    return buf;
}

int utcOffsetMinutes(Clock& clock, double localDays) {
    if (!(localDays > -657434 && localDays < 2958466))
        return 0;
    // The offset at the moment read as if it were UTC, then at the moment it names once that
    // offset is taken off: right on both sides of a change of summer time.
    const auto offsetAt = [&clock](double secs) {
        return std::llround((clock.LocalTimeFromEpoch(secs) - (25569.0 + secs / 86400.0)) * 1440.0);
    };
    const double asUtc = (localDays - 25569.0) * 86400.0;
    return int(offsetAt(asUtc - double(offsetAt(asUtc)) * 60.0));
}

std::string isoTimeWithOffset(double localDays, int offsetMinutes) {
    std::string text = isoLocalTime(localDays);
    if (text.empty())
        return text;
    const int whole = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%c%02d:%02d", offsetMinutes < 0 ? '-' : '+', whole / 60 % 100,
                  whole % 60);
    return text + buf;
}

std::string processLine(const PProcess& p) {
    int windows = 0;
    for (const auto& child : p.children)
        windows += child->type == P_WINDOW ? 1 : 0;
    // "-" for what is not known yet (a process that started during the interval has no CPU
    // figure), never a number that reads like a measurement.
    char cpu[32] = "-";
    if (p.cpuUsage >= 0)
        std::snprintf(cpu, sizeof cpu, "%.1f", double(p.cpuUsage));
    std::string mem = p.memUsage >= 0 ? std::to_string(p.memUsage) : "-";
    return tableLine({std::to_string(p.id), std::to_string(p.state), PriorityName(p.basePriority),
                      std::to_string(p.threadCount), cpu, mem,
                      isoTimeWithOffset(p.time, utcOffsetMinutes(*platform().clock, p.time)),
                      std::to_string(windows), p.path, tableCell(p.name)});
}

int runProcesses(const ProcessesOptions& options, std::FILE* out) {
    PSysProbe probe;
    try {
        // A process's first sample only sets its baseline: sample at once, then again after the
        // interval, so every process seen at the start has a real CPU figure.
        probe.update();
        probe.update();
        platform().clock->Sleep(options.intervalMs);
        probe.update();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velocitrone: %s\n", e.what());
        return 1;
    }
    if (!writeHeaderLine(out, processesHeader()))
        return 1;
    for (const auto& child : probe.getRoot()->children)
        if (child->type == P_PROCESS && !writeLine(out, processLine(static_cast<const PProcess&>(*child))))
            return 1;
    return 0;
}

int processesMain(int argc, char** argv) {
    std::vector<std::string> args(argv + 2, argv + argc);
    ProcessesOptions options;
    std::string error;
    if (!parseProcessesArgs(args, options, error)) {
        std::fprintf(stderr, "velocitrone: %s\n", error.c_str());
        return 2;
    }
    // A named object, so it lives until runProcesses, which uses platform(), has returned.
    LinuxRun machine(LinuxRun::ServicesOnly);
    return runProcesses(options, stdout);
}
