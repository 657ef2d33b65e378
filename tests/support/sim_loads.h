#pragma once
#include <cstdint>

#include "platform/sim/sim_platform.h"

// Memory and page-file loads in whole percent on the simulated machine.
inline void setMemoryLoad(SimPlatform& sim, int percent) {
    sim.simMemory().status.totalPhys = 100000000;
    sim.simMemory().status.availPhys = uint64_t(100 - percent) * 1000000;
}
inline void setPageLoad(SimPlatform& sim, int percent) {
    sim.simMemory().status.totalPageFile = 200000000;
    sim.simMemory().status.availPageFile = uint64_t(100 - percent) * 2000000;
}
