#pragma once
#include <cstdint>
#include <string>

// The one way the program acts on processes, windows and autostart entries. cmd is trimmed and
// compared without regard to case: "start" (arg: a command line), "stop", "priority" (arg
// "realtime", "high", "normal" or "low", exactly), "inc", "dec" (objectId: a process id),
// "close", "max", "norm", "min", "show", "hide" (a window), "disable", "enable", "remove" (an
// autostart entry's id), "add" (arg: a command line for the machine's Run key, under the name
// "qxadd_" + the program's file name and its arguments). A process or
// window that is gone, or a change that is not allowed, does nothing. Raises
// "PAction(), P_SYS_ROOT = NULL" before the first probe update and
// "PAction(), cmd = <word>, object not found" for an unknown autostart id.
void PAction(const std::string& cmd, int32_t objectId, const std::string& arg);
