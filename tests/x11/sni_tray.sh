#!/usr/bin/env bash
# The tray icon under a StatusNotifierItem host, as KDE and GNOME with AppIndicator serve it:
# the icon shows in the host's bar, the window's close goes to that tray, a single left click on
# the icon (the host's Activate) brings the window back, where an XEmbed tray needs a double
# click, and the tray menu works as the host reads and clicks it.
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

# The tray menu as the host reads and clicks it, through the item's exported menu.
item=$(watcher RegisteredStatusNotifierItems | sed -n 's/.*string "\(:[^"]*\)".*/\1/p' | head -1)
menu() { dbus-send --session --print-reply --dest="$item" /MenuBar "com.canonical.dbusmenu.$1" "${@:2}"; }
menu_id() { # the entry labelled $1
    menu GetLayout int32:0 int32:-1 array:string:label |
        awk -v want="string \"$1\"" '/int32/ {id = $2} /string "label"/ {getline; if (index($0, want)) print id}'
}
click_entry() {
    local id
    id=$(menu_id "$1")
    [ -n "$id" ] || fail "the tray menu has no \"$1\""
    menu Event "int32:$id" string:clicked variant:int32:0 uint32:0 >/dev/null
}
details_shown() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
        # The details window: 83 pixels high, at least 153 wide (it widens to fit its lines).
        [ "$(xwininfo -id "$w" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print (w >= 153 && h == 83)}')" = 1 ] &&
            return 0
    done
    return 1
}
click_entry "Show Details"
for _ in $(seq 50); do details_shown && break; sleep 0.1; done
details_shown || fail "\"Show Details\" showed no details window"
[ -n "$(menu_id "Hide Details")" ] || fail "the entry was not renamed \"Hide Details\""
echo "the tray menu's Show Details shows the details window and becomes Hide Details"

rm -f "$work/settings.dat"
click_entry "Exit"
wait_exit "$pid" 5 || fail "the tray menu's Exit did not end the program"
[ "$status" = 0 ] || fail "exit status $status"
[ -e "$work/settings.dat" ] || fail "Exit did not save the settings"
echo "the tray menu's Exit saves and ends"
echo "1 passed, 0 failed"
