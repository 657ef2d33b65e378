#include "startup/startup_log.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <exception>
#include <unordered_map>

#include "monitors/os_name.h"
#include "platform/app_dir.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/termination_signals.h"
#include "probe/pautostart.h"
#include "probe/psys_probe.h"
#include "text/translated_text.h"

namespace {

std::string crlfText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    return text;
}

// Systems whose processes tell their processor time at start-up.
bool keepsProcessorTimes() {
    const std::string os = GetOsName();
    return os == "2000" || os == "XP" || os == "Linux";
}

void writeStartupApps(const std::string& path) {
    sysProbe->update();
    // The processor time of each process now: the probe samples a process only from its second
    // look on, and at start-up it sees every process for the first time.
    Processes& procs = *platform().processes;
    std::vector<ProcessEntry> snapshot;
    procs.Snapshot(snapshot);
    std::unordered_map<int32_t, double> cpuDays;
    for (const ProcessEntry& e : snapshot)
        cpuDays[e.pid] = getProcessCpuTime(e);
    std::vector<std::string> lines;
    const int32_t ownPid = procs.GetCurrentProcessId();
    bool ownListed = false;
    for (const auto& child : sysProbe->getRoot()->children) {
        if (child->type != P_PROCESS || child->state == P_GONE)
            continue;
        const auto& p = static_cast<const PProcess&>(*child);
        ownListed = ownListed || p.id == ownPid;
        lines.push_back(p.path);
        // A process that could not be read, or has ended since, has no time: 0.
        const auto t = cpuDays.find(p.id);
        lines.push_back(startupSecondsText(t == cpuDays.end() ? 0.0 : t->second * 24 * 3600));
    }
    // The probe leaves the program itself out of its tree; it started with the session too.
    if (!ownListed) {
        lines.push_back(getfile(executablePath()));
        lines.push_back(startupSecondsText(double(std::clock()) / CLOCKS_PER_SEC));
    }
    writeFileAtomically(path, crlfText(lines));
}

} // namespace

std::vector<std::string> readStartupFileLines(const std::string& path) {
    try {
        if (fileExists(path))
            return splitLines(readWholeFile(path));
    } catch (const std::exception&) {
    }
    return {};
}

std::string startupMomentText(double localDays) {
    const double secs = std::floor((localDays - 25569.0) * 86400.0 + 1e-6);
    if (!std::isfinite(secs) || secs < -6e10 || secs > 6e10)
        return {};
    const time_t t = time_t(secs);
    tm parts{};
    // The days are local time already: broken down without a further zone shift.
    if (!gmtime_r(&t, &parts))
        return {};
    char buf[128];
    const size_t n = std::strftime(buf, sizeof buf, "%x %X", &parts);
    return std::string(buf, n);
}

std::string startupSecondsText(double seconds) {
    if (!std::isfinite(seconds))
        return "0";
    // nearbyint rounds halves to even in the default rounding mode.
    const double hundredths = std::nearbyint(seconds * 100) / 100;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", hundredths == 0 ? 0.0 : hundredths);
    return buf;
}

void RecordWindowsStartup(const std::string& appDir) {
    Clock& clock = *platform().clock;
    const std::string logPath = appDir + "startup_log.txt";
    try {
        std::vector<std::string> lines;
        bool readable = true;
        if (fileExists(logPath)) {
            try {
                lines = splitLines(readWholeFile(logPath));
            } catch (const std::exception&) {
                readable = false; // its lines stay: better no record than a lost log
            }
        }
        if (readable) {
            lines.insert(lines.begin(),
                         startupMomentText(clock.Now()) + "=" + std::to_string(clock.GetTickCount() / 1000));
            writeFileAtomically(logPath, crlfText(lines));
        }
    } catch (const std::exception&) {
    }

    clock.Sleep(10000);
    if (terminationRequested())
        return;
    try {
        if (keepsProcessorTimes() && sysProbe)
            writeStartupApps(appDir + "startup_apps.txt");
    } catch (const std::exception&) {
    }
}

std::vector<StartupLogRow> recentStartups(const std::vector<std::string>& logLines, size_t rows) {
    std::vector<StartupLogRow> out;
    for (size_t i = 0; i < logLines.size() && i < rows; ++i) {
        const std::string& l = logLines[i];
        const size_t eq = l.find('=');
        if (eq == std::string::npos)
            out.push_back({"", withArgument(translatedText("Pages", "%1 Seconds"), l)});
        else
            out.push_back(
                {l.substr(0, eq), withArgument(translatedText("Pages", "%1 Seconds"), l.substr(eq + 1))});
    }
    return out;
}
