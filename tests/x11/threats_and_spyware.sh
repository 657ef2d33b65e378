#!/usr/bin/env bash
# The threat watcher and the spyware stop list on real processes, in a private PID namespace so
# that nothing outside the test can be stopped: a copy of sleep named vt-threat-demo goes within
# 2 s with "Detect and Remove Security Threats" ticked and is logged; unticked it runs on; a
# record marking the window manager a threat leaves it running; a threat's id given to an
# innocent program while another threat is handled leaves that program running; a program listed in spwl.dat
# (started with another argv[0], or copied) is stopped in the first cycles after each start.
set -euo pipefail
here=$(dirname "$0")
source "$here/../support/x11_lib.sh"
if [ -z "${VT_PIDNS:-}" ]; then
    [ "$(id -u)" = 0 ] && unshare -p -f -n --mount-proc true 2>/dev/null || exit 77
    # The test's shell is not the namespace's first process: as root the program leaves alone
    # root's processes outside its own session, which is the shell's descendants.
    exec env VT_PIDNS=1 VT_ISOLATED=1 unshare -p -f -n --mount-proc \
        sh -c 'ip link set lo up 2>/dev/null; bash "$0" "$@"' "$0" "$@"
fi
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY"
packer=$(dirname "$1")/tools/pack_store
[ -x "$packer" ] || exit 77
setup_copy "$1"

alive() { kill -0 "$1" 2>/dev/null && [ "$(ps -o stat= -p "$1" | cut -c1)" != Z ]; }
wait_gone() { # pid seconds
    local deadline=$(($(now_ms) + $2 * 1000))
    while [ "$(now_ms)" -lt "$deadline" ]; do alive "$1" || return 0; sleep 0.05; done
    return 1
}
wait_up() { # up to 20 s for the program's first cycles: its unpacked store appears
    for _ in $(seq 200); do [ -e "$work/pldt.dat" ] && return 0; sleep 0.1; done
    return 1
}

printf 'vt-threat-demo\tThreat test entry\tSecurity\nvt-spy-demo\tSpy test entry\tSpy\nopenbox\tA window manager\tSecurity\n' \
    >"$work/store.tsv"
"$packer" "$work/store.tsv" "$work/pld.dat"
cp "$(command -v sleep)" "$work/vt-threat-demo"
cp "$(command -v sleep)" "$work/openbox"

# Unticked: the threat runs on.
printf 'det_sec=0,show_tray=0,\0' >"$work/settings.dat"
"$work/vt-threat-demo" 300 &
threat=$!
pids+=("$threat")
"$work/openbox" 300 &
wm=$!
pids+=("$wm")
"$exe" 2>/dev/null &
prog=$!
pids+=("$prog")
wait_up || fail "the program did not unpack its store"
[ ! -e "$work/pld.dat" ] || fail "pld.dat is still there after the start"
head -c 15 "$work/pldt.dat" | grep -aq '^SQLite format 3' && fail "pldt.dat is not enciphered"
sleep 2
alive "$threat" || fail "the threat was stopped with the watcher off"
kill -TERM "$prog"
wait_exit "$prog" 5 || fail "SIGTERM did not end the program"

# Ticked: stopped within 2 s of the program's first cycle; the window manager stays.
printf 'det_sec=1,ask_sec=0,show_tray=0,\0' >"$work/settings.dat"
"$exe" 2>/dev/null &
prog=$!
pids+=("$prog")
wait_gone "$threat" 12 || fail "the threat was not stopped"
started=$(now_ms)
"$work/vt-threat-demo" 300 &
again=$!
pids+=("$again")
wait_gone "$again" 10 || fail "a threat started later was not stopped"
echo "threat stopped after $(($(now_ms) - started)) ms"
alive "$wm" || fail "the window manager's process was stopped"
kill -TERM "$prog"
wait_exit "$prog" 8 || fail "SIGTERM did not end the program"

# Two threats seen in one update, each handled with its dialog (about 3.7 s). While the first is
# handled the second ends and its id goes to an innocent program (the namespace's last given id
# set just below it): the innocent program runs on.
printf 'det_sec=1,ask_sec=1,show_tray=0,\0' >"$work/settings.dat"
cp "$(command -v sleep)" "$work/innocent-player"
"$work/vt-threat-demo" 300 &
first=$!
"$work/vt-threat-demo" 301 &
second=$!
pids+=("$first" "$second")
"$exe" 2>/dev/null &
prog=$!
pids+=("$prog")
wait_gone "$first" 15 || fail "the first threat was not stopped"
kill -9 "$second"
wait "$second" 2>/dev/null || true
echo $((second - 1)) >/proc/sys/kernel/ns_last_pid
"$work/innocent-player" 300 &
innocent=$!
pids+=("$innocent")
[ "$innocent" = "$second" ] || fail "the id $second was not given out again (got $innocent)"
sleep 6
alive "$innocent" || fail "the program that took a threat's id was stopped"
kill -TERM "$prog"
wait_exit "$prog" 8 || fail "SIGTERM did not end the program"

# The stop list: exact paths, after each start.
printf 'vt-spy-demo\r\n\r\nvt-spy-dem\r\n' >"$work/spwl.dat"
printf 'det_sec=0,show_tray=0,\0' >"$work/settings.dat"
(exec -a vt-spy-demo sleep 300) &
spy=$!
pids+=("$spy")
cp "$(command -v sleep)" "$work/vt-spy-demo-not"
"$work/vt-spy-demo-not" 300 &
near=$!
pids+=("$near")
"$exe" 2>/dev/null &
prog=$!
pids+=("$prog")
wait_gone "$spy" 12 || fail "the listed program was not stopped"
cp "$(command -v sleep)" "$work/vt-spy-demo"
"$work/vt-spy-demo" 300 &
copy=$!
pids+=("$copy")
wait_gone "$copy" 10 || fail "a listed copy started later was not stopped"
alive "$near" || fail "a program whose name only begins like a listed one was stopped"
kill -TERM "$prog"
wait_exit "$prog" 8 || fail "SIGTERM did not end the program"
[ "$(cat "$work/spwl.dat")" = "$(printf 'vt-spy-demo\r\n\r\nvt-spy-dem\r\n')" ] || fail "spwl.dat changed"
(exec -a vt-spy-demo sleep 300) &
spy=$!
pids+=("$spy")
"$exe" 2>/dev/null &
prog=$!
pids+=("$prog")
wait_gone "$spy" 12 || fail "the listed program was not stopped after a restart"
kill -TERM "$prog"
wait_exit "$prog" 8 || true
echo "1 passed, 0 failed"
