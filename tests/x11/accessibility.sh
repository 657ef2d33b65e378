#!/usr/bin/env bash
# The window over AT-SPI, as a screen reader sees it: every page's buttons, tabs, links, graphs
# and fields found by role and name, the CPU graph's value, Options and a long operation opened
# through their actions (keyboard_only.sh drives it by keys). Skipped where the accessibility bus
# or pyatspi is not installed.
set -euo pipefail
here=$(dirname "$0")
source "$here/../support/x11_lib.sh"
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] && /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || exit 77
command -v dbus-run-session >/dev/null || exit 77
if [ -z "${VT_A11Y_BUS:-}" ]; then
    # A session bus of the test's own, which the accessibility bus hangs off.
    exec env VT_A11Y_BUS=1 dbus-run-session -- bash "$0" "$@"
fi
start_window_test "$0" "$@"

"$launcher" --launch-immediately >/dev/null 2>&1 &
pids+=("$!")
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
printf 'show_tray=0,\0' >"$work/settings.dat"
"$exe" 2>/dev/null &
prog=$!
pids+=("$prog")
wait_window "$prog" 20 || fail "no main window"
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null || true
/usr/bin/python3 "$here/../support/atspi_check.py"
