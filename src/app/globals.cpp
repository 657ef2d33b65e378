#include "app/globals.h"

#include "probe/pautostart.h"
#include "probe/psys_probe.h"

std::string StartArg;
std::string AppDir;
std::string SettingsPath;

const char* const InstanceMutexName = "VelocitroneMutex_6c178ac212f";
const char* const ShowRequestMutexName = "VelocitroneMutex_89ef7a3893a";
const char* const RestoreModeMutexName = "VelocitroneMutex_12617f7c91b";

std::string SystemTasks;
std::string SettingsText;
std::string DefaultSettingsText;
std::vector<std::string> SpywareStopList;
std::vector<std::string> NewTaskNames;
std::vector<int32_t> NewTaskIds;
std::map<int32_t, bool> KnownProcesses;
std::vector<unsigned long> HiddenWindows;
std::string HiddenForApp;

float SmoothedLoads[7] = {};
bool AutoRecoveryActive = false;

void buildGlobalState(const std::string& appDir, const std::string& firstArg) {
    StartArg = firstArg;
    AppDir = appDir;
    if (!AppDir.empty() && AppDir.back() != '/')
        AppDir += '/';
    SettingsPath = AppDir + "settings.dat";
    // The desktop's shell, window manager, compositor, display server, session services and task
    // managers stand beside the Windows shell and Task Manager: the rules favour them when the
    // machine is busy and never lower or stop them.
    SystemTasks = ",explorer.exe,taskmgr.exe,"
                  "gnome-shell,plasmashell,kwin_x11,kwin_wayland,xfce4-panel,xfwm4,xfdesktop,xfce4-session,"
                  "lxpanel,lxqt-panel,openbox,mutter,marco,mate-panel,cinnamon,muffin,budgie-panel,"
                  "budgie-wm,enlightenment,fluxbox,icewm,i3,sway,awesome,picom,compton,xcompmgr,"
                  "xorg,xwayland,xvfb,xvnc,xephyr,systemd,systemd-logind,dbus-daemon,dbus-broker,"
                  "gnome-session-binary,ksmserver,lightdm,gdm,gdm3,sddm,lxdm,xdm,"
                  "gnome-system-monitor,plasma-systemmonitor,ksysguard,xfce4-taskmanager,lxtask,";
    ProgramFolder = AppDir;
    P_SYS_ROOT = nullptr;
    sysProbe = std::make_unique<PSysProbe>();
    SettingsText.clear();
    DefaultSettingsText.clear();
    SpywareStopList.clear();
    NewTaskNames.clear();
    NewTaskIds.clear();
    KnownProcesses.clear();
    HiddenWindows.clear();
    HiddenForApp.clear();
    for (float& f : SmoothedLoads)
        f = 0;
    AutoRecoveryActive = false;
}
