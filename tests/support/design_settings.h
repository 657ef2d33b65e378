#pragma once
#include <string>

// What a window at its design state writes to settings.dat (before the closing NUL): the file's
// names in its order, as the program has always written them.
inline const std::string DesignSettingsText =
    "c_pri_system=1,cpu_limit=80,c_high_app=0,c_low_app=0,high_app=-1,high_app.Text=,high_app.Enabled=0,"
    "low_app=-1,low_app.Text=,low_app.Enabled=0,log_scale_cpu=0,free_ram_auto=0,ram_limit=75,alert_page=0,"
    "page_limit=90,ram_qk=CTRL+SHIFT+M,use_ram_qk=1,log_scale_mem=0,con_speed=,con_type=-1,con_type.Text=,"
    "con_type.Enabled=1,con_speed_unit=-1,con_speed_unit.Text=,con_speed_unit.Enabled=1,log_scale_net=0,"
    "crash_recovery=1,quick_keys=1,quick=CTRL+SHIFT+R,restart_shell=0,block_pops=0,allow_pops=0,det_sec=0,"
    "ask_sec=0,max_r=0,max_w=0,max_rw=0,log_scale_disk=1,show_tray=1,load_at_startup=1,RadioButton1=0,"
    "draw_tray_stats=1,metrics_serve=0,metrics_port=9587,";
