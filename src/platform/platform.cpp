/*
 * Keeps one program-wide pointer to the installed services, which must be set before anything asks
 * for them.
 */
#include "platform/platform.h"

#include <stdexcept>

namespace {
Platform* active = nullptr;
}

Platform& platform() {
    if (!active)
        throw std::logic_error("platform(), no platform installed");
    return *active;
}

Platform* setPlatform(Platform* p) {
    Platform* old = active;
    active = p;
    return old;
}
