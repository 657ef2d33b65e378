#!/usr/bin/env bash
# Started with a prepared settings.dat and ended with SIGTERM, the program writes back exactly
# what it read, in the design order and the design's spelling of the names.
set -euo pipefail
here=$(dirname "$0")
source "$here/../support/x11_lib.sh"
start_window_test "$0" "$@"

entries=(
    c_pri_system=0 cpu_limit=66 c_high_app=1 c_low_app=0
    high_app=-1 "high_app.Text=xterm (Terminal)" high_app.Enabled=1
    low_app=-1 low_app.Text= low_app.Enabled=0
    log_scale_cpu=1 free_ram_auto=1 ram_limit=85 alert_page=1 page_limit=95
    ram_qk=CTRL+ALT+M use_ram_qk=0 log_scale_mem=1 "con_speed=2|5"
    con_type=2 con_type.Text=LAN/Fiber con_type.Enabled=1
    con_speed_unit=1 con_speed_unit.Text=Mbps con_speed_unit.Enabled=0
    log_scale_net=1 crash_recovery=0 quick_keys=0 quick=CTRL+SHIFT+Q restart_shell=1
    block_pops=1 allow_pops=1 det_sec=0 ask_sec=1 max_r=4000 max_w=4001 max_rw=8000
    log_scale_disk=0 show_tray=0 load_at_startup=0 RadioButton1=1 draw_tray_stats=0
    metrics_serve=0 metrics_port=9600
)
expected=$(printf '%s,' "${entries[@]}")
# The same entries backwards, one name in capitals and an entry no control knows.
prepared="UNKNOWN=7,"
for ((i = ${#entries[@]} - 1; i >= 0; i--)); do prepared+="${entries[i]},"; done
prepared=${prepared/cpu_limit=66/CPU_LIMIT=66}
printf '%s\0' "$prepared" >"$work/settings.dat"

"$exe" &
pid=$!
pids+=("$pid")
wait_window "$pid" 15 || fail "no main window"
sleep 1.5 # a few update cycles
kill -TERM "$pid"
wait_exit "$pid" 10 || fail "SIGTERM did not end the program"
[ "$status" = 0 ] || fail "exit status $status"
printf '%s\0' "$expected" | cmp - "$work/settings.dat" || {
    tr '\0' '\n' <"$work/settings.dat" | tr ',' '\n' | diff <(printf '%s\n' "${entries[@]}") - || true
    fail "settings.dat differs from what was read"
}
echo "1 passed, 0 failed"
