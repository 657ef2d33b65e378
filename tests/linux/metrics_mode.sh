#!/usr/bin/env bash
# --metrics and --metrics-textfile on this machine: the exposition served on loopback and
# written to a file, the end on SIGTERM, status 2 when it cannot listen or lacks its token, and
# 401 without the token on an address other than loopback (in a private network namespace).
set -euo pipefail
exe=$1
fail() { echo "FAIL: $*"; [ -f "$work/err" ] && cat "$work/err"; exit 1; }
command -v curl >/dev/null || { echo "SKIP: curl is not installed"; exit 77; }
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
cp "$exe" "$work/velocitrone"
exe=$work/velocitrone
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME"

# Waits for the "serving metrics at URL" line and prints the URL.
served_url() {
    for _ in $(seq 100); do
        url=$(sed -n 's/^velocitrone: serving metrics at //p' "$1")
        [ -n "$url" ] && { echo "$url"; return 0; }
        sleep 0.1
    done
    return 1
}

# Served on loopback at a port the system picks; a speed saved in settings.dat is what the
# network load is measured against, and a disk maximum typed on the Disk page makes the write load
# meaningful from the start.
printf '%s\0' "con_speed=8,con_speed_unit=1,max_w=100," >"$work/settings.dat"
env -u DISPLAY "$exe" --metrics --listen 127.0.0.1:0 --interval 200 2>"$work/err" &
pid=$!
pids+=("$pid")
url=$(served_url "$work/err") || fail "no serving line"
sleep 1.5
curl -sS -D "$work/headers" -o "$work/body" "$url" || fail "no answer from $url"
grep -qi '^Content-Type: text/plain; version=0.0.4; charset=utf-8' "$work/headers" || fail "content type: $(cat "$work/headers")"
# A fresh start gives no other disk load (its peak is only what the first readings set).
[ "$(grep -c '^velocitrone_load_ratio{resource="[a-z_]*"} ' "$work/body")" = 5 ] || fail "five loads"
grep -q '^velocitrone_load_ratio{resource="disk_write"} ' "$work/body" || fail "the saved maximum's load"
! grep -q '^velocitrone_load_ratio{resource="disk_\(read\|total\)' "$work/body" || fail "a disk load at a fresh start"
grep -q '^velocitrone_disk_written_bytes_total [0-9]' "$work/body" || fail "the disk byte counters"
# Compressed as Prometheus asks for it, with the same content type.
curl -sS -H 'Accept-Encoding: gzip' -D "$work/gz-headers" -o "$work/body.gz" "$url" || fail "no gzip answer"
grep -qi '^Content-Encoding: gzip' "$work/gz-headers" || fail "not gzip: $(cat "$work/gz-headers")"
grep -qi '^Content-Type: text/plain; version=0.0.4; charset=utf-8' "$work/gz-headers" || fail "gzip content type"
gzip -dc "$work/body.gz" | grep -q '^velocitrone_build_info{version="' || fail "the gzip body does not read"
awk '/^velocitrone_load_ratio/ { if ($2 < 0 || $2 > 1) bad = 1 } END { exit bad }' "$work/body" ||
    fail "a load outside 0..1"
grep -q '^velocitrone_connection_speed_bytes_per_second 1000125$' "$work/body" ||
    fail "speed: $(grep connection_speed "$work/body")"
grep -q '^velocitrone_processes [1-9]' "$work/body" || fail "no processes"
grep -q '^velocitrone_top_process_cpu_ratio{rank="1",name="' "$work/body" || fail "no busiest process"
grep -q '^velocitrone_build_info{version="' "$work/body" || fail "no build info"
! grep -q 'recover\|stopped\|popups\|rule_' "$work/body" || fail "the exporter runs no remedy yet counts one"
[ "$(curl -s -o /dev/null -w '%{http_code}' "${url%/metrics}/")" = 404 ] || fail "/ is not 404"
[ "$(curl -s -o /dev/null -w '%{http_code}' --path-as-is "${url%/metrics}/x/../metrics")" = 404 ] ||
    fail "a path with .. is not 404"

# A second exporter on the same port: a clear error and status 2, the first unharmed.
port=${url##*:}
port=${port%%/*}
set +e
env -u DISPLAY "$exe" --metrics --listen "127.0.0.1:$port" 2>"$work/err2"
status=$?
set -e
[ "$status" = 2 ] || fail "port in use: status $status"
grep -q "cannot listen on 127.0.0.1:$port: Address already in use" "$work/err2" || fail "message: $(cat "$work/err2")"
curl -sf -o /dev/null "$url" || fail "the first exporter stopped answering"

# SIGTERM ends it promptly with status 0.
start=$(date +%s%N)
kill -TERM "$pid"
set +e
wait "$pid"
status=$?
set -e
[ "$status" = 0 ] || fail "status $status after SIGTERM"
[ $(( ($(date +%s%N) - start) / 1000000 )) -lt 2000 ] || fail "slow to end"

# Cannot start: no token for another address, a missing or empty token file, an address this
# machine lacks, bad arguments: status 2 with a message each.
: >"$work/empty"
printf 'tok\n' >"$work/token"
chmod 600 "$work/token"
check2() {
    local want=$1
    shift
    set +e
    env -u DISPLAY "$exe" "$@" >/dev/null 2>"$work/err3"
    local s=$?
    set -e
    [ "$s" = 2 ] || fail "$*: status $s"
    grep -q -- "$want" "$work/err3" || fail "$*: $(cat "$work/err3")"
}
check2 "needs --token-file" --metrics --listen 0.0.0.0:0
check2 "cannot read the token file $work/missing" --metrics --listen 0.0.0.0:0 --token-file "$work/missing"
check2 "holds no token" --metrics --listen 127.0.0.1:0 --token-file "$work/empty"
check2 "cannot listen on 192.0.2.1:9587: Cannot assign requested address" \
    --metrics --listen 192.0.2.1:9587 --token-file "$work/token"
check2 "numeric address" --metrics --listen example.com:9587
check2 "--interval needs" --metrics --interval 5
check2 "unknown option --count for --metrics" --metrics --count 3
check2 "option --metrics-textfile needs a value" --metrics-textfile

# A token file others may read: a warning, and it still serves.
chmod 644 "$work/token"
env -u DISPLAY "$exe" --metrics --listen 127.0.0.1:0 --token-file "$work/token" 2>"$work/err" &
pid=$!
pids+=("$pid")
url=$(served_url "$work/err") || fail "no serving line with a readable token file"
grep -q "warning: the token file $work/token can be read by other users" "$work/err" || fail "no warning"
[ "$(curl -s -o /dev/null -w '%{http_code}' "$url")" = 401 ] || fail "no 401 without the token"
[ "$(curl -s -o /dev/null -w '%{http_code}' -H 'Authorization: Bearer tok' "$url")" = 200 ] || fail "token refused"
kill -TERM "$pid"
wait "$pid" || fail "status $? after SIGTERM"

# The textfile: written whole after every cycle, nothing else left in its folder.
mkdir "$work/textfiles"
env -u DISPLAY "$exe" --metrics-textfile "$work/textfiles/velocitrone.prom" --interval 100 2>"$work/err" &
pid=$!
pids+=("$pid")
sleep 1.5
grep -q '^velocitrone_self_resident_memory_bytes [1-9]' "$work/textfiles/velocitrone.prom" || fail "textfile"
kill -TERM "$pid"
wait "$pid" || fail "textfile status $?"
[ "$(ls "$work/textfiles")" = velocitrone.prom ] || fail "left in the folder: $(ls "$work/textfiles")"
check2 "" --metrics-textfile "$work/no/such/folder/v.prom"

# Another address than loopback, in a network namespace of its own: 401 without the token.
if command -v ip >/dev/null && unshare -n true 2>/dev/null; then
    unshare -n bash -c '
        set -e
        ip link set lo up
        # A private address: on a dummy interface where the kernel has them, else on lo itself
        # (the address, not the interface, is what makes it other than loopback).
        if ip link add d0 type dummy 2>/dev/null; then
            ip addr add 10.9.9.9/24 dev d0
            ip link set d0 up
        else
            ip addr add 10.9.9.9/32 dev lo
        fi
        "$1" --metrics --listen 10.9.9.9:9587 --token-file "$2" 2>"$3/err4" &
        pid=$!
        for _ in $(seq 50); do grep -q "serving metrics" "$3/err4" && break; sleep 0.1; done
        a=$(curl -s -o /dev/null -w "%{http_code}" http://10.9.9.9:9587/metrics)
        b=$(curl -s -o /dev/null -w "%{http_code}" -H "Authorization: Bearer wrong" http://10.9.9.9:9587/metrics)
        c=$(curl -s -o /dev/null -w "%{http_code}" -H "Authorization: Bearer tok" http://10.9.9.9:9587/metrics)
        kill -TERM $pid
        wait $pid
        echo "$a $b $c"
    ' _ "$exe" "$work/token" "$work" >"$work/ns" 2>&1 || fail "namespace run: $(cat "$work/ns")"
    [ "$(tail -1 "$work/ns")" = "401 401 200" ] || fail "non-loopback answers: $(cat "$work/ns")"
else
    echo "note: no private network namespace here; the non-loopback check was skipped"
fi
echo "metrics mode: ok"
