#include "platform/linux/desktop_shell.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <unistd.h>

#include "platform/linux/linux_services.h"

namespace {

struct ShellKind {
    const char* process;     // the shell's executable name
    const char* commandLine; // its own way of replacing itself in place
    bool isCompositor;       // on Wayland it is the session's display server
    bool windowManager;      // a window manager, the shell only where no desktop shell runs
};

// In this order: the first one running is the desktop's shell.
const ShellKind shells[] = {
    {"plasmashell", "plasmashell --replace", false, false},
    {"gnome-shell", "gnome-shell --replace", true, false},
    {"cinnamon", "cinnamon --replace", true, false},
    {"mate-panel", "mate-panel --replace", false, false},
    {"xfce4-panel", "xfce4-panel -r", false, false},
    {"lxpanel", "lxpanelctl restart", false, false},
    {"openbox", "openbox --restart", false, true},
};

} // namespace

ShellRestartPlan planShellRestart(const std::vector<std::string>& processNames, std::string_view sessionType,
                                  std::string_view waylandDisplay) {
    auto running = [&](const char* name) {
        return std::find(processNames.begin(), processNames.end(), name) != processNames.end();
    };
    // Xwayland runs only inside a Wayland session: it tells one even where the program was
    // started without the session's variables.
    const bool wayland = sessionType == "wayland" || !waylandDisplay.empty() || running("Xwayland");
    for (bool windowManagers : {false, true})
        for (const ShellKind& s : shells) {
            if (s.windowManager != windowManagers || !running(s.process))
                continue;
            if (wayland && s.isCompositor)
                return {ShellRestart::WouldEndSession, {}};
            return {ShellRestart::Restarted, s.commandLine};
        }
    return {ShellRestart::NoShellFound, {}};
}

namespace {

class LinuxDesktopShell : public DesktopShell {
public:
    explicit LinuxDesktopShell(const std::string& procRoot) : processes_(makeLinuxProcesses(procRoot)) {}

    ShellRestart RestartShell() override {
        // Only the user's own shell: another account's (a login screen's, another user's
        // session) is not this desktop, and a shell started for it under this account would be
        // a stranger in that session.
        std::vector<ProcessEntry> entries;
        processes_->Snapshot(entries);
        const int64_t self = int64_t(geteuid());
        std::vector<std::string> names;
        for (const ProcessEntry& e : entries)
            if (e.uid == self)
                names.push_back(e.exeFile);
        auto env = [](const char* name) {
            const char* v = std::getenv(name);
            return std::string_view(v ? v : "");
        };
        ShellRestartPlan plan = planShellRestart(names, env("XDG_SESSION_TYPE"), env("WAYLAND_DISPLAY"));
        if (plan.outcome != ShellRestart::Restarted)
            return plan.outcome;
        return processes_->StartCommandLine(plan.commandLine) ? ShellRestart::Restarted
                                                              : ShellRestart::StartFailed;
    }

private:
    std::unique_ptr<Processes> processes_;
};

} // namespace

std::unique_ptr<DesktopShell> makeLinuxDesktopShell(const std::string& procRoot) {
    return std::make_unique<LinuxDesktopShell>(procRoot);
}
