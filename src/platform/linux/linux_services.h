#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/platform.h"

// Factories of the real services; readers take their root folder so tests can use fixtures.
std::unique_ptr<Clock> makeLinuxClock();
std::unique_ptr<Mutexes> makeLinuxMutexes();
std::unique_ptr<Memory> makeLinuxMemory(const std::string& procRoot = "/proc");
std::unique_ptr<Processes> makeLinuxProcesses(const std::string& procRoot = "/proc");
// The hive file at hivePath plus the keys bound to the system (os-release under etcRoot or else
// usrLibRoot, the kernel release under procRoot; the Run keys in the autostart folders the XDG
// variables name, the system's under etcRoot when they name none; the TCP/IP settings under
// procRoot/sys, kept in etcRoot/sysctl.d; the Firefox profiles of $HOME).
std::unique_ptr<Registry> makeLinuxRegistry(const std::string& hivePath, const std::string& etcRoot = "/etc",
                                            const std::string& procRoot = "/proc",
                                            const std::string& usrLibRoot = "/usr/lib");
std::unique_ptr<Version> makeLinuxVersion();
// nanos gives the disk counters' time stamps (ns); CLOCK_BOOTTIME when empty.
std::unique_ptr<PerfCounters> makeLinuxPerfCounters(const std::string& procRoot = "/proc",
                                                    const std::string& sysRoot = "/sys",
                                                    std::function<int64_t()> nanos = nullptr);
// An interface's type and speed are read again after kindCacheMs (and when it reappears).
std::unique_ptr<NetworkTable> makeLinuxNetworkTable(const std::string& procRoot = "/proc",
                                                    const std::string& sysRoot = "/sys",
                                                    int64_t kindCacheMs = 5000);
// The top-level windows of the X display named (DISPLAY when null); none while there is no display.
// xProgramsOnly: the display is a Wayland desktop's, where only X programs' windows are seen.
std::unique_ptr<DesktopWindows> makeLinuxDesktopWindows(const char* display = nullptr,
                                                        bool xProgramsOnly = false);
// The keyboard of the X display named (DISPLAY when null); nothing is held while there is no display.
std::unique_ptr<Keyboard> makeLinuxKeyboard(const char* display = nullptr);
// The user's desktop shell, found among the processes under procRoot.
std::unique_ptr<DesktopShell> makeLinuxDesktopShell(const std::string& procRoot = "/proc");
std::unique_ptr<Heap> makeLinuxHeap();
std::unique_ptr<LargeFiles> makeLinuxLargeFiles();
// libcurl's client.
std::unique_ptr<Http> makeLinuxHttp();
// The processors: CPUID and the time-stamp counter on x86, else what procRoot/cpuinfo and
// sysRoot's cpufreq describe.
std::unique_ptr<Cpu> makeLinuxCpu(const std::string& procRoot = "/proc", const std::string& sysRoot = "/sys");
