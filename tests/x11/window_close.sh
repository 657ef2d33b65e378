#!/usr/bin/env bash
# The window manager's close (wmctrl's close request, Alt+F4): with a system tray holding the
# program's icon the main window goes to the tray; without a tray,
# or with the icon switched off, it is Exit: save and end.
set -euo pipefail
here=$(dirname "$0")
source "$here/../support/x11_lib.sh"
start_window_test "$0" "$@"

start_program() {
    "$exe" 2>/dev/null &
    pid=$!
    pids+=("$pid")
    wait_window "$pid" 15 || fail "no main window"
    main=$win
    sleep 1 # a few update cycles: the tray icon follows show_tray there
}

# No system tray: the close request is Exit.
start_program
wmctrl -i -c "$main"
wait_exit "$pid" 5 || fail "without a tray, the window manager's close did not end the program"
[ "$status" = 0 ] || fail "exit status $status"
grep -qa 'show_tray=1,' "$work/settings.dat" || fail "the close did not save the settings"
echo "no tray: close saved and ended"

# A tray host on the screen.
start_tray
rm -f "$work/settings.dat"
start_program
icon=
for _ in $(seq 50); do
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        [ "$w" != "$main" ] && icon=$w
    done
    [ -n "$icon" ] && break
    sleep 0.1
done
[ -n "$icon" ] || fail "the tray icon did not appear in the tray"

wmctrl -i -c "$main"
wait_mapped "$main" 5 not || fail "with a tray, the close request did not hide the main window"
sleep 0.5
kill -0 "$pid" || fail "with a tray, the close request ended the program"
[ ! -e "$work/settings.dat" ] || fail "hiding to the tray saved the settings"

# A second start brings the window back (openbox's own button grabs keep synthetic clicks from
# the icon in this setup; the icon's double click is covered by the window's unit tests), and
# Alt+F4 sends it to the tray again.
"$exe" 2>/dev/null || fail "the second start failed"
wait_mapped "$main" 5 || fail "the second start did not bring the window back"
xdotool windowactivate --sync "$main" 2>/dev/null || true
xdotool key --clearmodifiers alt+F4
wait_mapped "$main" 5 not || fail "Alt+F4 with a tray did not hide the main window"
kill -0 "$pid" || fail "Alt+F4 with a tray ended the program"
kill -TERM "$pid"
wait_exit "$pid" 5 || fail "SIGTERM did not end the program"
[ "$status" = 0 ] || fail "exit status $status"
grep -qa 'show_tray=1,' "$work/settings.dat" || fail "SIGTERM did not save the settings"
echo "tray: close and Alt+F4 hid the window to the tray"

# A tray on the screen, but the program's icon switched off: nothing could bring the window
# back, so the close request is Exit.
printf 'show_tray=0,cpu_limit=44,\0' >"$work/settings.dat"
start_program
wmctrl -i -c "$main"
wait_exit "$pid" 5 || fail "with the tray icon off, the close request did not end the program"
[ "$status" = 0 ] || fail "exit status $status"
grep -qa ',cpu_limit=44,' "$work/settings.dat" || fail "the close did not save the settings"
echo "tray icon off: close saved and ended"
echo "1 passed, 0 failed"
