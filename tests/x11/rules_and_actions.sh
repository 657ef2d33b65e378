#!/usr/bin/env bash
# The low-priority rule on a real program's window, and the action commands from the terminal.
set -euo pipefail
here=$(dirname "$0")
source "$here/../support/x11_lib.sh"
start_window_test "$0" "$@"

mapped() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
wait_for() { # command... : up to 10 s
    for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
    return 1
}
nice_of() { ps -o ni= -p "$1" | tr -d ' '; }
# Whether the window manager lists window $1 (it manages a window some moments after its map and
# lets go of it some moments after its withdrawal: actions in between would race with it).
managed() { xprop -root _NET_CLIENT_LIST | grep -qi "$(printf '0x%x' "$1")\b"; }

xmessage -name "Rule test" "quietly in the background" 2>/dev/null &
msg=$!
pids+=("$msg")
wait_for xdotool search --onlyvisible --name '^Rule test$' >/dev/null || fail "xmessage showed no window"
win=$(xdotool search --onlyvisible --name '^Rule test$' | head -n1)

# "Always run xmessage quietly in the background".
printf 'c_low_app=1,low_app=-1,low_app.Text=xmessage,low_app.Enabled=1,show_tray=0,\0' >"$work/settings.dat"
"$exe" 2>/dev/null &
prog=$!
pids+=("$prog")
wait_for bash -c "! xwininfo -id $win | grep -q IsViewable" || fail "the low rule did not hide the window"
[ "$(nice_of "$msg")" = 19 ] || fail "xmessage runs at nice $(nice_of "$msg"), not 19"
kill -TERM "$prog"
wait_exit "$prog" 5 || fail "SIGTERM did not end the program"
wait_for mapped "$win" || fail "the hidden window was not shown again when the program ended"
wait_for managed "$win" || fail "the window manager did not take the shown window back"
sleep 0.5 # openbox finishes taking a window some moments after it lists it
echo "low rule: window hidden, nice 19, shown again at the end"

# The action commands from the terminal.
# Openbox can still be taking the window back from the program's end; a hide that meets that
# work is undone by it, and a later one holds (left open: see the issue notes). On a loaded
# machine that work lasts longer, so the hide is tried again a few times.
hidden() { ! xwininfo -id "$win" | grep -q IsViewable; }
"$exe" --action hide "$win" || fail "--action hide: status $?"
for _ in 1 2 3; do
    wait_for hidden && break
    "$exe" --action hide "$win"
done
hidden || wait_for hidden || fail "--action hide did not hide the window"
wait_for bash -c "! xprop -root _NET_CLIENT_LIST | grep -qi $(printf '0x%x' "$win")" ||
    fail "the window manager still lists the hidden window"
sleep 0.5
# The window's id as xwininfo and wmctrl print it.
"$exe" --action show "$(printf '0x%x' "$win")" || fail "--action show: status $?"
wait_for mapped "$win" || fail "--action show did not show the window"
if [ "$(id -u)" = 0 ]; then
    "$exe" --action priority "$msg" high
    [ "$(nice_of "$msg")" = -10 ] || fail "--action priority high gave nice $(nice_of "$msg")"
fi
"$exe" --action stop "$msg" || fail "--action stop: status $?"
wait_exit "$msg" 5 || fail "--action stop did not end the process"
set +e
out=$("$exe" --action disable 42 2>&1)
status=$?
set -e
[ "$status" = 1 ] && [ "$out" = "velocitrone: No process, window or autostart entry has the id 42." ] ||
    fail "unknown entry: $status $out"
echo "actions: hide, show, priority, stop and an unknown entry"
echo "1 passed, 0 failed"
