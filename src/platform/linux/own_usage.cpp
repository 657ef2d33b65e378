/*
 * Reports this process's own CPU time, user plus system, and its resident memory; the two are read
 * independently, so when one source fails that field keeps the default OwnUsage gives it.
 */
#include "platform/own_usage.h"

#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

OwnUsage ownProcessUsage() {
    OwnUsage u;
    rusage r{};
    if (getrusage(RUSAGE_SELF, &r) == 0)
        u.cpuSeconds = double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
                       double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
    // The second field of statm: resident pages.
    if (std::FILE* f = std::fopen("/proc/self/statm", "re")) {
        unsigned long long size = 0, resident = 0;
        if (std::fscanf(f, "%llu %llu", &size, &resident) == 2)
            u.residentBytes = resident * uint64_t(sysconf(_SC_PAGESIZE));
        std::fclose(f);
    }
    return u;
}
