#!/usr/bin/env bash
# What the program costs while it runs hidden behind its tray icon with the default settings
# (its update cycle every 500 ms), next to btop refreshing every 500 ms, both measured over the
# same seconds so that both see the same machine.
# Run by hand: bench/idle_cost.sh build/velocitrone [SECONDS] [EXTRA_PROCESSES]
# With METRICS_PORT=N set, the Options' metrics endpoint is on at that port (the other choices at
# their design values) and scraped every 15 s, as a fleet's Prometheus would.
# Uses $DISPLAY, else starts a private Xvfb with openbox (scripts/xserver) for the run.
# Needs btop and tmux (not dependencies of the program).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$(realpath "$1")
secs=${2:-60}
extra=${3:-0}
tick=$(getconf CLK_TCK)
for tool in btop tmux; do
    command -v "$tool" >/dev/null || { echo "idle_cost.sh: $tool is not installed" >&2; exit 2; }
done

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS/ { print $2 }' "/proc/$1/status"; }
alive() { kill -0 "$1" 2>/dev/null; }

work=$(mktemp -d)
# A tmux server of our own, so that no other session of the user's is touched.
tmux_() { tmux -L "idle-cost-$$" "$@"; }
sleepers=()
xpids=()
pid=
cleanup() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    tmux_ kill-server 2>/dev/null || true
    [ ${#sleepers[@]} -gt 0 ] && kill "${sleepers[@]}" 2>/dev/null || true
    [ ${#xpids[@]} -gt 0 ] && kill "${xpids[@]}" 2>/dev/null || true
    # btop may still be writing its files while it ends.
    for _ in 1 2 3 4 5; do
        rm -rf "$work" 2>/dev/null && break
        sleep 0.2
    done
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
    read -r DISPLAY xpid wmpid < <("$here/../scripts/xserver")
    export DISPLAY
    xpids=("$wmpid" "$xpid")
fi

for ((i = 0; i < extra; i++)); do
    sleep 3600 &
    sleepers+=("$!")
done

# The program: a private copy, so that its files land in a temporary folder. A "traybar" start
# waits 10 s before its windows and cycle start.
cp "$exe" "$work/velocitrone"
if [ -n "${METRICS_PORT:-}" ]; then
    # The design's settings file with the endpoint ticked (a missing name would read as unticked).
    design=$(sed -n '/DesignSettingsText =/,/;$/p' "$here/../tests/support/design_settings.h" |
        sed -n 's/^ *"\(.*\)";\{0,1\}$/\1/p' | tr -d '\n')
    printf '%s\0' "${design/metrics_serve=0,metrics_port=9587,/metrics_serve=1,metrics_port=$METRICS_PORT,}" \
        >"$work/settings.dat"
fi
HOME=$work XDG_CONFIG_HOME=$work/.config XDG_DATA_HOME=$work/.local XDG_SESSION_ID="idle-cost-$$" \
    "$work/velocitrone" traybar >/dev/null 2>&1 &
pid=$!

# btop in a terminal of its own, refreshing every 500 ms.
mkdir -p "$work/.config/btop"
echo 'update_ms = 500' >"$work/.config/btop/btop.conf"
HOME=$work XDG_CONFIG_HOME=$work/.config tmux_ new-session -d -x 200 -y 50 "exec btop"
bpid=$(tmux_ list-panes -F '#{pane_pid}' | head -n 1)

sleep 14
if [ -n "${METRICS_PORT:-}" ]; then
    curl -sf -o /dev/null "http://127.0.0.1:$METRICS_PORT/metrics" ||
        { echo "idle_cost.sh: the metrics endpoint does not answer" >&2; exit 1; }
    (while sleep 15; do curl -s -o /dev/null "http://127.0.0.1:$METRICS_PORT/metrics"; done) &
    sleepers+=("$!")
fi
alive "$pid" || { echo "idle_cost.sh: the program ended before the measurement" >&2; exit 1; }
alive "$bpid" || { echo "idle_cost.sh: btop ended before the measurement" >&2; exit 1; }
a=$(cpu_ticks "$pid")
c=$(cpu_ticks "$bpid")
sleep "$secs"
b=$(cpu_ticks "$pid")
d=$(cpu_ticks "$bpid")
rss=$(rss_kb "$pid")
brss=$(rss_kb "$bpid")
# Processes come and go while they are counted.
procs=$( (ls -d /proc/[0-9]* 2>/dev/null || true) | wc -l)

awk -v p=$((b - a)) -v q=$((d - c)) -v t="$tick" -v s="$secs" -v r="$rss" -v br="$brss" -v n="$extra" \
    -v all="$procs" 'BEGIN {
    printf "processes %d (extra %d) over %d s: velocitrone %d ticks (%.1f/min, RSS %.1f MB), btop %d ticks (%.1f/min, RSS %.1f MB), ratio %.2f\n",
        all, n, s, p, 60 * p / s, r / 1024, q, 60 * q / s, br / 1024, (q > 0 ? p / q : 0)
}'
