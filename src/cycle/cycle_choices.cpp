/*
 * Copies the settings into one plain CycleChoices value, so the steps of a cycle work from the
 * same picture even if a setting changes meanwhile. Typed numbers stay text here; UpdateCycle
 * parses them where it needs them and supplies its own default for unreadable input.
 */
#include "cycle/cycle_choices.h"

#include "settings/settings.h"

CycleChoices cycleChoices(const Settings& s, bool ramLimitEditing, bool pageLimitEditing) {
    CycleChoices c;
    c.connectionSpeed = s.text(setting::con_speed);
    c.connectionUnit = s.listIndex(setting::con_speed_unit);
    c.showTray = s.flag(setting::show_tray);
    c.drawTrayStats = s.flag(setting::draw_tray_stats);
    c.logScales = {s.flag(setting::log_scale_cpu), s.flag(setting::log_scale_mem),
                   s.flag(setting::log_scale_net), s.flag(setting::log_scale_disk)};
    // Read, write, total: UpdateCycle::showDiskMaxima picks these by index 0, 1 and 2.
    c.diskMaxima = {s.text(setting::max_r), s.text(setting::max_w), s.text(setting::max_rw)};
    c.raiseHighApp = s.flag(setting::c_high_app);
    c.prioritizeSystem = s.flag(setting::c_pri_system);
    c.crashRecovery = s.flag(setting::crash_recovery);
    c.lowerLowApp = s.flag(setting::c_low_app);
    c.highApp = s.listText(setting::high_app);
    c.lowApp = s.listText(setting::low_app);
    c.cpuLimit = s.text(setting::cpu_limit);
    c.freeRamAutomatically = s.flag(setting::free_ram_auto);
    c.ramLimit = s.text(setting::ram_limit);
    // While this is set, recovery holds off, so a 9 typed on the way to 90 does not count as the
    // limit.
    c.ramLimitEditing = ramLimitEditing;
    c.alertPageFile = s.flag(setting::alert_page);
    c.pageLimit = s.text(setting::page_limit);
    c.pageLimitEditing = pageLimitEditing;
    c.blockPopups = s.flag(setting::block_pops);
    c.allowPopups = s.flag(setting::allow_pops);
    c.detectThreats = s.flag(setting::det_sec);
    return c;
}
