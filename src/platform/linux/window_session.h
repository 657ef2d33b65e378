#pragma once
#include <memory>
#include <string>

#include "platform/desktop_windows.h"
#include "platform/keyboard.h"

enum class WindowSession { X11, Wayland };

// Which desktop the program's windows services talk to, from the session's variables: Wayland
// when a Wayland display is named and the session is not an X session (XDG_SESSION_TYPE "x11":
// a compositor nested in an X desktop leaves its programs in that X session); X11 otherwise. Null
// stands for an unset variable.
WindowSession windowSessionOf(const char* waylandDisplay, const char* sessionType);

// Whether XDG_CURRENT_DESKTOP (a colon-separated list; null when unset) names KDE Plasma.
bool plasmaDesktop(const char* currentDesktop);

// The window list of the Wayland compositor at WAYLAND_DISPLAY: KDE Plasma's, else a wlroots
// one, joined with its X programs' windows where XWayland runs; null where it offers none.
std::unique_ptr<DesktopWindows> makeCompositorWindows();

// The desktop-windows service of this session: on Wayland a compositor's window list where it
// offers one (KDE Plasma's before a wlroots one), else the X display (under Wayland: only the X programs'
// windows; on KDE Plasma because this copy is not the installed program its launcher allows).
std::unique_ptr<DesktopWindows> makeSessionDesktopWindows();

// The keyboard of this session: on Wayland the desktop portal's global shortcuts (no keyboard at
// all where no portal offers them: an X program there sees keys only while it has the focus),
// else the X display's.
std::unique_ptr<Keyboard> makeSessionKeyboard();
