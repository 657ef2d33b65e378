#!/usr/bin/env bash
# The start-up time log under a time namespace whose boot clock is moved (unshare --boottime): a
# "traybar" start 95 s after boot writes a first line ending in =95 to startup_log.txt, and about
# 10 s later startup_apps.txt names the program itself with its processor time. A termination
# signal in that wait ends the program at once and writes no startup_apps.txt. At 700 s, or
# without "traybar", nothing is written.
set -euo pipefail
here=$(dirname "$0")
source "$here/../support/x11_lib.sh"
# Time namespaces need util-linux's --boottime and the right to make one (root, Linux 5.6).
[ "$(id -u)" = 0 ] && unshare --time --boottime 0 --fork true 2>/dev/null || exit 77
start_window_test "$0" "$@"

printf 'show_tray=0,load_at_startup=0,\0' >"$work/settings.dat"
log=$work/startup_log.txt
apps=$work/startup_apps.txt

# Starts the program with $2 as if the system had booted $1 seconds ago; its pid is in $prog.
start_at() {
    local up
    up=$(cut -d. -f1 /proc/uptime)
    # The program goes with unshare, however the test ends.
    unshare --time --boottime $(($1 - up)) --fork --kill-child "$exe" $2 2>/dev/null &
    unshared=$!
    pids+=("$unshared")
    prog=
    for _ in $(seq 50); do
        prog=$(pgrep -P "$unshared" || true)
        if [ -n "$prog" ]; then
            pids+=("$prog")
            return 0
        fi
        sleep 0.1
    done
    fail "the program did not start"
}
wait_file() { # file seconds
    for _ in $(seq $(($2 * 10))); do [ -e "$1" ] && return 0; sleep 0.1; done
    return 1
}
end_program() {
    kill -TERM "$prog" 2>/dev/null || true
    wait_exit "$unshared" 10 || fail "SIGTERM did not end the program"
}

# 95 s after boot.
started=$(now_ms)
start_at 95 traybar
wait_file "$log" 10 || fail "no startup_log.txt"
logged=$(now_ms)
first=$(head -n 1 "$log" | tr -d '\r')
# The program's own start-up (Qt, the X connection) may take a moment on a loaded machine.
case "$first" in
?*=95 | ?*=96 | ?*=97) ;;
*) fail "first line: $first" ;;
esac
[ "$(head -c $((${#first} + 2)) "$log" | tail -c 2 | od -An -c | tr -d ' ')" = '\r\n' ] || fail "no CR LF end"
[ ! -e "$apps" ] || fail "startup_apps.txt before the wait ended"
wait_file "$apps" 15 || fail "no startup_apps.txt"
waited=$(($(now_ms) - logged))
[ "$waited" -ge 9000 ] || fail "startup_apps.txt after only $waited ms"
tr -d '\r' <"$apps" | grep -A1 -axF velocitrone | tail -n 1 | grep -Eq '^[0-9]+([.,][0-9]+)?$' ||
    fail "startup_apps.txt does not name the program with its time: $(head -c 400 "$apps" | od -c | head)"
[ $(($(wc -l <"$apps") % 2)) = 0 ] || fail "startup_apps.txt is not in pairs"
echo "logged after $((logged - started)) ms, processor times $waited ms later"
end_program

# A signal in the wait ends the program within about 2 s and writes no processor times.
rm -f "$log" "$apps"
start_at 95 traybar
wait_file "$log" 10 || fail "no startup_log.txt on the second start"
sleep 1
asked=$(now_ms)
end_program
[ $(($(now_ms) - asked)) -lt 3000 ] || fail "the wait was not cut short: $(($(now_ms) - asked)) ms"
sleep 1
[ ! -e "$apps" ] || fail "startup_apps.txt written after the signal"
[ "$(wc -l <"$log")" = 1 ] || fail "the log has $(wc -l <"$log") lines"

# 700 s after boot, and a start without "traybar": nothing is written. Each window shows once
# the start-up is over, so a record would have been made by then.
rm -f "$log" "$apps"
for how in "700 traybar" "95"; do
    read -r at arg <<<"$how"
    start_at "$at" "${arg:-}"
    wait_window "$prog" 25 || fail "no window ($how)"
    [ ! -e "$log" ] || fail "startup_log.txt written ($how): $(cat "$log")"
    [ ! -e "$apps" ] || fail "startup_apps.txt written ($how)"
    end_program
done
echo "1 passed, 0 failed"
