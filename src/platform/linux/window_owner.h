#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The systemd unit a process runs in, from the text of its /proc/PID/cgroup: the last part of its
// group's path in systemd's own hierarchy, else in the unified one ("app-gnome-org.gnome.Foo-
// 4711.scope"); empty when there is none.
std::string unitOfCgroup(std::string_view text);

// Whether a unit is one the desktop started for the application appId: "app-[LAUNCHER-]ID-
// RANDOM.scope" or "app-[LAUNCHER-]ID[@RANDOM].service", with the id's dashes written \x2d as
// systemd writes them.
bool unitStartsApp(std::string_view unit, std::string_view appId);

struct WindowOwnerRoots {
    std::string proc = "/proc";
    // Folders holding applications/*.desktop; the XDG data folders when empty.
    std::vector<std::string> dataDirs;
    // Where an Exec program without a slash is looked for; $PATH when empty.
    std::string path;
};

// The process of a window that names only its application (a Wayland app id): the main process
// of the application's systemd scope, else the one running process whose executable is the
// program of the application's desktop entry. 0 when none, or when more than one process could
// be it (two instances of the application), so a window is never named after the wrong process.
int32_t windowOwner(const std::string& appId, const WindowOwnerRoots& roots);
