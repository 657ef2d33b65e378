#!/usr/bin/env bash
# Termination signals at any moment: the program always ends, quickly, and settings.dat is
# either left as it was or holds what the program read from it, never the design values.
set -euo pipefail
here=$(dirname "$0")
source "$here/../support/x11_lib.sh"
start_window_test "$0" "$@"

# The program ends within 2 s of a signal by the wall clock, whatever it is doing: on a machine
# loaded several times over, a program at normal priority may spend those seconds waiting for a
# processor. Where the test may (root) it runs the program at a raised priority, so that what it
# measures is the program's way of ending rather than the machine's queue.
prio=()
if [ "$(id -u)" = 0 ]; then prio=(nice -n -10); fi
# The 2 s limit, and what this test's polling (a few processes started per look) adds on a busy
# machine.
limit_ms=3000

user_file() { printf '{con_speed=777,show_tray=0}\0' >"$work/settings.dat"; }
# A settings file without the disk maximum boxes, which the update cycle fills as it measures.
without_disk_maxima() { tr '\0' '\n' <"$1" | tr ',' '\n' | grep -v -E '^max_(r|w|rw)='; }

# The normalised file the program writes after reading the user's: taken from a late signal.
user_file
"${prio[@]}" "$exe" 2>/dev/null &
pid=$!
pids+=("$pid")
wait_window "$pid" 15 || fail "no main window"
sleep 0.5
kill -TERM "$pid"
wait_exit "$pid" 5 || fail "SIGTERM did not end the program"
[ "$status" = 0 ] || fail "exit status $status"
without_disk_maxima "$work/settings.dat" >"$work/entries"
grep -qx 'con_speed=777' "$work/entries" || fail "the user's con_speed was not kept: $(cat "$work/entries")"
grep -qx 'show_tray=0' "$work/entries" || fail "the user's show_tray was not kept"
grep -qx 'c_pri_system=0' "$work/entries" || fail "an entry the file lacks should read as unchecked"

# Signals at many moments of the first second, before and after the file is read; SIGHUP and
# SIGINT as well as SIGTERM. A background job starts with SIGINT ignored, so it is let through.
start_program() {
    "${prio[@]}" env --default-signal=INT "$exe" "$@" 2>/dev/null &
    pid=$!
    pids+=("$pid")
}
unchanged=0 normalised=0
for delay in 0 0.01 0.03 0.05 0.08 0.1 0.12 0.15 0.18 0.22 0.3 0.45 0.7 1.0; do
    for sig in TERM HUP INT; do
        # Until env has run, this shell's child still ignores SIGINT.
        [ "$sig$delay" = INT0 ] && continue
        user_file
        start_program
        sleep "$delay"
        kill -"$sig" "$pid"
        start=$(now_ms)
        wait_exit "$pid" 5 || fail "SIG$sig after $delay s did not end the program"
        took=$(($(now_ms) - start))
        [ "$took" -le "$limit_ms" ] || fail "SIG$sig after $delay s took $took ms to end the program"
        # Killed before it could catch signals (143, 129, 130) is the only other way to end.
        case "$status" in 0 | 129 | 130 | 143) ;; *) fail "SIG$sig after $delay s: exit status $status" ;; esac
        if printf '{con_speed=777,show_tray=0}\0' | cmp -s - "$work/settings.dat"; then
            unchanged=$((unchanged + 1))
        elif without_disk_maxima "$work/settings.dat" | cmp -s - "$work/entries"; then
            normalised=$((normalised + 1))
        else
            fail "SIG$sig after $delay s left: $(tr '\0' '@' <"$work/settings.dat")"
        fi
    done
done
echo "early signals: file unchanged $unchanged times, normalised $normalised times"
[ "$normalised" -gt 0 ] || fail "no signal came late enough to save"

# A reserved character typed into an edit box: the interactive Exit refuses and says why; a
# signal then still ends the program within about 2 s, with the message box open, and the old
# file stays as it was. The positions are those of the side menu, the Memory page and the top menu.
printf 'cpu_limit=55,\0' >"$work/settings.dat"
"${prio[@]}" "$exe" 2>/dev/null &
pid=$!
pids+=("$pid")
wait_window "$pid" 15 || fail "no main window"
main=$win
xdotool windowactivate --sync "$main" 2>/dev/null || true
xdotool mousemove --window "$main" 77 183 click 1 # "Memory"
sleep 0.3
xdotool mousemove --window "$main" 415 390 click --repeat 3 1 # the RAM quick-key box
sleep 0.2
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 'a|b'
sleep 0.2
xdotool mousemove --window "$main" 46 34 click 1 # "Exit"
boxes=0
for _ in $(seq 30); do
    boxes=$(xdotool search --onlyvisible --pid "$pid" --name '^Velocitrone$' 2>/dev/null | wc -l)
    [ "$boxes" -ge 2 ] && break
    sleep 0.1
done
[ "$boxes" -ge 2 ] || fail "Exit with a reserved character showed no message box"
kill -0 "$pid" || fail "Exit with a reserved character ended the program"
printf 'cpu_limit=55,\0' | cmp -s - "$work/settings.dat" || fail "the refused Exit changed settings.dat"
kill -TERM "$pid"
start=$(now_ms)
wait_exit "$pid" 5 || fail "SIGTERM with a reserved character did not end the program"
took=$(($(now_ms) - start))
[ "$took" -le "$limit_ms" ] || fail "SIGTERM with a reserved character took $took ms"
[ "$status" = 0 ] || fail "exit status $status"
printf 'cpu_limit=55,\0' | cmp -s - "$work/settings.dat" || fail "the refused save changed settings.dat"
ls "$work"/settings.dat?* 2>/dev/null && fail "a temporary file was left behind"
echo "reserved character: Exit refused with a message, SIGTERM ended in $took ms, file unchanged"

# A traybar start waits ten seconds before its window exists; a signal cuts the wait short.
printf 'cpu_limit=55,\0' >"$work/settings.dat"
"${prio[@]}" "$exe" traybar 2>/dev/null &
pid=$!
pids+=("$pid")
sleep 1
kill -TERM "$pid"
start=$(now_ms)
wait_exit "$pid" 5 || fail "SIGTERM during the traybar wait did not end the program"
took=$(($(now_ms) - start))
[ "$took" -le "$limit_ms" ] || fail "SIGTERM during the traybar wait took $took ms"
[ "$status" = 0 ] || fail "exit status $status"
printf 'cpu_limit=55,\0' | cmp -s - "$work/settings.dat" || fail "settings.dat written before it was read"
echo "traybar wait ended $took ms after SIGTERM"
echo "1 passed, 0 failed"
