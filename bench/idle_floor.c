/* The least a monitor of this machine can cost: every 500 ms one pread each of /proc/stat,
 * meminfo, diskstats and net/dev, and one pread of each process's schedstat from descriptors
 * kept open; /proc is listed again only when the last pid of /proc/loadavg moves. Nothing is
 * parsed or shown. bench/idle_cost.sh runs it beside the program as the floor of its cost.
 * Build: cc -O2 -o idle_floor bench/idle_floor.c */
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static char buf[1 << 16];

static int openProc(const char* path) {
    return open(path, O_RDONLY | O_CLOEXEC);
}

static void readOnce(int fd) {
    if (fd >= 0 && pread(fd, buf, sizeof buf, 0) < 0)
        buf[0] = 0;
}

static long lastPid(int loadavg) {
    ssize_t n = pread(loadavg, buf, sizeof buf - 1, 0);
    if (n <= 0)
        return -1;
    buf[n] = 0;
    const char* sp = strrchr(buf, ' ');
    return sp ? atol(sp + 1) : -1;
}

struct Watched {
    int fd;
};

static struct Watched* watched = NULL;
static size_t count = 0, capacity = 0;

static void closeAll(void) {
    for (size_t i = 0; i < count; ++i)
        close(watched[i].fd);
    count = 0;
}

static void listProcesses(void) {
    closeAll();
    DIR* d = opendir("/proc");
    if (!d)
        return;
    char path[64];
    for (struct dirent* e; (e = readdir(d));) {
        if (e->d_name[0] < '1' || e->d_name[0] > '9')
            continue;
        snprintf(path, sizeof path, "/proc/%s/schedstat", e->d_name);
        int fd = openProc(path);
        if (fd < 0)
            continue;
        if (count == capacity) {
            capacity = capacity ? 2 * capacity : 256;
            watched = realloc(watched, capacity * sizeof *watched);
            if (!watched)
                exit(1);
        }
        watched[count++].fd = fd;
    }
    closedir(d);
}

int main(void) {
    int stat = openProc("/proc/stat"), meminfo = openProc("/proc/meminfo");
    int diskstats = openProc("/proc/diskstats"), netdev = openProc("/proc/net/dev");
    int loadavg = openProc("/proc/loadavg");
    if (loadavg < 0)
        return 1;
    long seen = -2;
    for (;;) {
        readOnce(stat);
        readOnce(meminfo);
        readOnce(diskstats);
        readOnce(netdev);
        long pid = lastPid(loadavg);
        if (pid != seen) {
            seen = pid;
            listProcesses();
        }
        for (size_t i = 0; i < count; ++i)
            readOnce(watched[i].fd);
        struct timespec half = {0, 500000000L};
        nanosleep(&half, NULL);
    }
}
