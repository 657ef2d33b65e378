#!/usr/bin/env bash
# The two benchmark buttons clicked on the window under a real X server. "Detect Internet Speed"
# on the Internet page, against our own speed-test server on loopback in a private network
# namespace: the empty connection speed is filled in with its unit and type (saved at exit), the
# served page is kept as speed_test.dat, the test file is fetched at least three times and never
# after the dialog closed. "Test Disk Performance" on the Disk page, with small memory figures in
# a private mount namespace: the file is read past the cache where the folder allows it, the
# maximum read and write speeds rise at least to 256 MB over the test's time (saved at exit) and
# no test file is left in the program's folder.
set -euo pipefail
here=$(dirname "$0")
source "$here/../support/x11_lib.sh"
if [ -z "${VT_BENCH_NS:-}" ]; then
    [ "$(id -u)" = 0 ] && unshare -n -m --propagation private true 2>/dev/null || exit 77
    exec env VT_BENCH_NS=1 VT_ISOLATED=1 unshare -n -m --propagation private \
        sh -c 'ip link set lo up 2>/dev/null; exec bash "$0" "$@"' "$0" "$@"
fi
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY"
server="$(dirname "$1")/tools/speed_test_server"
[ -x "$server" ] && command -v curl >/dev/null || exit 77
setup_copy "$1"

# The cache clearing claims the available memory less a reserve, page by page: with 2 GiB shown
# as available the test stays quick on a large machine.
sed "s/^MemAvailable:.*/MemAvailable:    2097152 kB/" /proc/meminfo >"$work/meminfo"
mount --bind "$work/meminfo" /proc/meminfo

"$server" --port 0 --pace-ms 20 >"$work/server.log" 2>&1 &
pids+=("$!")
for _ in $(seq 100); do [ -s "$work/server.log" ] && break; sleep 0.05; done
port=$(head -n 1 "$work/server.log")
[[ $port =~ ^[0-9]+$ ]] || fail "the server printed no port: $(cat "$work/server.log")"
printf 'SPEED_TEST_LINK=http://127.0.0.1:%s/speed_test/speed_test_link.htm\n' "$port" >"$work/links.ini"
requests() { grep -c "^GET /speed_test/test.dat$" "$work/server.log" || true; }

printf 'con_speed=,max_r=0,max_w=0,show_tray=0,\0' >"$work/settings.dat"
setting() { tr '\0' '\n' <"$work/settings.dat" | tr ',' '\n' | sed -n "s/^$1=//p"; }

"$exe" 2>"$work/stderr" &
prog=$!
pids+=("$prog")
wait_window "$prog" 15 || fail "no main window"

click() {
    xdotool windowactivate --sync "$win" 2>/dev/null || true
    xdotool mousemove --window "$win" "$1" "$2" click 1
}
# Waits up to $2 seconds for the progress dialog, named after the test it shows, to be shown (or,
# with "gone" as $3, hidden).
wait_dialog() {
    local deadline=$(($(now_ms) + $2 * 1000)) shown
    while [ "$(now_ms)" -lt "$deadline" ]; do
        shown=no
        xdotool search --all --onlyvisible --pid "$prog" --name "^$1\$" >/dev/null 2>&1 && shown=yes
        [ "${3:-}" = gone ] && [ $shown = no ] && return 0
        [ "${3:-}" != gone ] && [ $shown = yes ] && return 0
        sleep 0.1
    done
    return 1
}

# The side menu's items lie 32 pixels apart from (77, 119); each page's button where the page's
# layout puts it.
click 77 $((119 + 32 * 3)) # Internet
sleep 0.5
click 373 408 # Detect Internet Speed
wait_dialog "Detecting Internet Speed" 15 || fail "no dialog after a click on Detect Internet Speed"
# Up to 10 s to connect and 20 s a transfer, about 3 s of test and closing, 3 s with the result.
wait_dialog "Detecting Internet Speed" 90 gone || fail "the speed test's dialog stayed"
n=$(requests)
(( n >= 3 )) || fail "only $n requests of the test file"
[ -s "$work/speed_test.dat" ] || fail "the served page was not kept as speed_test.dat"
cmp -s "$work/speed_test.dat" <(curl -s "http://127.0.0.1:$port/speed_test/speed_test_link.htm") ||
    fail "speed_test.dat is not the served page"

click 77 $((119 + 32 * 4)) # Disk
sleep 0.5
# A watcher of its own, quick however busy the X server is, looks at the open flags of the test
# file meanwhile: read past the cache where the folder allows it.
python3 - "$prog" >"$work/direct" <<'EOF_PY' &
import os, sys, time
fds = "/proc/%s/fd" % sys.argv[1]
seen = "no"
while seen == "no" and os.path.isdir(fds):
    try:
        for fd in os.listdir(fds):
            try:
                if "velocitrone-disk-test-" in os.readlink(fds + "/" + fd):
                    with open(fds + "info/" + fd) as info:
                        for line in info:
                            if line.startswith("flags:") and int(line.split()[1], 8) & os.O_DIRECT:
                                seen = "yes"
            except OSError:
                pass
    except OSError:
        pass
    time.sleep(0.01)
print(seen)
EOF_PY
watcher=$!
pids+=("$watcher")
start=$(now_ms)
click 235 478 # Test Disk Performance
wait_dialog "Testing Disk Performance" 15 || fail "no dialog after a click on Test Disk Performance"
wait_dialog "Testing Disk Performance" 300 gone || fail "the disk test's dialog stayed"
seconds=$(( ($(now_ms) - start + 999) / 1000 ))
allows_direct=no
dd if=/dev/zero of="$work/probe" bs=4096 count=1 oflag=direct status=none 2>/dev/null && allows_direct=yes
rm -f "$work/probe"
[ "$(requests)" = "$n" ] || fail "the test file was fetched after the speed test ended"
left=$(find "$work" -maxdepth 1 -name 'velocitrone-disk-test-*')
[ -z "$left" ] || fail "left behind: $left"
sleep 1.5 # the update cycle shows the raised peaks

kill -TERM "$prog"
wait_exit "$prog" 10 || fail "SIGTERM did not end the program"
[ "$status" = 0 ] || fail "exit status $status: $(cat "$work/stderr")"
wait "$watcher" || true
[ "$(cat "$work/direct")" = $allows_direct ] ||
    fail "read past the cache: $(cat "$work/direct"), where the folder allows it: $allows_direct"
speed=$(setting con_speed) unit=$(setting con_speed_unit) type=$(setting con_type)
[[ $speed =~ ^[0-9]+(\.[0-9]+)?$ ]] || fail "con_speed was not filled in: \"$speed\""
[[ $unit =~ ^[01]$ ]] && [[ $type =~ ^[012]$ ]] || fail "unit $unit and type $type not chosen"
# Each phase moved 256 MB within the time the dialog was shown: the peaks are at least that rate.
floor=$(( 256 / seconds ))
read_peak=$(setting max_r) write_peak=$(setting max_w)
(( read_peak >= floor && write_peak >= floor )) ||
    fail "the Disk page's peaks stayed below $floor MB/s: read $read_peak, write $write_peak"
echo "speed $speed (unit $unit, type $type) from $n downloads; disk peaks read $read_peak, write $write_peak MB/s" \
    "(at least $floor after a test of $seconds s)"
echo "1 passed, 0 failed"
