#!/usr/bin/env bash
# An installed program finds an earlier version's files in ~/.local/share/velocitrone and moves
# them to the XDG folders (settings and lists to ~/.config, the unpacked database to ~/.cache,
# logs, records and backups to ~/.local/state). Stopped by SIGTERM at random moments, every file
# stays whole in its old or its new place; the next start finishes the move. Runs in a private
# mount namespace: the executable's folder is read-only (an installed copy) and the old folder a
# tmpfs of its own, so the move crosses file systems and copies; a second round renames.
set -euo pipefail
exe=$1
fail() { echo "FAIL: $*"; exit 1; }
command -v unshare >/dev/null || exit 77
ns=(unshare -m --propagation private)
[ "$(id -u)" = 0 ] || ns=(unshare -r -m --propagation private)
"${ns[@]}" true 2>/dev/null || exit 77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/home"
cp "$exe" "$work/bin/velocitrone"
export work

# shellcheck disable=SC2016
"${ns[@]}" bash -c '
set -euo pipefail
fail() { echo "FAIL: $*"; exit 1; }
mount --bind "$work/bin" "$work/bin" && mount -o remount,bind,ro "$work/bin" || exit 77
home=$work/home
old=$home/.local/share/velocitrone
# file|its new folder
files=(
    "settings.dat|.config" "spwl.dat|.config" "apops.dat|.config" "links.ini|.config"
    "pldt.dat|.cache" "speed_test.dat|.cache"
    "startup_log.txt|.local/state" "startup_apps.txt|.local/state" "disabled.txt|.local/state"
    "removed.txt|.local/state" "reg_old.dat|.local/state" "inet_opt.dat|.local/state"
    "http_opt.dat|.local/state" "unknown.bin|.local/state"
)
fill() {
    rm -rf "$home/.config" "$home/.cache" "$home/.local/state" "$old"
    mkdir -p "$old"
    for f in "${files[@]}"; do
        name=${f%%|*}
        # Big enough that a copy takes a while, different in every file.
        head -c $((1048576 * (RANDOM % 8 + 1))) /dev/urandom >"$old/$name"
    done
    (cd "$old" && sha256sum -- *) >"$work/sums"
}
# The files hold random bytes, which settings.dat does not read as settings (status 1); what
# counts is that the program ends by itself, not killed by a signal.
start() {
    local s=0
    env -i PATH=/usr/bin:/bin HOME="$home" "$work/bin/velocitrone" --overview >/dev/null 2>&1 || s=$?
    [ "$s" -lt 128 ]
}
# Every file whole in its old or new place, and nothing else but our folders.
check() {
    local where=$1
    for f in "${files[@]}"; do
        name=${f%%|*} dir=${f#*|}
        want=$(grep " $name\$" "$work/sums" | cut -d" " -f1)
        found=""
        for p in "$old/$name" "$home/$dir/velocitrone/$name"; do
            [ -f "$p" ] && [ "$(sha256sum <"$p" | cut -d" " -f1)" = "$want" ] && found=$p
        done
        [ -n "$found" ] || fail "$where: $name is in neither place whole"
    done
}
for round in cross same; do
    stopped=0
    if [ "$round" = cross ]; then
        mkdir -p "$home/.local/share" && mount -t tmpfs tmpfs "$home/.local/share"
    fi
    # How long a whole start with its move takes on this machine, now: the signals fall within it.
    fill
    t0=$(date +%s%N)
    start || fail "$round: a start failed"
    span=$((($(date +%s%N) - t0) / 1000000 + 1))
    for i in $(seq 12); do
        fill
        env -i PATH=/usr/bin:/bin HOME="$home" "$work/bin/velocitrone" --overview >/dev/null 2>&1 &
        pid=$!
        # A random moment within the time a whole start takes.
        ms=$((RANDOM % span))
        sleep "$((ms / 1000)).$(printf %03d $((ms % 1000)))"
        kill -TERM "$pid" 2>/dev/null || true
        wait "$pid" || true
        check "$round $i after SIGTERM"
        [ -z "$(ls -A "$old" 2>/dev/null)" ] || stopped=$((stopped + 1))
        start || fail "$round $i: the next start failed"
        check "$round $i after the next start"
        for f in "${files[@]}"; do
            name=${f%%|*} dir=${f#*|}
            [ -f "$home/$dir/velocitrone/$name" ] || fail "$round $i: $name not moved to ~/$dir/velocitrone"
        done
        [ ! -e "$old" ] || fail "$round $i: the old folder is still there: $(ls -A "$old")"
        left=$(find "$home" -name "*.velocitrone-moving")
        [ -z "$left" ] || fail "$round $i: unfinished copies left: $left"
    done
    umount "$home/.local/share" 2>/dev/null || true
    echo "$round file system: 12 moves signalled at random moments within $span ms ($stopped stopped before the move ended), each finished whole"
done
# A file that already has a different copy in its new place is the user'"'"'s: both stay.
fill
mkdir -p "$home/.config/velocitrone"
echo newer >"$home/.config/velocitrone/settings.dat"
start || fail "start with a newer settings.dat"
[ "$(cat "$home/.config/velocitrone/settings.dat")" = newer ] || fail "the newer settings.dat was replaced"
[ -f "$old/settings.dat" ] || fail "the older settings.dat was lost"
echo "a newer file in the new place is kept, the old one left"
'
echo "1 passed, 0 failed"
