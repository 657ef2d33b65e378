#include "run/run_context.h"

#include "probe/psys_probe.h"
#include "watch/watcher.h"

#include <stdexcept>

const char* const InstanceMutexName = "VelocitroneMutex_6c178ac212f";
const char* const ShowRequestMutexName = "VelocitroneMutex_89ef7a3893a";
const char* const RestoreModeMutexName = "VelocitroneMutex_12617f7c91b";

RunContext& run() {
    static RunContext context;
    return context;
}

RunContext::RunContext() = default;
RunContext::~RunContext() = default;
RunContext::RunContext(RunContext&&) noexcept = default;
RunContext& RunContext::operator=(RunContext&&) noexcept = default;

Watcher& RunContext::watcher() const {
    if (!watcher_)
        throw std::logic_error("no run has started");
    return *watcher_;
}

namespace {

std::string folder(std::string dir) {
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    return dir;
}

} // namespace

void startRun(const std::string& appDir) {
    startRun(appDir, appDir, appDir);
}

std::string settingsFileFor(const std::string& appDir) {
    return !appDir.empty() && folder(appDir) == run().AppDir ? run().SettingsPath
                                                             : folder(appDir) + "settings.dat";
}

void startRun(const std::string& stateDir, const std::string& configDir, const std::string& cacheDir) {
    RunContext& r = run();
    // The watcher of the run before goes first, with its probe.
    r.watcher_.reset();
    r = RunContext{};
    r.AppDir = folder(stateDir);
    r.ConfigDir = folder(configDir);
    r.CacheDir = folder(cacheDir);
    r.SettingsPath = r.ConfigDir + "settings.dat";
    // The desktop's shell, window manager, compositor, display server, session services and task
    // managers stand beside the Windows shell and Task Manager: the rules favour them when the
    // machine is busy and never lower or stop them.
    r.SystemTasks = ",explorer.exe,taskmgr.exe,"
                    "gnome-shell,plasmashell,kwin_x11,kwin_wayland,xfce4-panel,xfwm4,xfdesktop,xfce4-session,"
                    "lxpanel,lxqt-panel,openbox,mutter,marco,mate-panel,cinnamon,muffin,budgie-panel,"
                    "budgie-wm,enlightenment,fluxbox,icewm,i3,sway,awesome,picom,compton,xcompmgr,"
                    "xorg,xwayland,xvfb,xvnc,xephyr,systemd,systemd-logind,dbus-daemon,dbus-broker,"
                    "gnome-session-binary,ksmserver,lightdm,gdm,gdm3,sddm,lxdm,xdm,"
                    "gnome-system-monitor,plasma-systemmonitor,ksysguard,xfce4-taskmanager,lxtask,";
    r.watcher_ = std::make_unique<Watcher>();
}

void endRun() {
    run().watcher_.reset();
}
