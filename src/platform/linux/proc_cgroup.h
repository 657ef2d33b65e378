#pragma once
#include <optional>
#include <string_view>

#include "platform/processes.h"

// Where systemd keeps a process, from the text of its /proc/PID/cgroup: the path of its group
// in systemd's own hierarchy ("1:name=systemd:/system.slice/..." on cgroup v1) or else in the
// unified one ("0::/system.slice/ssh.service" on cgroup v2). A path whose first part is no
// systemd unit (".slice" or ".scope") says nothing of systemd, as on machines without it or
// inside a container with its own cgroup namespace: Unknown, as for empty text.
ServicePlace servicePlaceOfCgroup(std::string_view text);

// The path of that group itself (a view into text): the name=systemd line's, else the unified
// line's; none when the text has neither.
std::optional<std::string_view> systemdCgroupPath(std::string_view text);
