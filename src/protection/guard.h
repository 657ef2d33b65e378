#pragma once
#include <cstdint>
#include <string>

class PSysProbe;

// Whether the automatic passes (the spyware stop list, the threat watcher) must leave a process
// alone whatever its record says: one of the desktop's own tasks, or a process the session or the
// system stands on (PID 1, the program's ancestors, as administrator the system's accounts and
// services), as crash recovery and the rules leave them alone. One wrong record must never be
// able to end the user's session.
bool leftAloneByProtection(const PSysProbe& probe, int32_t id, const std::string& path);
