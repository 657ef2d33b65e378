#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class Clock;
class PProcess;

// The probe for terminals and scripts: velocitrone --processes [--interval MS] samples the
// processes twice, MS milliseconds apart (the CPU figures cover that interval), and prints one
// line per process, with no window of its own and no single-instance rule.
struct ProcessesOptions {
    uint32_t intervalMs = 500;
};

// The arguments after "--processes". False, with a one-line message, when they do not read.
bool parseProcessesArgs(const std::vector<std::string>& args, ProcessesOptions& options, std::string& error);

std::string processesHeader();
std::string processLine(const PProcess& p);
// A local date-time in days since 1899-12-30 as "YYYY-MM-DDTHH:MM:SS".
std::string isoLocalTime(double days);
// The same with the offset from UTC in ISO 8601's form: "2026-01-01T12:00:01+01:00".
std::string isoTimeWithOffset(double localDays, int offsetMinutes);
// The offset from UTC, in minutes, of the clock's time zone at a local date-time.
int utcOffsetMinutes(Clock& clock, double localDays);

// Runs on the installed platform, printing to out; the exit status (1 when the probe fails or
// out cannot be written).
int runProcesses(const ProcessesOptions& options, std::FILE* out);

// velocitrone --processes ...: argv[1] is "--processes". Exit status 2 for bad arguments.
int processesMain(int argc, char** argv);
