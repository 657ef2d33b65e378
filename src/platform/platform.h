#pragma once
#include <memory>

#include "platform/clock.h"
#include "platform/cpu.h"
#include "platform/desktop_shell.h"
#include "platform/desktop_windows.h"
#include "platform/file_version.h"
#include "platform/heap.h"
#include "platform/http.h"
#include "platform/keyboard.h"
#include "platform/large_files.h"
#include "platform/memory.h"
#include "platform/mutexes.h"
#include "platform/network_table.h"
#include "platform/perf_counters.h"
#include "platform/processes.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/shell_host.h"
#include "platform/startup_shortcuts.h"
#include "platform/version.h"

// The operating-system services the program uses. main() installs the Linux set; tests install
// a simulated machine. Nothing outside src/platform talks to the OS directly.
struct Platform {
    virtual ~Platform() = default;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Mutexes> mutexes;
    std::unique_ptr<Memory> memory;
    std::unique_ptr<Processes> processes;
    std::unique_ptr<Registry> registry;
    std::unique_ptr<Version> version;
    std::unique_ptr<PerfCounters> perfCounters;
    std::unique_ptr<NetworkTable> networkTable;
    std::unique_ptr<DesktopWindows> desktopWindows;
    std::unique_ptr<Keyboard> keyboard;
    std::unique_ptr<DesktopShell> desktopShell;
    std::unique_ptr<Heap> heap;
    std::unique_ptr<Shell> shell;
    std::unique_ptr<Cpu> cpu;
    std::unique_ptr<LargeFiles> largeFiles;
    std::unique_ptr<Http> http;
    std::unique_ptr<StartupShortcuts> startupShortcuts;
    std::unique_ptr<FileVersionInfo> fileVersion;
};

Platform& platform();
// Makes p the active set (not owned); returns the previous one.
Platform* setPlatform(Platform* p);

// The real services of this machine.
std::unique_ptr<Platform> makeLinuxPlatform();
// This machine's shell service: the desktop's default programs and its kind of tray, reached
// through what the window lends (host). Without a host nothing opens and the tray is an X11 one.
std::unique_ptr<Shell> makeLinuxShell(std::unique_ptr<ShellHost> host = nullptr);
