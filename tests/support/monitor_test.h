/*
 * Gives each monitor test its own simulated machine and new samplers, with helpers to move the
 * clock and to read or set registry numbers under HKEY_LOCAL_MACHINE.
 */
#pragma once
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "monitors/disk_info.h"
#include "monitors/net_info.h"
#include "monitors/os_name.h"
#include "monitors/sys_info.h"
#include "platform/sim/sim_platform.h"

// The simulated machine with every sampler as at program start.
class MonitorTest : public ::testing::Test {
protected:
    // The OS name is kept outside the fixture, so a new fixture object alone would not clear it.
    void SetUp() override { resetOsName(); }
    void advance(uint64_t ms) { sim.simClock().advance(ms); }
    // Empty when the key cannot be opened.
    std::optional<uint32_t> hklmDword(const std::string& path, const std::string& value) {
        auto key = sim.simRegistry().OpenKey(HKEY_LOCAL_MACHINE, path, RegAccess::Read);
        return key ? key->ReadInteger(value) : std::nullopt;
    }
    void setHklmDword(const std::string& path, const std::string& value, uint32_t v) {
        sim.simRegistry()
            .tree.openKey(HKEY_LOCAL_MACHINE, path, RegAccess::Full, true)
            ->WriteInteger(value, v);
    }

    // Declared before the samplers so that the simulated platform is in place when they are built
    // and outlives them.
    ScopedSimPlatform plat;
    SimPlatform& sim = plat.sim;
    // Fresh for each test, as at program start.
    CpuSampler cpu;
    DiskSamplers disks;
    NetworkSampler network;
};

inline const char* const PerfOSKey = "SYSTEM\\CurrentControlSet\\Services\\PerfOS\\Performance";
inline const char* const PerfDiskKey = "SYSTEM\\CurrentControlSet\\Services\\PerfDisk\\Performance";
inline const char* const DisableValue = "Disable Performance Counters";
