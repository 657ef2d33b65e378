#!/usr/bin/env bash
# velocitrone --disk-test on this machine: the steps and both speeds are printed, a file of the
# old test's name in the folder is left alone, no test file is left behind, the program's memory
# stays below the available memory less the reserve, the file is read past the cache where the
# file system allows it and through the emptied cache where it does not (ramfs), and a folder
# without room or where no file can be made says so with status 1.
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
# The open flags' bit for reads past the cache (O_DIRECT differs between processors).
odirect=$(python3 -c 'import os; print(os.O_DIRECT)' 2>/dev/null || true)

# Runs a command with its output in $1 and watches the program, which may run below the
# namespace's shell: its peak memory in $peak (KiB) and, in $direct, whether its test file was
# ever open for reads past the cache. Ends with the command's status.
watch_run() {
    local out=$1 pid p fd flags hwm
    shift
    "$@" >"$out" 2>&1 &
    pid=$!
    peak=0 direct=no
    while kill -0 $pid 2>/dev/null; do
        for p in $pid $(pgrep -P $pid 2>/dev/null || true); do
            hwm=$(awk '$1 == "VmHWM:" { print $2 }' /proc/$p/status 2>/dev/null || true)
            [ -n "$hwm" ] && (( hwm > peak )) && peak=$hwm
            [ -n "$odirect" ] || continue
            for fd in /proc/$p/fd/*; do
                case $(readlink "$fd" 2>/dev/null || true) in
                *velocitrone-disk-test-*)
                    flags=$(awk '$1 == "flags:" { print $2 }' "/proc/$p/fdinfo/${fd##*/}" 2>/dev/null || true)
                    [ -n "$flags" ] && (( 8#$flags & odirect )) && direct=yes ;;
                esac
            done
        done
        sleep 0.02
    done
    wait $pid
}

# Whether a folder's file system takes direct transfers at all.
allows_direct() {
    if dd if=/dev/zero of="$1/probe" bs=4096 count=1 oflag=direct status=none 2>/dev/null; then
        rm -f "$1/probe"
        echo yes
    else
        rm -f "$1/probe"
        echo no
    fi
}

# The steps and both speeds, as a finished test prints them.
check_finished() {
    local expected="Status
Testing Write Speed 100%
Clearing File Cache 100%
Testing Read Speed 100%
Results"
    [ "$(head -n 5 "$1")" = "$expected" ] || fail "$2: the test printed: $(cat "$1")"
    tail -n 2 "$1" | head -n 1 | grep -Eq '^Write speed: [0-9]+ MB/s$' || fail "$2: no write speed: $(cat "$1")"
    tail -n 1 "$1" | grep -Eq '^Read speed: [0-9]+ MB/s$' || fail "$2: no read speed: $(cat "$1")"
}

watch_run "$dir/out" "${cmd[@]}" || fail "the test ended with status $?: $(cat "$dir/out")"
check_finished "$dir/out" "disk"
[ "$(cat "$dir/test/temp67623.dat")" = "a file of the user" ] || fail "the user's file was changed"
if [ -n "$odirect" ]; then
    [ "$direct" = "$(allows_direct "$dir/test")" ] || fail "read past the cache: $direct on $(stat -f -c %T "$dir/test")"
fi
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

# A file system that refuses direct transfers and keeps no size figures (ramfs; tmpfs takes direct
# transfers since Linux 6.6): the test reads through the emptied cache and finishes. In a mount
# namespace with the small memory figures (root only).
mkdir "$dir/ramfs"
if [ "${cmd[0]}" = unshare ] && unshare -m --propagation private mount -t ramfs ramfs "$dir/ramfs" 2>/dev/null; then
    status=0
    watch_run "$dir/ramfs.out" unshare -m --propagation private bash -c '
        mount --bind "$1" /proc/meminfo && mount -t ramfs ramfs "$2" || exit 9
        if dd if=/dev/zero of="$2/probe" bs=4096 count=1 oflag=direct status=none 2>/dev/null
        then exit 8; fi
        rm -f "$2/probe"
        "$3" --disk-test "$2" || exit
        [ -z "$(ls -A "$2")" ] || exit 7' _ "$dir/meminfo" "$dir/ramfs" "$exe" || status=$?
    [ $status != 8 ] || fail "ramfs took a direct transfer: the test would not reach the buffered reads"
    [ $status != 7 ] || fail "ramfs: a test file was left behind"
    [ $status = 0 ] || fail "ramfs: the test ended with status $status: $(cat "$dir/ramfs.out")"
    check_finished "$dir/ramfs.out" ramfs
    [ -z "$odirect" ] || [ $direct = no ] || fail "ramfs: the file was open for direct reads"
    (( peak < limit )) || fail "ramfs: peak memory $peak KiB, above $limit KiB"
fi

status=0
"$exe" --disk-test "$dir/test" extra >"$dir/bad" 2>&1 || status=$?
[ $status = 2 ] || fail "two folders gave status $status"
echo "disk-test mode: ok ($(tail -n 2 "$dir/out" | tr '\n' ' ')peak $peak KiB, limit $limit KiB)"
