#pragma once
#include <memory>
#include <string>

#include "platform/shell_host.h"

// Qt's ways of reaching the desktop, lent to the shell service (only with a QGuiApplication): its
// default programs, and its tray host asked on the D-Bus bus at busAddress (the session bus when
// empty).
std::unique_ptr<ShellHost> makeQtShellHost(const std::string& busAddress = "");
