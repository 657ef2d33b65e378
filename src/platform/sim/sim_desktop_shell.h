#pragma once
#include <functional>

#include "platform/desktop_shell.h"

// The desktop shell of the simulated machine: counts the restarts asked for and answers with the
// outcome a test sets. onRestart runs at each request, so a test can look at the program's state
// at that moment (its tray icon hidden, say).
class SimDesktopShell : public DesktopShell {
public:
    ShellRestart RestartShell() override {
        ++restarts;
        if (onRestart)
            onRestart();
        return outcome;
    }

    ShellRestart outcome = ShellRestart::Restarted;
    int restarts = 0;
    std::function<void()> onRestart;
};
