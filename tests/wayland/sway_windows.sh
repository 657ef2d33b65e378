#!/usr/bin/env bash
# Native Wayland windows on a headless sway: the processes named after them, the window actions
# from the terminal, the low rule's hiding, and the program's own window as a Wayland client; and
# an X program's window on sway's XWayland, listed once beside a native window of its name, and
# an X pop-up closed by the pop-up blocker while it leaves the native window alone.
set -euo pipefail
here=$(dirname "$0")
source "$here/../support/x11_lib.sh"
source "$here/../support/wayland_lib.sh"
isolate_wayland "$0" "$@"
setup_copy "$1"
# Debian's Python, where python3-gi is (a python3 earlier in PATH may be another).
py=/usr/bin/python3
"$py" -c 'import gi; gi.require_version("Gtk", "3.0"); from gi.repository import Gtk' 2>/dev/null ||
    { echo "SKIP: python3-gi with GTK 3 is not installed"; exit 77; }
start_sway xwayland
tool="$wl_tools/vt_wayland_windows"

# A GTK window as a native Wayland client, under an app id of its own with a desktop entry, so
# the program finds its process through the entry's program.
app=org.velocitrone.WaylandTest
# A copy the compositor's user may read.
cp "$wl_tools/gtk_window.py" "$wl_run/gtk_window.py"
# The window's program runs from a copy of Python of its own, so the desktop entry's program is
# this process alone whatever other Python programs run on the machine.
python="$wl_run/vt-gtk-python"
cp "$(readlink -f "$py")" "$python"
chmod 755 "$python"
mkdir -p "$XDG_DATA_HOME/applications"
printf '[Desktop Entry]\nType=Application\nName=Wayland test\nExec=%s %s %s %%U\n' \
    "$python" "$wl_run/gtk_window.py" "$app" >"$XDG_DATA_HOME/applications/$app.desktop"
as_wl_user env GDK_BACKEND=wayland NO_AT_BRIDGE=1 "$python" "$wl_run/gtk_window.py" "$app" "Wayland test window" \
    >"$work/gtk.log" 2>&1 &
gtk=$!
pids+=("$gtk")
line() { "$tool" list | grep -P "\t$app\tWayland test window$"; }
wait_until 15 line >/dev/null || fail "the GTK window is not in the compositor's list: $("$tool" list) $(cat "$work/gtk.log")"
# The process as the program sees it: the Python copy, a child of runuser here.
gtk_pid=$(pgrep -f "^$python $wl_run/gtk_window.py $app" | head -n1)
read -r handle pid states _ < <(line)
[ "$pid" = "$gtk_pid" ] || fail "the window's process is $pid, not $gtk_pid"
[ "${states:0:1}" = v ] || fail "the window is not listed visible: $states"
# The compositor tells no kind or size of window: the pop-up blocker must never judge it.
[ "${states:4:1}" = u ] || fail "the window's kind is given as known: $states"
echo "window list: title, app id and the process through the desktop entry"

"$exe" --processes --interval 100 >"$work/table" || fail "--processes: exit status $?"
grep -qP "^$gtk_pid\t.*\t1\t[^\t]+\tWayland test window$" "$work/table" ||
    fail "the GTK process is not named after its window: $(grep -P "^$gtk_pid\t" "$work/table")"
echo "--processes names the process by its window title"

# sway minimises nothing: a hidden window goes to its scratchpad and comes back from it.
listed_hidden() { line | cut -f3 | grep -q '^-'; }
listed_visible() { line | cut -f3 | grep -q '^v'; }
"$exe" --action hide "$handle" || fail "--action hide: status $?"
wait_until 5 listed_hidden || fail "--action hide: still listed visible"
as_wl_user swaymsg -t get_tree | "$py" -c '
import json, sys
def walk(n, ws):
    if n.get("type") == "workspace":
        ws = n["name"]
    if n.get("name") == "Wayland test window" and n.get("pid"):
        print(ws)
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c, ws)
walk(json.load(sys.stdin), "")' >"$work/where"
[ "$(cat "$work/where")" = __i3_scratch ] || fail "the hidden window is on workspace $(cat "$work/where")"
"$exe" --action show "$(printf '0x%x' "$handle")" || fail "--action show: status $?"
wait_until 5 listed_visible || fail "--action show: still hidden"
echo "actions: hide and show"
# sway minimises nothing: the terminal says so of a window it lists, and the general message
# stays for a number no window has.
"$exe" --action min "$handle" 2>"$work/min.err" && fail "--action min reported success on sway"
grep -qx "velocitrone: min: the desktop did not minimise the window $handle" "$work/min.err" ||
    fail "--action min: $(cat "$work/min.err")"
"$exe" --action min 12345 2>"$work/min.err" && fail "--action min on no window reported success"
grep -qx "velocitrone: min: no window with the id 12345 that this user may change" "$work/min.err" ||
    fail "--action min on no window: $(cat "$work/min.err")"
listed_visible || fail "the refused minimising changed the window: $(line)"
echo "actions: min refused by sway, said as such"

# The low rule hides the windows of the program it lowers, and shows them at the end.
printf 'c_low_app=1,low_app=-1,low_app.Text=%s,low_app.Enabled=1,show_tray=0,\0' \
    "$(grep -P "^$gtk_pid\t" "$work/table" | cut -f9)" \
    >"$work/settings.dat"
QT_QPA_PLATFORM=wayland "$exe" >"$work/gui.log" 2>&1 &
prog=$!
pids+=("$prog")
wait_until 15 listed_hidden || fail "the low rule did not hide the window: $(line) $(tail -n5 "$work/gui.log")"
# The rule may hide the window a moment before it lowers the process.
lowered() { [ "$(ps -o ni= -p "$gtk_pid" | tr -d ' ')" = 19 ]; }
wait_until 5 lowered || fail "the GTK program runs at nice $(ps -o ni= -p "$gtk_pid")"
# The program's own window, a native Wayland client of the compositor.
own() { "$tool" list | grep -P "\t0\t.*\tVelocitrone$|\t$prog\t.*\tVelocitrone$"; }
wait_until 10 own >/dev/null || fail "the program's window is not in the compositor's list: $("$tool" list)"
if command -v grim >/dev/null; then
    # Where sway shows it, frame included (the program draws its own frame: sway adds none),
    # read again for each look: sway may place it anew once it has described itself.
    place() {
        as_wl_user swaymsg -t get_tree | "$py" -c '
import json, sys
def walk(n):
    if n.get("pid") == int(sys.argv[1]) and n.get("visible"):
        r = n["rect"]
        print(r["x"], r["y"], r["width"])
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))' "$prog"
    }
    # Its corners are cut as under X11: the desktop shows there, the frame's line beside them.
    corners_cut() {
        local where
        where=$(place)
        [ -n "$where" ] || { echo "sway does not show the window" >"$work/corners"; return 1; }
        as_wl_user grim "$wl_run/shot.png" &&
            "$py" "$here/../support/screenshot_corners.py" "$wl_run/shot.png" $where >"$work/corners" 2>&1
    }
    wait_until 10 corners_cut || fail "the program's window shows no cut corners: $(cat "$work/corners")"
    [ -z "${VT_KEEP_SHOT:-}" ] || cp "$wl_run/shot.png" "$VT_KEEP_SHOT"
fi
kill -TERM "$prog"
wait_exit "$prog" 10 || fail "SIGTERM did not end the program"
wait_until 5 listed_visible || fail "the hidden window was not shown again when the program ended: $(line) $(cat "$work/corners") $(tail -n5 "$work/gui.log")"
echo "low rule: window hidden, nice 19, shown again at the end; the program's own window listed, its corners cut"

if [ -z "$x_display" ]; then
    echo "SKIP: no XWayland here (Xwayland is not installed or did not start): X programs' windows not checked"
else
    # An X window of the native window's title: sway tells which is which. XWayland takes only
    # its compositor's user as a client, so the program runs as that user here.
    xclass=org.velocitrone.XTest
    as_wl_user env DISPLAY="$x_display" "$wl_tools/vt_test_window" --class "$xclass" --title "Wayland test window" \
        --size 400x300 >"$work/xwin" 2>"$work/xwin.log" &
    xprog=$!
    pids+=("$xprog")
    wait_until 10 test -s "$work/xwin" || fail "the X window was not made: $(cat "$work/xwin.log")"
    xid=$(head -n1 "$work/xwin")
    as_x() { as_wl_user env DISPLAY="$x_display" "$@"; }
    xlist() { as_x "$tool" list | grep -P "\tWayland test window$"; }
    both() { [ "$(xlist | wc -l)" = 2 ]; }
    wait_until 10 both || fail "the native and the X window are not listed once each: $(as_x "$tool" list)"
    xlist | grep -qP "^$handle\t.*\t$app\t" || fail "the native window is not listed as $handle: $(xlist)"
    xlist | grep -qP "^$xid\t.*\t$xclass\t" || fail "the X window is not listed under its X id $xid: $(xlist)"
    # The program's own processes are children of runuser: the X program's process is the one
    # that made the window.
    xpid=$(pgrep -f "^$wl_tools/vt_test_window --class $xclass" | head -n1)
    as_x "$exe" --processes --interval 100 >"$work/table" || fail "--processes: exit status $?"
    grep -qP "^$xpid\t.*\t1\t[^\t]+\tWayland test window$" "$work/table" ||
        fail "the X program is not named after its window: $(grep -P "^$xpid\t" "$work/table")"
    xmapped() { as_x xwininfo -id "$xid" 2>/dev/null | grep -q 'Map State: IsViewable'; }
    xunmapped() { ! xmapped; }
    wait_until 5 xmapped || fail "the X window is not on the screen"
    as_x "$exe" --action hide "$xid" || fail "--action hide on the X window: status $?"
    wait_until 5 xunmapped || fail "--action hide left the X window on the screen"
    listed_visible || fail "hiding the X window hid the native one: $(line)"
    as_x "$exe" --action show "$xid" || fail "--action show on the X window: status $?"
    wait_until 5 xmapped || fail "--action show did not bring the X window back"
    xback() { xlist | grep -qP "^$xid\t\d+\tv"; }
    wait_until 5 xback || fail "the X window shown again is not listed visible: $(as_x "$tool" list)"
    kill "$xpid"
    xgone() { ! xlist | grep -qP "^$xid\t"; }
    wait_until 5 xgone || fail "the ended X program's window is still listed: $(xlist)"
    echo "XWayland: the X window listed once under its X id beside the native one, named, hidden and shown"

    # The pop-up blocker judges the X programs' windows as under X11 and leaves the native ones
    # alone (sway tells no native window's size or kind). The program runs as the compositor's
    # user here, its files that user's.
    printf 'show_tray=0,block_pops=1,allow_pops=0,\0' >"$work/settings.dat"
    if [ "$(id -u)" = 0 ]; then
        chown -R "$wl_user" "$work/velocitrone" "$HOME"
        chown "$wl_user" "$work" "$work/settings.dat"
    fi
    as_x env QT_QPA_PLATFORM=wayland HOME="$HOME" XDG_CONFIG_HOME="$XDG_CONFIG_HOME" XDG_DATA_HOME="$XDG_DATA_HOME" \
        "$exe" >"$work/gui2.log" 2>&1 &
    prog2=$!
    pids+=("$prog2")
    own2() { "$tool" list | grep -P "\tVelocitrone$"; }
    wait_until 15 own2 >/dev/null || fail "the program's window did not come: $(tail -n5 "$work/gui2.log")"
    as_x "$wl_tools/vt_test_window" --class chromium --title "Casino - Chromium" --size 400x300 --role pop-up \
        >"$work/xpop" 2>&1 &
    xpop=$!
    pids+=("$xpop")
    wait_exit "$xpop" 15 || fail "the X pop-up was not closed: $(as_x "$tool" list)"
    [ "$status" = 0 ] || fail "the X pop-up's program ended with $status, not by the close request"
    listed_visible || fail "the pop-up blocker hid the native window: $(line)"
    kill -0 "$gtk" || fail "the pop-up blocker ended the native window's program"
    # sway tells no process of the program's own window: it is the one copy of the program.
    own_pid=$(pgrep -f "^$exe\$" | head -n1)
    [ -n "$own_pid" ] || fail "the program is not running"
    kill -TERM "$own_pid"
    wait_exit "$prog2" 10 || fail "SIGTERM did not end the program"
    echo "pop-up blocker: the X pop-up closed, the native window left alone"
fi

"$exe" --action close "$handle" || fail "--action close: status $?"
wait_exit "$gtk" 10 || fail "--action close did not close the window"
"$tool" list | grep -q "Wayland test window" && fail "the closed window is still listed"
echo "actions: close"
echo "1 passed, 0 failed"
