#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/desktop_windows.h"

// The number a Wayland window is known by, from what stays the same in every run: its app id, its
// process (0 when unknown) and how many windows of the same program were numbered before it.
// Never 0 and never above 0x7FFFFFFF, so the terminal's --action takes it as it takes X ids.
uint32_t stableWindowHandle(const std::string& appId, int32_t pid, uint32_t rank);

// The windows of a wlroots compositor (sway, labwc, Wayfire, Hyprland) through its foreign-
// toplevel list, at the Wayland display named (WAYLAND_DISPLAY when null); null when there is no
// such display or it offers no such list. Hiding is minimising there.
std::unique_ptr<DesktopWindows> makeWlrDesktopWindows(const char* display = nullptr);

// The windows of KDE Plasma's compositor through its window management, at the Wayland display
// named (WAYLAND_DISPLAY when null); null when there is no such display or it offers this program
// no such list. It tells each window's process, place and size; hiding is minimising there.
std::unique_ptr<DesktopWindows> makePlasmaDesktopWindows(const char* display = nullptr);
