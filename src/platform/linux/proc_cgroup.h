#pragma once
#include <string_view>

#include "platform/processes.h"

// Where systemd keeps a process, from the text of its /proc/PID/cgroup: the path of its group
// in systemd's own hierarchy ("1:name=systemd:/system.slice/..." on cgroup v1) or else in the
// unified one ("0::/system.slice/ssh.service" on cgroup v2). A path whose first part is no
// systemd unit (".slice" or ".scope") says nothing of systemd, as on machines without it or
// inside a container with its own cgroup namespace: Unknown, as for empty text.
ServicePlace servicePlaceOfCgroup(std::string_view text);
