#!/usr/bin/env bash
# The headless monitor: arguments, its table, and live loads on this machine while one core
# spins, a file is written and synced, and data flows over loopback. It needs no display and no
# single-instance rule, so it runs beside a windowed instance. Traffic over loopback is not
# network load: only the machine's adapters count.
set -euo pipefail
here=$(dirname "$0")
source "$here/../support/x11_lib.sh"
isolate "$0" "$@"
setup_copy "$1"

# Arguments.
"$exe" --help | grep -q -- '--monitor \[--interval MS\] \[--count N\]' || fail "--help does not list --monitor"
for bad in "--interval" "--interval 5" "--count 0" "--count x" "--frobnicate" "--interval 500 extra"; do
    # shellcheck disable=SC2086
    set +e
    out=$(env -u DISPLAY "$exe" --monitor $bad 2>"$work/err")
    status=$?
    set -e
    [ "$status" = 2 ] || fail "--monitor $bad: exit status $status, wanted 2"
    [ -z "$out" ] || fail "--monitor $bad printed a table"
    [ "$(wc -l <"$work/err")" = 1 ] || fail "--monitor $bad: not a one-line error: $(cat "$work/err")"
done

# A windowed instance holds the single-instance mutex; the monitor still runs, without a display.
if [ -n "${DISPLAY:-}" ]; then
    "$exe" &
    pids+=("$!")
    wait_window "$!" 15 || fail "the windowed instance showed no window"
fi
env -u DISPLAY "$exe" --monitor --interval 100 --count 3 >"$work/short" || fail "monitor exit status $?"
[ "$(wc -l <"$work/short")" = 4 ] || fail "want a header and 3 lines: $(cat "$work/short")"
head -n1 "$work/short" | grep -qx $'MS\tCPU\tRAM\tPAGE\tNET\tDISK_R\tDISK_W\tDISK_T\tRX_BITS\tPEAK_R\tPEAK_W' ||
    fail "header: $(head -n1 "$work/short")"
awk -F'\t' 'NR > 1 && (NF != 11 || $2 !~ /^[0-9]+\.[0-9]$/ || $9 !~ /^[0-9]+$/) { bad = 1 } END { exit bad }' \
    "$work/short" || fail "malformed lines: $(cat "$work/short")"

# Column $2 of the last line whose time is at least $3 ms, in file $1.
column_at() { awk -F'\t' -v col="$2" -v t="$3" 'NR > 1 && $1 >= t { v = $col } END { print v }' "$1"; }
# The largest value of column $2 among lines from $3 ms to $4 ms.
column_max() {
    awk -F'\t' -v col="$2" -v a="$3" -v b="$4" 'NR > 1 && $1 >= a && $1 <= b && $col > m { m = $col } END { print m + 0 }' "$1"
}
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# CPU: one of the machine's cores spins for the whole run.
bash -c 'while :; do :; done' &
spinner=$!
pids+=("$spinner")
env -u DISPLAY "$exe" --monitor --interval 500 --count 22 >"$work/cpu"
kill "$spinner"
cpu=$(column_at "$work/cpu" 2 10000)
# The processors online, as the program counts them (nproc counts only those this test may use).
cores=$(getconf _NPROCESSORS_ONLN)
# One busy core of N is 100/N percent; others' work on a shared machine only adds to it.
above "$cpu" "$(awk -v n="$cores" 'BEGIN { print 60 / n }')" ||
    fail "CPU $cpu % after 10 s with one of $cores cores busy"
echo "CPU with one of $cores cores spinning: $cpu %"
# The first row is already a measurement, not the start of a climb from zero.
first=$(awk -F'\t' 'NR == 2 { print $2 }' "$work/cpu")
above "$first" "$(awk -v n="$cores" 'BEGIN { print 60 / n }')" || fail "the first row read CPU $first %"

# Disk: write and sync files on a real disk (not a RAM file system) from 7 s on.
dir=$work
[ "$(stat -f -c %T "$dir")" = tmpfs ] && dir=$(dirname "$1")
env -u DISPLAY "$exe" --monitor --interval 500 --count 26 >"$work/disk" &
monitor=$!
pids+=("$monitor")
sleep 7
for i in 1 2 3 4; do
    dd if=/dev/zero of="$dir/vt-monitor-disk.$$" bs=1M count=24 conv=fsync status=none
    rm -f "$dir/vt-monitor-disk.$$"
    sleep 0.5
done
wait "$monitor"
before=$(column_at "$work/disk" 7 6500)
during=$(column_max "$work/disk" 7 7000 13000)
above "$during" 5 || fail "DISK_W stayed at $during % while 96 MiB were written and synced"
above "$during" "$before" || fail "DISK_W $during % while writing, $before % before"
echo "DISK_W before writing $before %, while writing up to $during %"

# Network: data flows to a listener on 127.0.0.1 for the whole run.
timeout 30 python3 - "$work/port" <<'PY' &
import socket, sys, threading, time
srv = socket.socket()
srv.bind(("127.0.0.1", 0))
srv.listen(1)
cli = socket.create_connection(srv.getsockname())
conn, _ = srv.accept()
def drain():
    while conn.recv(65536):
        pass
threading.Thread(target=drain, daemon=True).start()
open(sys.argv[1], "w").write(str(srv.getsockname()[1]))
chunk = b"v" * 16384
end = time.time() + 14
while time.time() < end:
    cli.sendall(chunk)
    time.sleep(0.005)
PY
pusher=$!
pids+=("$pusher")
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
env -u DISPLAY "$exe" --monitor --interval 200 --count 50 >"$work/net"
wait "$pusher" || true
net=$(column_max "$work/net" 5 2000 9000)
rx=$(column_max "$work/net" 9 2000 9000)
if [ -n "${VT_ISOLATED:-}" ]; then
    # The private namespace has the loopback and nothing else.
    [ "$net" = 0 ] && [ "$rx" = 0 ] || fail "loopback traffic counted as network load: NET $net %, $rx bits per second"
    echo "NET with loopback traffic only: $net % ($rx bits per second)"
else
    echo "NET while loopback traffic flowed (not isolated; the adapters' own traffic shows): up to $net %"
fi
