#!/usr/bin/env bash
# The pop-up blocker on real windows: a small browser window with a telling title is hidden, then
# asked to close, and its program ends; a large one, another program's, a dialog, a minimised
# one, a browser's main window and an allowed title are left alone, and the allowed list's file
# is kept as it was.
set -euo pipefail
here=$(dirname "$0")
source "$here/../support/x11_lib.sh"
start_window_test "$0" "$@"
helper="$(dirname "$1")/tests/vt_test_window"
[ -x "$helper" ] || fail "no test window program at $helper"
command -v xprop >/dev/null || exit 77

# Starts a test window; its pid goes to $wpid and its id to $wid.
window() {
    local out="$work/window.$RANDOM"
    "$helper" "$@" >"$out" &
    wpid=$!
    pids+=("$wpid")
    for _ in $(seq 100); do
        [ -s "$out" ] && break
        sleep 0.05
    done
    wid=$(head -n1 "$out")
    [ -n "$wid" ] || fail "the test window did not start: $*"
}
running() { kill -0 "$1" 2>/dev/null && ! ps -o stat= -p "$1" | grep -q Z; }

# One allowed title, with bytes after its end that mean nothing and must stay as they are.
{
    printf '\x01\x00\x00\x00\x90\x01\x00\x00\x2c\x01\x00\x00\x8e\x01\x00\x00\x18\x01\x00\x00'
    printf 'Casino Allowed\0'
    head -c 385 /dev/zero | tr '\0' 'Z'
} >"$work/apops.dat"
[ "$(stat -c %s "$work/apops.dat")" = 420 ] || fail "the allowed list's file was not made right"
cp "$work/apops.dat" "$work/apops.before"
printf 'show_tray=0,block_pops=1,allow_pops=1,\0' >"$work/settings.dat"

"$exe" 2>/dev/null &
prog=$!
pids+=("$prog")
wait_window "$prog" 15 || fail "no main window"

# The survivors first, each left alone for many cycles while the pop-up is dealt with.
window --class chromium --title "Free Big Window" --size 800x600 --role pop-up
big=$wpid big_id=$wid
window --class XTerm --title "Free Casino" --size 400x300
term=$wpid term_id=$wid
window --class chromium --title "Free Dialog" --size 400x300 --role pop-up --transient-for "$big_id"
dialog=$wpid dialog_id=$wid
window --class chromium --title "Free Minimised" --size 400x300 --role pop-up --iconic
mini=$wpid
window --class chromium --title "Casino Allowed" --size 400x300 --role pop-up
allowed=$wpid allowed_id=$wid
# A browser's main (tabbed) window: never a pop-up, whatever its size and title.
window --class chromium --title "Admin Console" --size 500x500 --role browser
main=$wpid main_id=$wid

start=$(now_ms)
window --class chromium --title "Win a Free Prize" --size 400x300 --role pop-up
popup=$wpid popup_id=$wid
wait_mapped "$popup_id" 5 not || fail "the pop-up was not hidden"
hidden_ms=$(($(now_ms) - start))
wait_exit "$popup" 10 || fail "the pop-up's program was not asked to close"
closed_ms=$(($(now_ms) - start))
[ "$status" = 0 ] || fail "the pop-up's program ended with $status, not by the close request"
echo "pop-up hidden after $hidden_ms ms, its program ended after $closed_ms ms"
[ "$hidden_ms" -le 2500 ] || fail "hiding took $hidden_ms ms"
[ "$closed_ms" -le 4500 ] || fail "closing took $closed_ms ms"

# Several cycles and rests more for the others.
sleep 2.5
for p in "$big" "$term" "$dialog" "$mini" "$allowed" "$main"; do
    running "$p" || fail "a window that is no pop-up was closed (pid $p)"
done
for w in "$big_id" "$term_id" "$dialog_id" "$allowed_id" "$main_id"; do
    mapped "$w" || fail "window $w was hidden"
done
running "$prog" || fail "the program ended"

kill -TERM "$prog"
wait_exit "$prog" 5 || fail "SIGTERM did not end the program"
[ "$status" = 0 ] || fail "exit status $status"
cmp -s "$work/apops.before" "$work/apops.dat" || fail "apops.dat changed"
echo "survivors: a large window, a terminal, a dialog, a minimised window and an allowed title"
echo "1 passed, 0 failed"
