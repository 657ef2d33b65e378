#!/usr/bin/env bash
# Crash recovery from its quick key: a tap of CTRL+SHIFT+R does nothing; held for 0.7 s, two
# CPU-bound programs started after Velocitrone are ended within seconds, the progress dialog shows
# and closes, and the session (the X server, the window manager, this script) and the program
# itself stay.
set -euo pipefail
here=$(dirname "$0")
source "$here/../support/x11_lib.sh"
start_window_test "$0" "$@"

alive() { kill -0 "$1" 2>/dev/null && ! ps -o stat= -p "$1" | grep -q Z; }
dialog_shown() { xdotool search --onlyvisible --name '^Automatic Crash Recovery$' >/dev/null 2>&1; }

"$exe" 2>/dev/null & # the design's settings: crash recovery and its quick key on
prog=$!
pids+=("$prog")
wait_window "$prog" 15 || fail "no main window"
sleep 1

bash -c 'while :; do :; done' &
hog1=$!
bash -c 'while :; do :; done' &
hog2=$!
pids+=("$hog1" "$hog2")
sleep 3 # the rules see them as new tasks

# A tap, as a browser's hard reload is pressed, does nothing: the combination must be held.
xdotool keydown ctrl+shift+r
sleep 0.15
xdotool keyup ctrl+shift+r
deadline=$(($(now_ms) + 2000))
while [ "$(now_ms)" -lt "$deadline" ]; do
    dialog_shown && fail "a tap of 150 ms started crash recovery"
    sleep 0.1 || true
done
alive "$hog1" && alive "$hog2" || fail "a tap of 150 ms ended a program"

# Held for 0.7 s, as a person holds the keys in an emergency.
xdotool keydown ctrl+shift+r
sleep 0.7
xdotool keyup ctrl+shift+r
shown=0
deadline=$(($(now_ms) + 15000))
while [ "$(now_ms)" -lt "$deadline" ]; do
    dialog_shown && shown=1
    if [ $shown = 1 ] && ! dialog_shown && ! alive "$hog1" && ! alive "$hog2"; then
        break
    fi
    sleep 0.1 || true
done
[ $shown = 1 ] || fail "the dialog \"Automatic Crash Recovery\" never showed"
! dialog_shown || fail "the dialog did not close"
alive "$hog1" && fail "the first CPU-bound program still runs"
alive "$hog2" && fail "the second CPU-bound program still runs"
alive "$prog" || fail "the program ended itself"
pgrep -x Xvfb >/dev/null || fail "the X server was ended"
pgrep -x openbox >/dev/null || fail "the window manager was ended"
kill -TERM "$prog"
wait_exit "$prog" 5 || fail "SIGTERM did not end the program"
echo "crash recovery quick key: both programs ended, the session and the program kept"
