/*
 * Builds the Linux Platform by filling its service slots from factories and hands ownership to the
 * caller. Factories called without arguments use their default roots, such as /proc, /sys and
 * /etc, so this is the real machine's wiring; only the registry's hive path and the startup roots
 * are passed in.
 */
#include "platform/linux/file_version_info.h"
#include "platform/linux/linux_services.h"
#include "platform/linux/registry.h"
#include "platform/linux/startup_shortcuts.h"
#include "platform/linux/window_session.h"

std::unique_ptr<Platform> makeLinuxPlatform() {
    auto p = std::make_unique<Platform>();
    p->clock = makeLinuxClock();
    p->mutexes = makeLinuxMutexes();
    p->memory = makeLinuxMemory();
    p->processes = makeLinuxProcesses();
    p->registry = makeLinuxRegistry(defaultHivePath());
    p->version = makeLinuxVersion();
    p->perfCounters = makeLinuxPerfCounters();
    p->networkTable = makeLinuxNetworkTable();
    p->desktopWindows = makeSessionDesktopWindows();
    p->keyboard = makeSessionKeyboard();
    p->desktopShell = makeLinuxDesktopShell();
    p->heap = makeLinuxHeap();
    p->shell = makeLinuxShell();
    p->cpu = makeLinuxCpu();
    p->largeFiles = makeLinuxLargeFiles();
    p->http = makeLinuxHttp();
    p->startupShortcuts = makeStartupShortcuts(processStartupRoots());
    p->fileVersion = makeLinuxFileVersionInfo();
    return p;
}
