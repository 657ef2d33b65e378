/*
 * Supplies two fixed lists of control names, one per window. Each list is built on the first call
 * to its function and then handed out by const reference, so callers share one copy that they
 * cannot alter and that lasts until the program ends.
 */
#include "app/settings_order.h"

const std::vector<std::string>& mainWindowSettingNames() {
    static const std::vector<std::string> names = {
        "c_pri_system",   "cpu_limit",     "c_high_app", "c_low_app",     "high_app",       "low_app",
        "log_scale_cpu",  "free_ram_auto", "ram_limit",  "alert_page",    "page_limit",     "ram_qk",
        "use_ram_qk",     "log_scale_mem", "con_speed",  "con_type",      "con_speed_unit", "log_scale_net",
        "crash_recovery", "quick_keys",    "quick",      "restart_shell", "block_pops",     "allow_pops",
        "det_sec",        "ask_sec",       "max_r",      "max_w",         "max_rw",         "log_scale_disk"};
    return names;
}

const std::vector<std::string>& optionsWindowSettingNames() {
    static const std::vector<std::string> names = {"show_tray", "load_at_startup", "RadioButton1",
                                                   "draw_tray_stats"};
    return names;
}
