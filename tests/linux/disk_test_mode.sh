#!/usr/bin/env bash
# velocitrone --disk-test on this machine: the steps and both speeds are printed, a file of the
# old test's name in the folder is left alone, no test file is left behind, the program's memory
# stays below the available memory less the reserve, and a folder without room or where no file
# can be made says so with status 1.
set -euo pipefail
exe=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

kib() { awk -v k="$1" '$1 == k":" { print $2 }' /proc/meminfo; }
mkdir "$dir/test"
printf 'a file of the user\n' >"$dir/test/temp67623.dat"
avail=$(kib MemAvailable)

# The cache clearing claims the available memory less the reserve: on a large machine that is
# many gigabytes touched page by page. Where a mount namespace can be had, the program reads a
# /proc/meminfo that shows 2 GiB available, so the run is quick and must keep within those.
limit=$(( avail - 262144 ))
cmd=("$exe" --disk-test "$dir/test")
if unshare -m --propagation private true 2>/dev/null; then
    sed "s/^MemAvailable:.*/MemAvailable:    2097152 kB/" /proc/meminfo >"$dir/meminfo"
    limit=$(( 2097152 - 262144 ))
    cmd=(unshare -m --propagation private bash -c 'mount --bind "$1" /proc/meminfo && exec "${@:2}"' _
        "$dir/meminfo" "${cmd[@]}")
fi
"${cmd[@]}" >"$dir/out" 2>&1 &
pid=$!
peak=0
while kill -0 $pid 2>/dev/null; do
    # The program itself, which may run below the namespace's shell.
    for p in $pid $(pgrep -P $pid 2>/dev/null || true); do
        hwm=$(awk '$1 == "VmHWM:" { print $2 }' /proc/$p/status 2>/dev/null || true)
        [ -n "$hwm" ] && (( hwm > peak )) && peak=$hwm
    done
    sleep 0.05
done
wait $pid || fail "the test ended with status $?: $(cat "$dir/out")"
expected="Status
Testing Write Speed 100%
Clearing File Cache 100%
Testing Read Speed 100%
Results"
[ "$(head -n 5 "$dir/out")" = "$expected" ] || fail "the test printed: $(cat "$dir/out")"
tail -n 2 "$dir/out" | head -n 1 | grep -Eq '^Write speed: [0-9]+ MB/s$' || fail "no write speed: $(cat "$dir/out")"
tail -n 1 "$dir/out" | grep -Eq '^Read speed: [0-9]+ MB/s$' || fail "no read speed: $(cat "$dir/out")"
[ "$(cat "$dir/test/temp67623.dat")" = "a file of the user" ] || fail "the user's file was changed"
[ "$(ls -A "$dir/test")" = "temp67623.dat" ] || fail "left behind: $(ls -A "$dir/test")"
(( peak < limit )) || fail "peak memory $peak KiB, above $limit KiB"

status=0
"$exe" --disk-test "$dir/missing" >"$dir/none" 2>&1 || status=$?
[ $status = 1 ] || fail "a missing folder gave status $status"
[ "$(tail -n 1 "$dir/none")" = "Unable to Create Test File" ] || fail "missing folder: $(cat "$dir/none")"

# A file system with too little room: a small tmpfs in a mount namespace of its own, where
# that is allowed (root).
mkdir "$dir/small"
if unshare -m --propagation private mount -t tmpfs -o size=64m tmpfs "$dir/small" 2>/dev/null; then
    status=0
    unshare -m --propagation private bash -c 'mount -t tmpfs -o size=64m tmpfs "$1" && "$2" --disk-test "$1" &&
        [ -z "$(ls -A "$1")" ]' _ "$dir/small" "$exe" >"$dir/full" 2>&1 || status=$?
    [ $status = 1 ] || fail "a small file system gave status $status"
    [ "$(tail -n 1 "$dir/full")" = "Not enough free disk space" ] || fail "small file system: $(cat "$dir/full")"
fi

status=0
"$exe" --disk-test "$dir/test" extra >"$dir/bad" 2>&1 || status=$?
[ $status = 2 ] || fail "two folders gave status $status"
echo "disk-test mode: ok ($(tail -n 2 "$dir/out" | tr '\n' ' ')peak $peak KiB, limit $limit KiB)"
