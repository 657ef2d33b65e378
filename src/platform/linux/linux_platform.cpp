#include "platform/linux/linux_services.h"

std::unique_ptr<Platform> makeLinuxPlatform() {
    auto p = std::make_unique<Platform>();
    p->clock = makeLinuxClock();
    p->mutexes = makeLinuxMutexes();
    p->memory = makeLinuxMemory();
    p->processes = makeLinuxProcesses();
    return p;
}
