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

// The windows of a Wayland compositor's list joined with those of its X display (XWayland): the X
// programs' windows as the X display tells them (their roles, names, sizes and icons, and hiding
// that takes them off the screen), and the compositor's own programs' windows from its list, each
// window once. Actions go to the service the window was listed by; a number neither lists, to the
// X display's.
std::unique_ptr<DesktopWindows> joinWindows(std::unique_ptr<DesktopWindows> compositor,
                                            std::unique_ptr<DesktopWindows> x);
