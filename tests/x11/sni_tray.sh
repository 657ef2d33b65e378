#!/usr/bin/env bash
# The tray icon under a StatusNotifierItem host, as KDE and GNOME with AppIndicator serve it:
# the icon shows in the host's bar, the window's close goes to that tray, and a single left click
# on the icon (the host's Activate) brings the window back, where an XEmbed tray needs a double
# click.
set -euo pipefail
here=$(dirname "$0")
source "$here/../support/x11_lib.sh"
if ! command -v gtk-sni-tray-standalone >/dev/null; then
    echo "skipped: no StatusNotifierItem host (gtk-sni-tray-standalone) on this machine"
    exit 77
fi
isolate "$0" "$@"
# A private session bus inside the private network namespace, for the host and the program.
[ -n "${VT_SESSION_BUS:-}" ] || exec env VT_SESSION_BUS=1 dbus-run-session -- bash "$0" "$@"
start_window_test "$0" "$@"

watcher() {
    dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher "string:$1" 2>/dev/null
}

# The host's own watcher and its bar along the bottom of the screen.
export NO_AT_BRIDGE=1 # no accessibility bus: GTK would start one, whose daemons outlive the test
gtk-sni-tray-standalone --watcher --bottom --size 30 >/dev/null 2>&1 &
pids+=("$!")
for _ in $(seq 100); do
    watcher IsStatusNotifierHostRegistered | grep -q 'boolean true' && break
    sleep 0.1
done
watcher IsStatusNotifierHostRegistered | grep -q 'boolean true' || fail "no StatusNotifierItem host"
bar=
for _ in $(seq 50); do
    bar=$(xdotool search --onlyvisible --class gtk-sni-tray-standalone 2>/dev/null | head -1 || true)
    [ -n "$bar" ] && break
    sleep 0.1
done
[ -n "$bar" ] || fail "the host's bar did not show"

"$exe" 2>/dev/null &
pid=$!
pids+=("$pid")
wait_window "$pid" 15 || fail "no main window"
main=$win
for _ in $(seq 100); do
    watcher RegisteredStatusNotifierItems | grep -q 'string ":' && break
    sleep 0.1
done
watcher RegisteredStatusNotifierItems | grep -q 'string ":' || fail "the program registered no tray icon with the host"
sleep 1 # the host draws the icon once it has read it
echo "the tray icon is registered with the StatusNotifierItem host"

# The icon is the first square of the bar.
read -r bx by < <(xwininfo -id "$bar" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}')
for round in 1 2; do
    wmctrl -i -c "$main"
    wait_mapped "$main" 5 not || fail "round $round: the close did not send the window to the tray"
    kill -0 "$pid" || fail "round $round: the close ended the program though a tray is there"
    sleep 0.3
    xdotool mousemove $((bx + 15)) $((by + 15)) click 1
    wait_mapped "$main" 5 || fail "round $round: a single click on the tray icon did not bring the window back"
done
echo "a single click on the icon restores the window, twice"

kill -TERM "$pid"
wait_exit "$pid" 5 || fail "SIGTERM did not end the program"
[ "$status" = 0 ] || fail "exit status $status"
echo "1 passed, 0 failed"
