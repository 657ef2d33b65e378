#pragma once
#include <cstdint>
#include <string>

#include "platform/processes.h"

class PComputer;

// The one way the program acts on processes, windows and autostart entries. cmd is trimmed and
// compared without regard to case: "start" (arg: a command line), "stop", "priority" (arg
// "realtime", "high", "normal" or "low", exactly), "inc", "dec" (objectId: a process id),
// "close", "max", "norm", "min", "show", "hide" (a window), "disable", "enable", "remove" (an
// autostart entry's id), "add" (arg: a command line for the machine's Run key, under the name
// "qxadd_" + what follows the line's last "\\" or "/").
// Returns whether the command did its work: false, silently, for a process or window that is gone,
// a change that is not allowed, a priority word that is none of the four or an unknown command
// word (callers that act automatically ignore it). root is the probe's tree the autostart ids
// are taken from; raises "PAction(), P_SYS_ROOT = NULL" without one (before the first update), "PAction(),
// cmd = <word>, object not found" for an unknown autostart id, and "PAction(), cmd = <word>, unable to ..."
// when an autostart entry could not be changed; then disabled.txt still tells the entry's true state.
bool PAction(PComputer* root, const std::string& cmd, int32_t objectId, const std::string& arg);

// "stop" and "priority" (arg as above) on the very process a snapshot saw: a process that has
// gone, or whose id now belongs to another program, is left alone and the command returns false.
// Every automatic stop and priority change goes through here, so a decision taken on an earlier
// look can never hit a program that inherited the id. Other words return false.
bool PActionOnProcess(const std::string& cmd, const ProcessIdentity& who, const std::string& arg);
