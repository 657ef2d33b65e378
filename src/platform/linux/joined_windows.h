#pragma once
#include <memory>
#include <vector>

#include "platform/desktop_windows.h"

// Whether a window of a compositor's list is the X program's window x, as the compositor lists
// the windows of its X programs too: the same process with the same title (KWin may add " <2>"
// and the like to tell windows of the same title apart), or the same process, place and size.
// Where the compositor tells no process (an X program that names none), the same title, place
// and size; never when the X display cannot tell the window's process.
bool sameJoinedWindow(const WindowInfo& listed, const WindowInfo& x);

// The same for a wlroots compositor's list, which tells no place or size: the X window its
// compositor says it is (sway does); never one it says is a Wayland program's own; else the same
// title and the same process, or, where either side cannot tell the process, the same title and
// the X window's class as the app id (which wlroots compositors give an X program's window).
bool sameWlrWindow(const WindowInfo& listed, const WindowInfo& x);

using SameWindowRule = bool (*)(const WindowInfo& listed, const WindowInfo& x);

// The windows of a Wayland compositor's list joined with those of its X display (XWayland): the X
// programs' windows as the X display tells them (their roles, names, sizes and icons, and hiding
// that takes them off the screen), and the compositor's own programs' windows from its list, each
// window once. Actions go to the service the window was listed by; a number neither lists, to the
// X display's.
// same tells a compositor's twin of an X window.
std::unique_ptr<DesktopWindows> joinWindows(std::unique_ptr<DesktopWindows> compositor,
                                            std::unique_ptr<DesktopWindows> x,
                                            SameWindowRule same = sameJoinedWindow);
