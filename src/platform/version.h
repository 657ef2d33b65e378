#pragma once
#include <cstdint>

constexpr uint32_t VER_PLATFORM_WIN32s = 0;
constexpr uint32_t VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr uint32_t VER_PLATFORM_WIN32_NT = 2;

// The fields of OSVERSIONINFO the program reads.
struct OsVersionInfo {
    uint32_t dwMajorVersion = 0;
    uint32_t dwMinorVersion = 0;
    uint32_t dwBuildNumber = 0;
    uint32_t dwPlatformId = 0;
};

// Which Windows the system presents itself as. Linux answers NT 5.1, the class whose
// performance counters its services synthesise.
class Version {
public:
    virtual ~Version() = default;
    // False when the version cannot be had.
    virtual bool GetVersionEx(OsVersionInfo& info) = 0;
};
