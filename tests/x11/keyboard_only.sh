#!/usr/bin/env bash
# The window driven by keys alone (xdotool key), the focus read over AT-SPI: every page opened
# from the page menu, every control of each page reached by Tab in reading order and by
# Shift+Tab backwards, the Options window opened and closed, Free RAM run to its result. The
# recovery sizes itself from /proc/meminfo, so the program runs in a private mount namespace
# where that file shows at most 1 GiB available of 2 GiB: the run really claims and touches its
# memory, and no more than that on a shared machine. Skipped where the accessibility bus,
# pyatspi, a session bus or a private mount namespace is not to be had.
set -euo pipefail
here=$(dirname "$0")
source "$here/../support/x11_lib.sh"
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] && /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || exit 77
command -v dbus-run-session >/dev/null || exit 77
if [ -z "${VT_KEYS_NS:-}" ]; then
    [ "$(id -u)" = 0 ] && unshare -m --propagation private true 2>/dev/null || exit 77
    # A session bus of the test's own, which the accessibility bus hangs off.
    exec env VT_KEYS_NS=1 unshare -m --propagation private dbus-run-session -- bash "$0" "$@"
fi
start_window_test "$0" "$@"

# What the program sees of memory: a third of what is really available, at most 1 GiB, and a
# total of twice that (so its reserve is the 256 MiB floor).
kib() { awk -v k="$1" '$1 == k":" { print $2 }' /proc/meminfo; }
avail=$(kib MemAvailable)
shown=$((avail / 3 < 1048576 ? avail / 3 : 1048576))
[ "$shown" -ge 524288 ] || exit 77
sed -e "s/^MemTotal:.*/MemTotal:       $((shown * 2)) kB/" -e "s/^MemAvailable:.*/MemAvailable:   $shown kB/" \
    /proc/meminfo >"$work/meminfo"
mount --bind "$work/meminfo" /proc/meminfo

"$launcher" --launch-immediately >/dev/null 2>&1 &
pids+=("$!")
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
printf 'show_tray=0,\0' >"$work/settings.dat"
"$exe" 2>/dev/null &
prog=$!
pids+=("$prog")
wait_window "$prog" 20 || fail "no main window"
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null || true
VT_PID=$prog VT_RAM_BOUND=$((shown * 1024)) /usr/bin/python3 "$here/../support/atspi_keys.py"
