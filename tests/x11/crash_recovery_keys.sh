#!/usr/bin/env bash
# Crash recovery from its quick key: a tap of CTRL+SHIFT+R does nothing; held, a program started
# after Velocitrone that spins on every processor (above half of the machine, whatever its size)
# is ended within seconds, the progress dialog shows and closes, and a program that uses one
# processor of many, the session (the X server, the window manager, this script) and the program
# itself stay. It runs in a private PID namespace, so that nothing outside the test (other work
# on a shared machine) can be stopped: the second step of recovery ends the newest tasks while the
# machine stays loaded, and on a busy machine it stays loaded.
set -euo pipefail
here=$(dirname "$0")
source "$here/../support/x11_lib.sh"
if [ -z "${VT_PIDNS:-}" ]; then
    [ "$(id -u)" = 0 ] && unshare -p -f -n --mount-proc true 2>/dev/null || {
        echo "needs root and PID namespaces"
        exit 77
    }
    # The test's shell is not the namespace's first process: as root the program leaves alone
    # root's processes outside its own session, which is the shell's descendants.
    exec env VT_PIDNS=1 VT_ISOLATED=1 unshare -p -f -n --mount-proc \
        sh -c 'ip link set lo up 2>/dev/null; bash "$0" "$@"' "$0" "$@"
fi
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY"
setup_copy "$1"
# A hog can take more than half of the machine only where this test may use more than half of
# its processors (a container may be given fewer than the machine has).
online=$(getconf _NPROCESSORS_ONLN)
if [ $((2 * $(nproc))) -le "$online" ]; then
    echo "this test may use $(nproc) of $online processors: no hog can take more than half"
    exit 77
fi

alive() { kill -0 "$1" 2>/dev/null && ! ps -o stat= -p "$1" | grep -q Z; }
dialog_shown() { xdotool search --onlyvisible --name '^Automatic Crash Recovery$' >/dev/null 2>&1; }
# The window manager's check window lives as long as the window manager; asking for it also
# asks the X server.
wm_window=$(xprop -root _NET_SUPPORTING_WM_CHECK | awk '{print $NF}')
session_alive() { xprop -id "$wm_window" _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1; }
session_alive || fail "no window manager before the test"

# One processor of many, started before the program: never a new task, and far below half of
# the machine while the hog below runs at a higher priority.
spin_cpu 1
mild=$spinner

"$exe" 2>/dev/null & # the design's settings: crash recovery and its quick key on
prog=$!
pids+=("$prog")
wait_window "$prog" 15 || fail "no main window"
sleep 1

# A tap, as a browser's hard reload is pressed, does nothing: the combination must be held. It
# comes before the hog below, which would slow the key presses' own tools into a longer press.
xdotool keydown ctrl+shift+r
sleep 0.15
xdotool keyup ctrl+shift+r
deadline=$(($(now_ms) + 2000))
while [ "$(now_ms)" -lt "$deadline" ]; do
    dialog_shown && fail "a tap of 150 ms started crash recovery"
    sleep 0.1 || true
done
alive "$mild" || fail "a tap of 150 ms ended a program"

# Every processor the program sees, in one process, at a raised priority so that it stays above
# half of the machine beside other work.
spin_cpu dominant
hog=$spinner

# Held, as a person holds the keys in an emergency: half a second is the rule, and the hold is
# long enough that a loaded machine's late polls still see it.
xdotool keydown ctrl+shift+r
sleep 1.5
xdotool keyup ctrl+shift+r
shown=0
deadline=$(($(now_ms) + 60000))
while [ "$(now_ms)" -lt "$deadline" ]; do
    dialog_shown && shown=1
    if [ $shown = 1 ] && ! dialog_shown && ! alive "$hog"; then
        break
    fi
    sleep 0.1 || true
done
[ $shown = 1 ] || fail "the dialog \"Automatic Crash Recovery\" never showed"
! dialog_shown || fail "the dialog did not close"
alive "$hog" && fail "the program spinning on all $online processors still runs"
alive "$mild" || fail "the program using one processor of $online was ended"
alive "$prog" || fail "the program ended itself"
session_alive || fail "the X server or the window manager was ended"
kill -TERM "$prog"
wait_exit "$prog" 10 || fail "SIGTERM did not end the program"
echo "crash recovery quick key: the hog on $online processors ended; the one-processor program, the session and the program kept"
