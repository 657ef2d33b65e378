#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/linux/desktop_shell.h"
#include "platform/linux/linux_services.h"
#include "support/fixture_tree.h"
#include "support/scoped_env.h"
#include "support/wait_for.h"

namespace {

using Names = std::vector<std::string>;

// Each row gives the running processes and the two session hints. One hint is enough to count as
// Wayland: gnome-shell with wayland-0 and an empty session type gives WouldEndSession, while the
// same process with both hints empty gives "gnome-shell --replace".
TEST(ShellRestartPlan, TheRunningDesktopsOwnReplaceCommand) {
    const struct Case {
        const char* what;
        Names processes;
        const char* sessionType;
        const char* waylandDisplay;
        ShellRestart outcome;
        // Empty for every outcome other than Restarted, so the table also checks that a refusal
        // carries no command.
        const char* commandLine;
    } cases[] = {
        // clang-format off
        {"nothing runs", {}, "x11", "", ShellRestart::NoShellFound, ""},
        {"no desktop", {"bash", "Xvfb", "sleep"}, "x11", "", ShellRestart::NoShellFound, ""},
        {"names are whole names", {"gnome-shell-calendar-server", "xfce4-panel-helper"}, "x11", "",
            ShellRestart::NoShellFound, ""},
        {"KDE", {"kwin_x11", "plasmashell", "ksmserver"}, "x11", "",
            ShellRestart::Restarted, "plasmashell --replace"},
        {"KDE on Wayland: the shell is a client", {"kwin_wayland", "plasmashell"}, "wayland", "wayland-0",
            ShellRestart::Restarted, "plasmashell --replace"},
        {"GNOME on X11", {"gnome-session-binary", "gnome-shell"}, "x11", "",
            ShellRestart::Restarted, "gnome-shell --replace"},
        {"GNOME on Wayland", {"gnome-shell"}, "wayland", "wayland-0", ShellRestart::WouldEndSession, ""},
        {"GNOME, Wayland told only by the session type", {"gnome-shell"}, "wayland", "",
            ShellRestart::WouldEndSession, ""},
        {"GNOME, Wayland told only by its display", {"gnome-shell"}, "", "wayland-0",
            ShellRestart::WouldEndSession, ""},
        {"GNOME, Wayland told only by Xwayland", {"gnome-shell", "Xwayland"}, "", "",
            ShellRestart::WouldEndSession, ""},
        {"GNOME, nothing tells Wayland", {"gnome-shell"}, "", "",
            ShellRestart::Restarted, "gnome-shell --replace"},
        {"Cinnamon", {"cinnamon", "cinnamon-session"}, "x11", "",
            ShellRestart::Restarted, "cinnamon --replace"},
        {"Cinnamon on Wayland", {"cinnamon"}, "wayland", "wayland-1", ShellRestart::WouldEndSession, ""},
        {"MATE", {"marco", "mate-panel"}, "x11", "", ShellRestart::Restarted, "mate-panel --replace"},
        {"Xfce", {"xfwm4", "xfce4-panel", "xfdesktop"}, "x11", "", ShellRestart::Restarted, "xfce4-panel -r"},
        {"Xfce on Wayland", {"labwc", "xfce4-panel"}, "wayland", "wayland-0",
            ShellRestart::Restarted, "xfce4-panel -r"},
        {"LXDE: its panel, not its window manager", {"openbox", "lxpanel", "pcmanfm"}, "x11", "",
            ShellRestart::Restarted, "lxpanelctl restart"},
        {"the window manager listed before the panel", {"openbox", "xfce4-panel"}, "x11", "",
            ShellRestart::Restarted, "xfce4-panel -r"},
        {"the window manager is all there is", {"Xvfb", "openbox", "bash"}, "x11", "",
            ShellRestart::Restarted, "openbox --restart"},
        {"the window manager alone, session type unknown", {"openbox"}, "", "",
            ShellRestart::Restarted, "openbox --restart"},
        // clang-format on
    };
    for (const Case& c : cases) {
        const ShellRestartPlan plan = planShellRestart(c.processes, c.sessionType, c.waylandDisplay);
        // The rows share these two checks, so the label is what tells a failing row from the
        // others. EXPECT lets the remaining rows run.
        EXPECT_EQ(plan.outcome, c.outcome) << c.what;
        EXPECT_EQ(plan.commandLine, c.commandLine) << c.what;
    }
}

// A desktop made of files: a /proc tree listing the shell's processes, and a folder of stand-ins
// for the desktop's programs, the only folder PATH names while the test runs. A stand-in writes
// its arguments to NAME.args, then waits for the test to let it end, and ends by writing NAME.done.
class FakeDesktop {
public:
    // The session is X11 unless a test says otherwise; a Wayland test sets its own
    // XDG_SESSION_TYPE after building the desk.
    FakeDesktop()
        : path_("PATH", tree.path("bin").c_str()), session_("XDG_SESSION_TYPE", "x11"),
          wayland_("WAYLAND_DISPLAY", nullptr) {
        tree.mkdir("bin");
        tree.mkdir("proc");
    }

    // A running process of the account uid (the test's own when -1) started as argv0.
    void run(int pid, const std::string& argv0, int uid = -1) {
        const std::string dir = "proc/" + std::to_string(pid) + "/";
        // Linux keeps at most 15 characters of a process name in stat, so the fixture cuts it the
        // same way: gnome-shell-calendar-server would become gnome-shell-cal. The full name is
        // still in cmdline.
        const std::string comm = std::filesystem::path(argv0).filename().string().substr(0, 15);
        // Follows the layout of Linux's stat file: pid, name in parentheses, state S for sleeping,
        // parent 1, then the remaining numbers.
        tree.write(dir + "stat", std::to_string(pid) + " (" + comm +
                                     ") S 1 1 1 0 -1 4194304 0 0 0 0 1 1 0 0 20 0 1 0 500 1000 10 "
                                     "18446744073709551615 1 1 0 0 0 0 0 0 0 0 0 0 17 0 0 0 0 0 0\n");
        // Arguments in cmdline end with a NUL. It is added as a one-character string because
        // appending the literal "\0" would add nothing.
        tree.write(dir + "cmdline", argv0 + std::string(1, '\0'));
        // The owner of the process folder stands for the account that runs the process. Just the
        // folder changes hands, not the files in it, and giving it to another account needs root.
        if (uid >= 0 && ::chown(tree.path(dir).c_str(), uid_t(uid), gid_t(uid)) != 0)
            ADD_FAILURE() << "cannot give " << dir << " to " << uid;
    }
    // A stand-in for the program name (it finds its files by its own path).
    void install(const std::string& name) {
        tree.write("bin/" + name,
                   "#!/bin/sh\n"
                   "PATH=/usr/bin:/bin\n"
                   "printf '%s\\n' \"$*\" > \"$0.args.tmp\" && mv \"$0.args.tmp\" \"$0.args\"\n"
                   "for i in $(seq 400); do [ -e \"$0.release\" ] && break; sleep 0.05; done\n"
                   "touch \"$0.done\"\n");
        std::filesystem::permissions(tree.path("bin/" + name), std::filesystem::perms::owner_all);
    }
    bool has(const std::string& file) const { return std::filesystem::exists(tree.path("bin/" + file)); }
    // Returns the whole file with its final newline, so a single argument -r reads as "-r\n". A
    // missing file gives an empty string.
    std::string argsOf(const std::string& name) const {
        std::ifstream in(tree.path("bin/" + name + ".args"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void release(const std::string& name) const { tree.write("bin/" + name + ".release", ""); }

    // Declared before the ScopedEnv members because path_ is built from tree.path("bin"), and
    // members are initialised in the order of declaration.
    FixtureTree tree;

private:
    ScopedEnv path_, session_, wayland_;
};

TEST(DesktopShellService, StartsTheShellsReplaceCommandAndDoesNotWaitForIt) {
    FakeDesktop desk;
    desk.run(300, "/usr/bin/xfwm4");
    desk.run(301, "/usr/bin/xfce4-panel");
    desk.install("xfce4-panel");
    // The service reads this folder in place of the real /proc, so the desktop of the machine
    // running the test has no say.
    auto shell = makeLinuxDesktopShell(desk.tree.path("proc"));
    ASSERT_EQ(shell->RestartShell(), ShellRestart::Restarted);
    // RestartShell does not wait for the program, so the arguments may appear some time after it
    // returns.
    ASSERT_TRUE(waitFor([&] { return desk.has("xfce4-panel.args"); }));
    EXPECT_EQ(desk.argsOf("xfce4-panel"), "-r\n");
    // The call came back while the new shell still runs.
    EXPECT_FALSE(desk.has("xfce4-panel.done"));
    // Has to follow the check for NAME.done above. The wait after it lets the script finish before
    // desk goes out of scope.
    desk.release("xfce4-panel");
    EXPECT_TRUE(waitFor([&] { return desk.has("xfce4-panel.done"); }));
}

// Each case has its own block, so one desk and its environment are gone before the next is built.
TEST(DesktopShellService, SaysWhyItDidNothing) {
    {
        FakeDesktop desk;
        desk.run(300, "/usr/bin/bash");
        EXPECT_EQ(makeLinuxDesktopShell(desk.tree.path("proc"))->RestartShell(), ShellRestart::NoShellFound);
    }
    {
        FakeDesktop desk;
        // Declared after desk, so it replaces the x11 set by desk's constructor and is undone
        // before desk's own settings are.
        ScopedEnv wayland("XDG_SESSION_TYPE", "wayland");
        desk.run(300, "/usr/bin/gnome-shell");
        // Installed so that a start would be possible and would leave gnome-shell.args; the
        // refusal then comes from the session type.
        desk.install("gnome-shell");
        EXPECT_EQ(makeLinuxDesktopShell(desk.tree.path("proc"))->RestartShell(),
                  ShellRestart::WouldEndSession);
        EXPECT_FALSE(desk.has("gnome-shell.args"));
    }
    {
        // The panel runs, but its command is nowhere to be found.
        FakeDesktop desk;
        // With no install call, the bin folder that PATH names is empty: a command is chosen, but
        // there is no program to start.
        desk.run(300, "/usr/bin/mate-panel");
        EXPECT_EQ(makeLinuxDesktopShell(desk.tree.path("proc"))->RestartShell(), ShellRestart::StartFailed);
    }
}

TEST(DesktopShellService, OnlyTheUsersOwnShell) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give fixture processes to another account";
    // A login screen's GNOME Shell runs under its own account; this user has only a window manager.
    FakeDesktop desk;
    // The uid just has to differ from the test's own. If this process counted, gnome-shell would
    // be restarted in place of openbox.
    desk.run(300, "/usr/bin/gnome-shell", 12345);
    desk.run(301, "/usr/bin/openbox");
    desk.install("gnome-shell");
    desk.install("openbox");
    ASSERT_EQ(makeLinuxDesktopShell(desk.tree.path("proc"))->RestartShell(), ShellRestart::Restarted);
    ASSERT_TRUE(waitFor([&] { return desk.has("openbox.args"); }));
    EXPECT_EQ(desk.argsOf("openbox"), "--restart\n");
    // gnome-shell is installed too, so its missing arguments file is not explained by a missing
    // program.
    EXPECT_FALSE(desk.has("gnome-shell.args"));
    desk.release("openbox");
    EXPECT_TRUE(waitFor([&] { return desk.has("openbox.done"); }));
}

} // namespace
