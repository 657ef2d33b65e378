#!/usr/bin/env bash
# Native Wayland windows on a headless KWin (KDE Plasma's compositor): the processes named after
# them through the process the compositor reports, the window actions from the terminal (hiding
# is minimising there), the low rule's hiding and the program's own window with its corners cut
# (in a screenshot KWin takes); an X program's window on KWin's XWayland listed
# once, as the X display tells it, and hidden by taking it off the screen.
set -euo pipefail
here=$(dirname "$0")
source "$here/../support/x11_lib.sh"
source "$here/../support/wayland_lib.sh"
isolate_wayland "$0" "$@"
setup_copy "$1"
py=/usr/bin/python3
"$py" -c 'import gi; gi.require_version("Gtk", "3.0"); from gi.repository import Gtk' 2>/dev/null ||
    { echo "SKIP: python3-gi with GTK 3 is not installed"; exit 77; }
start_kwin xwayland
tool="$wl_tools/vt_wayland_windows"
# The session's XWayland, as a Plasma session names it to its programs.
[ -z "$x_display" ] || export DISPLAY="$x_display"
# The program runs as the compositor's user: its folder and home are that user's.
[ "$(id -u)" != 0 ] || chown -R "$wl_user" "$work/velocitrone" "$HOME"
[ "$(id -u)" != 0 ] || chown "$wl_user" "$work"

# A GTK window as a native Wayland client, with no desktop entry: its process is the one the
# compositor reports.
app=org.velocitrone.PlasmaTest
# A copy the compositor's user may read.
cp "$wl_tools/gtk_window.py" "$wl_run/gtk_window.py"
as_wl_user env GDK_BACKEND=wayland NO_AT_BRIDGE=1 "$py" "$wl_run/gtk_window.py" "$app" "Plasma test window" \
    >"$work/gtk.log" 2>&1 &
gtk=$!
pids+=("$gtk")
line() { as_wl_user "$tool" list | grep -P "\t$app\tPlasma test window$"; }
wait_until 15 line >/dev/null || fail "the GTK window is not in the compositor's list: $(as_wl_user "$tool" list) $(cat "$work/gtk.log")"
gtk_pid=$(pgrep -f "^$py $wl_run/gtk_window.py $app" | head -n1)
read -r handle pid states geometry _ < <(line)
[ "$pid" = "$gtk_pid" ] || fail "the window's process is $pid, not $gtk_pid"
[ "${states:0:1}" = v ] || fail "the window is not listed visible: $states"
# KWin tells the window's kind and size: a plain window of some hundred pixels each way.
[ "${states:4:1}" = n ] || fail "the window is not listed as a plain window: $states"
[[ "$geometry" =~ ^([0-9]+)x([0-9]+)[+-] ]] && [ "${BASH_REMATCH[1]}" -ge 100 ] && [ "${BASH_REMATCH[2]}" -ge 100 ] ||
    fail "the window's size is not told: $geometry"
echo "window list: title, app id, the reported process, kind and size ($geometry)"

as_wl_user "$exe" --processes --interval 100 >"$work/table" || fail "--processes: exit status $?"
grep -qP "^$gtk_pid\t.*\t1\t[^\t]+\tPlasma test window$" "$work/table" ||
    fail "the GTK process is not named after its window: $(grep -P "^$gtk_pid\t" "$work/table")"
echo "--processes names the process by its window title"

# Hidden is minimised on Plasma: another program (the tool) sees it minimised.
listed_minimised() { line | cut -f3 | grep -q '^vi'; }
listed_shown() { line | cut -f3 | grep -q '^v-'; }
as_wl_user "$exe" --action hide "$handle" || fail "--action hide: status $?"
wait_until 5 listed_minimised || fail "--action hide: not minimised: $(line)"
as_wl_user "$exe" --action show "$(printf '0x%x' "$handle")" || fail "--action show: status $?"
wait_until 5 listed_shown || fail "--action show: still minimised: $(line)"
echo "actions: hide (minimised) and show"

# The low rule hides (minimises) the windows of the program it lowers, and shows them at the end.
printf 'c_low_app=1,low_app=-1,low_app.Text=%s,low_app.Enabled=1,show_tray=0,\0' \
    "$(grep -P "^$gtk_pid\t" "$work/table" | cut -f9)" >"$work/settings.dat"
[ "$(id -u)" != 0 ] || chown "$wl_user" "$work/settings.dat"
as_wl_user env QT_QPA_PLATFORM=wayland "$exe" >"$work/gui.log" 2>&1 &
prog=$!
pids+=("$prog")
wait_until 15 listed_minimised || fail "the low rule did not hide the window: $(line) $(tail -n5 "$work/gui.log")"
[ "$(ps -o ni= -p "$gtk_pid" | tr -d ' ')" = 19 ] || fail "the GTK program runs at nice $(ps -o ni= -p "$gtk_pid")"
# The program's own window, a native Wayland client of the compositor, with its process.
own() { as_wl_user "$tool" list | grep -P "\tVelocitrone$"; }
wait_until 10 own >/dev/null || fail "the program's window is not in the compositor's list: $(as_wl_user "$tool" list)"
own_pid=$(own | cut -f2 | head -n1)
[ "$(cat "/proc/$own_pid/comm" 2>/dev/null)" = velocitrone ] || fail "the program's window is listed with process $own_pid"
# Its corners are cut as under X11: the desktop shows there, the frame's line beside them.
if [ -n "$kwin_bus" ] && "$py" -c 'import dbus' 2>/dev/null; then
    corners_cut() {
        local geometry size place
        geometry=$(own | cut -f4 | head -n1)
        [ "$geometry" != - ] || { echo "KWin tells no place of the window" >"$work/corners"; return 1; }
        size=${geometry%%+*}
        place=${geometry#*+}
        as_wl_user env DBUS_SESSION_BUS_ADDRESS="$kwin_bus" "$py" "$wl_tools/kwin_screenshot.py" \
            "$wl_run/shot.png" 1024 768 >"$work/corners" 2>&1 &&
            "$py" "$here/../support/screenshot_corners.py" "$wl_run/shot.png" "${place%%+*}" "${place#*+}" \
                "${size%%x*}" >"$work/corners" 2>&1
    }
    wait_until 10 corners_cut || fail "the program's window shows no cut corners: $(cat "$work/corners")"
    [ -z "${VT_KEEP_SHOT:-}" ] || cp "$wl_run/shot.png" "$VT_KEEP_SHOT"
    echo "the program's own window: its corners cut"
else
    echo "SKIP: no session bus or python3-dbus for KWin's screenshots: the window's corners not looked at"
fi
kill -TERM "$own_pid"
wait_exit "$prog" 10 || fail "SIGTERM did not end the program"
wait_until 5 listed_shown || fail "the hidden window was not shown again when the program ended: $(line)"
echo "low rule: window minimised, nice 19, shown again at the end; the program's own window listed"

as_wl_user "$exe" --action close "$handle" || fail "--action close: status $?"
wait_exit "$gtk" 10 || fail "--action close did not close the window"
as_wl_user "$tool" list | grep -q "Plasma test window" && fail "the closed window is still listed"
echo "actions: close"

if [ -z "$x_display" ]; then
    echo "SKIP: no XWayland here (Xwayland is not installed or did not start): X programs' windows not checked"
else
    as_wl_user "$wl_tools/vt_test_window" --class Chromium --title "Casino - Chromium" --size 400x300 \
        --role pop-up >"$work/xwin" 2>"$work/xwin.log" &
    pids+=("$!")
    wait_until 10 test -s "$work/xwin" || fail "the X window was not made: $(cat "$work/xwin.log")"
    xid=$(head -n1 "$work/xwin")
    xline() { as_wl_user "$tool" list | grep -P "\tCasino - Chromium$"; }
    wait_until 10 xline >/dev/null || fail "the X window is not listed: $(as_wl_user "$tool" list)"
    listed_once() { [ "$(xline | wc -l)" = 1 ]; }
    wait_until 5 listed_once || fail "the X window is listed other than once: $(xline)"
    read -r xhandle _ xstates _ < <(xline)
    [ "$xhandle" = "$xid" ] || fail "the X window is listed as $xhandle, not as its X id $xid: $(xline)"
    xmapped() { as_wl_user xwininfo -id "$xid" 2>/dev/null | grep -q 'Map State: IsViewable'; }
    as_wl_user "$exe" --action hide "$xid" || fail "--action hide on the X window: status $?"
    wait_until 5 bash -c "! DISPLAY=$x_display runuser -u $wl_user -- xwininfo -id $xid | grep -q IsViewable" ||
        fail "--action hide left the X window on the screen"
    as_wl_user "$exe" --action show "$xid" || fail "--action show on the X window: status $?"
    wait_until 5 xmapped || fail "--action show did not bring the X window back"
    echo "XWayland: the X window listed once under its X id ($xstates), hidden off the screen and shown"

    # The pop-up blocker judges the X programs' windows as under X11, and leaves native windows
    # alone: Plasma does not say which a browser opened as pop-ups. The native window here is
    # named as a browser's, with the same title as the X pop-up (another process: not its twin).
    cat >"$wl_run/gtk_plain.py" <<'PY'
import sys
import gi
gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk
GLib.set_prgname(sys.argv[1])
w = Gtk.Window(title=sys.argv[2])
w.set_default_size(300, 200)
w.connect("destroy", Gtk.main_quit)
w.show_all()
# A dialog of the window, as programs make their settings windows.
d = Gtk.Dialog(title="Prize settings", transient_for=w)
d.set_default_size(200, 100)
d.show_all()
Gtk.main()
PY
    chmod 644 "$wl_run/gtk_plain.py"
    as_wl_user env GDK_BACKEND=wayland NO_AT_BRIDGE=1 "$py" "$wl_run/gtk_plain.py" chromium "Win a Free Prize" \
        >"$work/native.log" 2>&1 &
    pids+=("$!")
    native_line() { as_wl_user "$tool" list | grep -P "\tchromium\tWin a Free Prize$"; }
    wait_until 15 native_line >/dev/null || fail "the native window is not listed: $(as_wl_user "$tool" list)"
    native_pid=$(native_line | cut -f2)
    dialog_line() { as_wl_user "$tool" list | grep -P "\tchromium\tPrize settings$"; }
    wait_until 10 dialog_line >/dev/null || fail "the dialog is not listed: $(as_wl_user "$tool" list)"
    dialog_line | cut -f3 | grep -q '^....d' || fail "the dialog is not listed as one: $(dialog_line)"
    native_line | cut -f3 | grep -q '^....n' || fail "the dialog's owner is not a plain window: $(native_line)"
    printf 'show_tray=0,block_pops=1,allow_pops=0,\0' >"$work/settings.dat"
    [ "$(id -u)" != 0 ] || chown "$wl_user" "$work/settings.dat"
    as_wl_user env QT_QPA_PLATFORM=wayland "$exe" >"$work/gui2.log" 2>&1 &
    prog=$!
    pids+=("$prog")
    wait_until 15 own >/dev/null || fail "the program's window did not come: $(tail -n5 "$work/gui2.log")"
    as_wl_user "$wl_tools/vt_test_window" --class chromium --title "Win a Free Prize" --size 400x300 \
        --role pop-up >"$work/xpop" 2>&1 &
    xpop=$!
    pids+=("$xpop")
    wait_exit "$xpop" 15 || fail "the X pop-up was not closed: $(as_wl_user "$tool" list)"
    [ "$status" = 0 ] || fail "the X pop-up's program ended with $status, not by the close request"
    native_line | cut -f3 | grep -q '^v-' || fail "the native window was hidden: $(native_line)"
    dialog_line | cut -f3 | grep -q '^v-' || fail "the native dialog was hidden: $(dialog_line)"
    kill -0 "$native_pid" || fail "the native window's program was ended"
    kill -TERM "$(own | cut -f2 | head -n1)"
    wait_exit "$prog" 10 || fail "SIGTERM did not end the program"
    echo "pop-up blocker: the X pop-up closed, the native window of the same title and its dialog left alone"
fi
echo "1 passed, 0 failed"
