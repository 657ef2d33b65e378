#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop_shell.h"

// How the running desktop's shell is replaced: the outcome, and for Restarted the command line
// (a desktop entry's Exec form) to start.
struct ShellRestartPlan {
    ShellRestart outcome = ShellRestart::NoShellFound;
    std::string commandLine;
};

// From the executable names of the user's processes and the session's type (XDG_SESSION_TYPE and
// WAYLAND_DISPLAY as the environment gives them) the way to restart the desktop's shell. The
// shells of the desktops come first, in a fixed order; a window manager alone (openbox) is
// restarted only when no shell runs. Where the shell is the Wayland compositor itself (gnome-shell,
// cinnamon), replacing it would end the session: WouldEndSession.
ShellRestartPlan planShellRestart(const std::vector<std::string>& processNames, std::string_view sessionType,
                                  std::string_view waylandDisplay);
