#!/usr/bin/env bash
# One ordinary instance per user: a second start brings the first to the front and ends
# without a window; "restore" runs beside it and ends by itself; "Restore" is no mode.
set -euo pipefail
here=$(dirname "$0")
source "$here/../support/x11_lib.sh"
start_window_test "$0" "$@"

"$exe" &
first=$!
pids+=("$first")
wait_window "$first" 15 || fail "first instance showed no window"
main=$win

xdotool windowminimize "$main"
hidden=
for _ in $(seq 100); do
    xdotool search --onlyvisible --pid "$first" --name '^Velocitrone$' >/dev/null 2>&1 || { hidden=1; break; }
    sleep 0.1
done
[ -n "$hidden" ] || fail "minimising should hide the main window"

start=$(now_ms)
"$exe" &
second=$!
pids+=("$second")
sleep 0.3
xdotool search --pid "$second" >/dev/null 2>&1 && fail "the second start created a window"
wait_exit "$second" 5 || fail "the second start did not end"
took=$(($(now_ms) - start))
[ "$status" = 0 ] || fail "second start exit status $status"
# About a second: its wait, plus a start-up that a loaded machine may slow.
[ "$took" -ge 900 ] && [ "$took" -le 4000 ] || fail "the second start took $took ms, not about a second"
wait_window "$first" 15 || fail "the first instance did not show itself"
[ "$(xdotool getactivewindow)" = "$win" ] || fail "the first instance is not in front"
echo "second start ended after $took ms; first instance shown and active"

"$exe" restore &
restore=$!
pids+=("$restore")
wait_exit "$restore" 20 || fail "restore did not end by itself"
[ "$status" = 0 ] || fail "restore exit status $status"
kill -0 "$first" || fail "restore ended the running instance"
echo "restore ran beside the instance and ended"

"$exe" Restore &
capital=$!
pids+=("$capital")
wait_exit "$capital" 5 || fail "\"Restore\" should be an ordinary second start and end"
echo "\"Restore\" behaved as an ordinary start"

kill -TERM "$first"
wait_exit "$first" 10 || fail "SIGTERM did not end the program"
[ "$status" = 0 ] || fail "exit status after SIGTERM: $status"

# With nothing running, "Restore" starts an ordinary instance with a window.
"$exe" Restore &
alone=$!
pids+=("$alone")
wait_window "$alone" 15 || fail "\"Restore\" alone did not start an ordinary instance"
kill -TERM "$alone"
wait_exit "$alone" 10 || fail "SIGTERM did not end the program"

# One copy per login session: a copy running in another session (another display here) does not
# keep this one from starting, and each shows its own window on its own display.
read -r disp2 xpid2 wpid2 < <("$here/../../scripts/xserver") || fail "no second display with a window manager"
pids+=("$xpid2" "$wpid2")
XDG_SESSION_ID=vt-one "$exe" &
one=$!
pids+=("$one")
wait_window "$one" 15 || fail "the first session's copy showed no window"
DISPLAY=$disp2 XDG_SESSION_ID=vt-two "$exe" &
two=$!
pids+=("$two")
DISPLAY=$disp2 wait_window "$two" 15 || fail "a copy in another session did not start beside the first"
kill -0 "$one" || fail "the first session's copy ended"
# A second start in the same session says so on its terminal (script gives it one).
if command -v script >/dev/null; then
    said=$(XDG_SESSION_ID=vt-one script -qec "$exe" /dev/null 2>&1 | tr -d '\r')
    echo "$said" | grep -q "already running" || fail "a second start in the session said: $said"
fi
kill -TERM "$one" "$two"
wait_exit "$one" 10 || fail "SIGTERM did not end the first session's copy"
wait_exit "$two" 10 || fail "SIGTERM did not end the second session's copy"
echo "two sessions: a copy in each, each with its window"
echo "1 passed, 0 failed"
