#include "cycle/cycle_choices.h"

#include "settings/settings.h"

CycleChoices cycleChoices(const Settings& s, bool ramLimitEditing, bool pageLimitEditing) {
    CycleChoices c;
    c.connectionSpeed = s.text("con_speed");
    c.connectionUnit = s.listIndex("con_speed_unit");
    c.showTray = s.flag("show_tray");
    c.drawTrayStats = s.flag("draw_tray_stats");
    c.logScales = {s.flag("log_scale_cpu"), s.flag("log_scale_mem"), s.flag("log_scale_net"),
                   s.flag("log_scale_disk")};
    c.diskMaxima = {s.text("max_r"), s.text("max_w"), s.text("max_rw")};
    c.raiseHighApp = s.flag("c_high_app");
    c.prioritizeSystem = s.flag("c_pri_system");
    c.crashRecovery = s.flag("crash_recovery");
    c.lowerLowApp = s.flag("c_low_app");
    c.highApp = s.listText("high_app");
    c.lowApp = s.listText("low_app");
    c.cpuLimit = s.text("cpu_limit");
    c.freeRamAutomatically = s.flag("free_ram_auto");
    c.ramLimit = s.text("ram_limit");
    c.ramLimitEditing = ramLimitEditing;
    c.alertPageFile = s.flag("alert_page");
    c.pageLimit = s.text("page_limit");
    c.pageLimitEditing = pageLimitEditing;
    c.blockPopups = s.flag("block_pops");
    c.allowPopups = s.flag("allow_pops");
    c.detectThreats = s.flag("det_sec");
    return c;
}
