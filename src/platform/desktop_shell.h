#pragma once

// What asking for a new desktop shell came to.
enum class ShellRestart {
    Restarted,       // the shell's own replace command was started
    NoShellFound,    // no shell of a known desktop runs for this user: nothing was done
    WouldEndSession, // the shell is the session itself here (GNOME on Wayland): nothing was done
    StartFailed,     // the replace command could not be started
};

// The desktop's shell: the panel and desktop the user works in, which crash recovery brings back
// when it has hung.
class DesktopShell {
public:
    virtual ~DesktopShell() = default;
    // Replaces the running desktop's shell with a fresh one by the desktop's own means, leaving
    // the session and its windows in place. Starts the command and returns at once; never waits
    // for the new shell, never throws.
    virtual ShellRestart RestartShell() = 0;
};
