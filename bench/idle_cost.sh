#!/usr/bin/env bash
# What the program costs while it runs hidden behind its tray icon with the default settings
# (the probe refreshed every 500 ms), next to btop refreshing every 500 ms, over the same time.
# Run by hand with DISPLAY set: bench/idle_cost.sh build/velocitrone [SECONDS] [EXTRA_PROCESSES]
# Needs btop and tmux (not dependencies of the program).
set -euo pipefail
exe=$(realpath "$1")
secs=${2:-60}
extra=${3:-0}
tick=$(getconf CLK_TCK)

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS/ { print $2 }' "/proc/$1/status"; }

sleepers=()
for ((i = 0; i < extra; i++)); do
    sleep 3600 &
    sleepers+=("$!")
done
work=$(mktemp -d)
trap 'kill "${sleepers[@]}" 2>/dev/null || true; tmux kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

# The program: a private copy, so its files land in a temporary folder; "traybar" waits 10 s
# before its cycle starts, so the measurement starts after that.
cp "$exe" "$work/velocitrone"
HOME=$work XDG_CONFIG_HOME=$work/.config XDG_DATA_HOME=$work/.local "$work/velocitrone" traybar 2>/dev/null &
pid=$!
sleep 12
a=$(cpu_ticks "$pid")
sleep "$secs"
b=$(cpu_ticks "$pid")
rss=$(rss_kb "$pid")
kill "$pid"
wait "$pid" || true

# btop in a terminal of its own, refreshing every 500 ms.
mkdir -p "$work/.config/btop"
echo 'update_ms = 500' >"$work/.config/btop/btop.conf"
HOME=$work XDG_CONFIG_HOME=$work/.config tmux new-session -d -x 200 -y 50 "btop"
sleep 3
bpid=$(pgrep -n -x btop)
c=$(cpu_ticks "$bpid")
sleep "$secs"
d=$(cpu_ticks "$bpid")

awk -v p=$((b - a)) -v q=$((d - c)) -v t="$tick" -v s="$secs" -v r="$rss" -v n="$extra" 'BEGIN {
    vp = 100 * p / t / s; bp = 100 * q / t / s
    printf "extra processes %d: velocitrone %.2f %% of one core (RSS %.1f MB), btop %.2f %%, ratio %.2f\n",
        n, vp, r / 1024, bp, (bp > 0 ? vp / bp : 0)
}'
