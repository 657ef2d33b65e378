#pragma once
#include <memory>
#include <string>

#include "platform/keyboard.h"

// The desktop portal's global shortcuts (org.freedesktop.portal.GlobalShortcuts) on the D-Bus bus
// at busAddress (the session bus when empty): the program's combinations are bound when it names
// them and bound afresh when they change; a combination's keys are held from the portal's
// activation to its release, and a press released before the next look is still seen once. The
// portal is first asked about at the first question, never when the keyboard is made (so the
// terminal modes never wait for it); without a portal that offers the interface there is no
// keyboard (available() false). Its answers and signals arrive through Qt's event loop.
std::unique_ptr<Keyboard> makePortalKeyboard(const std::string& busAddress = "");
