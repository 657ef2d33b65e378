#pragma once
#include <memory>
#include <string>

#include "platform/platform.h"

// Factories of the real services; readers take their root folder so tests can use fixtures.
std::unique_ptr<Clock> makeLinuxClock();
std::unique_ptr<Mutexes> makeLinuxMutexes();
std::unique_ptr<Memory> makeLinuxMemory(const std::string& procRoot = "/proc");
std::unique_ptr<Processes> makeLinuxProcesses(const std::string& procRoot = "/proc");
