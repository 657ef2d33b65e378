#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The fields of /proc/PID/stat a process snapshot needs. Times are in clock ticks, resident
// memory in pages.
struct ProcessStat {
    int32_t pid = 0;
    std::string comm; // the kernel's name for the process (at most 15 bytes for user programs)
    char state = '?';
    int32_t ppid = 0;
    uint32_t flags = 0;
    uint64_t utime = 0, stime = 0;
    int32_t nice = 0;
    int32_t numThreads = 0;
    uint64_t starttime = 0;
    int64_t rss = 0;
    uint32_t policy = 0;
};

// Kernel threads carry this flag (PF_KTHREAD) in the stat flags field.
constexpr uint32_t kKernelThreadFlag = 0x00200000;

// One /proc/PID/stat line. The name may hold spaces and parentheses, so it runs from the first
// '(' to the last ')'; everything after it is numbers. nullopt for text that is cut short or not
// a stat line.
std::optional<ProcessStat> parseProcessStat(std::string_view text);

// The first number of /proc/PID/schedstat: the nanoseconds the process's main thread has run.
bool parseSchedRuntime(std::string_view text, uint64_t& ns);

// The "btime" line of /proc/stat: boot time in seconds since 1970.
std::optional<int64_t> parseBootTime(std::string_view procStatText);

// The name a process list shows: the file name of argv[0] (cmdline holds the arguments, each
// ending in a NUL), else comm. A program that rewrote its title into one string with spaces
// ("/opt/app/app --type=x --dir=/a/b") is named by its first word when that word matches comm.
std::string exeNameFromCmdline(std::string_view cmdline, std::string_view comm);
