#!/usr/bin/env bash
# The Overview page under a real X server: with choices that call for exactly three actions it
# draws three links (blue underlined runs), and a click on the first, "Set Page File Alarm", ticks
# the alarm (saved at exit) and shows the Memory page.
set -euo pipefail
here=$(dirname "$0")
source "$here/../support/x11_lib.sh"
start_window_test "$0" "$@"

# No connection type (neither optimizer is recommended) but a speed (no detection link); the
# page file alarm and automatic recovery off; quick keys and threat detection on; no startup log.
printf '%s\0' "con_speed=100,con_type=-1,alert_page=0,free_ram_auto=0,quick_keys=1,det_sec=1,show_tray=0," \
    >"$work/settings.dat"

# The rows of the window's picture that hold a link's underline: runs of 20 or more pixels of
# pure link blue. Prints "TOP BOTTOM LEFT" per underline, top to bottom.
underlines() {
    local shot="$work/shot.png" size
    import -window "$1" "$shot"
    size=$(identify -format '%w %h' "$shot")
    convert "$shot" -depth 8 rgb:- | python3 -c '
import sys
w, h = map(int, sys.argv[1:3])
data = sys.stdin.buffer.read()
rows = []
for y in range(h):
    line = data[y * w * 3:(y + 1) * w * 3]
    run = best = 0
    left = start = -1
    for x in range(w):
        if line[3 * x:3 * x + 3] == b"\x00\x00\xff":
            if run == 0:
                start = x
            run += 1
            if run > best:
                best, left = run, start
        else:
            run = 0
    if best >= 20:
        rows.append((y, left))
bands = []
for y, left in rows:
    if bands and y - bands[-1][1] <= 1:
        bands[-1][1] = y
    else:
        bands.append([y, y, left])
for top, bottom, left in bands:
    print(top, bottom, left)
' $size
}

"$exe" &
pid=$!
pids+=("$pid")
wait_window "$pid" 15 || fail "no main window"
bands=""
for _ in $(seq 50); do
    bands=$(underlines "$win")
    [ "$(echo "$bands" | grep -c .)" = 3 ] && break
    sleep 0.2
done
[ "$(echo "$bands" | grep -c .)" = 3 ] || fail "the overview shows $(echo "$bands" | grep -c .) links, not 3: $bands"

read -r top _ left <<<"$(echo "$bands" | head -1)"
xdotool mousemove --window "$win" $((left + 10)) $((top - 5)) click 1
after=""
for _ in $(seq 50); do
    after=$(underlines "$win")
    [ -z "$after" ] && break
    sleep 0.1
done
[ -z "$after" ] || fail "the overview is still shown after the click: $after"

kill -TERM "$pid"
wait_exit "$pid" 10 || fail "SIGTERM did not end the program"
[ "$status" = 0 ] || fail "exit status $status"
tr '\0' '\n' <"$work/settings.dat" | tr ',' '\n' | grep -qx 'alert_page=1' || fail "alert_page is not ticked in settings.dat"
tr '\0' '\n' <"$work/settings.dat" | tr ',' '\n' | grep -qx 'free_ram_auto=0' || fail "another choice was ticked"
echo "1 passed, 0 failed"
