#!/usr/bin/env bash
# What the program costs while it runs hidden behind its tray icon with the default settings
# (its update cycle every 500 ms), next to btop, htop and top refreshing every 500 ms and a floor
# program (bench/idle_floor.c: the least reading a monitor of this machine can do), all measured
# over the same seconds in one private PID namespace, so that every one sees the same processes.
# A tray host (trayer) holds the program's icon, so its window really is hidden.
# Run by hand as root: [COMPARE=OTHER_BUILD] bench/idle_cost.sh build/velocitrone [SECONDS] [EXTRA_PROCESSES]
# With METRICS_PORT=N set, the Options' metrics endpoint is on at that port (the other choices at
# their design values) and scraped every 15 s, as a fleet's Prometheus would.
# CPU is the run time of all threads (/proc/PID/task/*/schedstat), which at rest is far finer
# than clock ticks. Starts a private Xvfb with openbox (scripts/xserver) inside the namespace.
# Needs btop, htop, tmux, trayer and a C compiler (not dependencies of the program); a peer that
# is missing is left out of the table.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$(realpath "$1")
secs=${2:-60}
extra=${3:-0}

# Into a private PID and network namespace of our own first: the peers then see the same few
# processes, and the program's single-instance rule meets no other run of it.
if [ -z "${IDLE_COST_INSIDE:-}" ]; then
    for tool in tmux trayer cc unshare; do
        command -v "$tool" >/dev/null || { echo "idle_cost.sh: $tool is not installed" >&2; exit 2; }
    done
    echo "machine: $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg)"
    IDLE_COST_INSIDE=$$ COMPARE=${COMPARE:+$(realpath "$COMPARE")} exec unshare -p -f -n --mount-proc bash "$0" "$exe" "$secs" "$extra"
fi
ip link set lo up 2>/dev/null || true
# Inside, this shell is pid 1: the names shared with the rest of the machine (tmux's socket)
# carry the outer pid instead.
run=$IDLE_COST_INSIDE

# Nanoseconds on a processor of all the threads of a process.
run_ns() {
    local sum=0 t v
    for t in /proc/"$1"/task/*/schedstat; do
        read -r v _ <"$t" 2>/dev/null || continue
        sum=$((sum + v))
    done
    echo "$sum"
}
status_kb() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; }
alive() { kill -0 "$1" 2>/dev/null; }

work=$(mktemp -d)
# A tmux server of our own, so that no other session of the user's is touched.
tmux_() { tmux -L "idle-cost-$run" "$@"; }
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

read -r DISPLAY xpid wmpid < <("$here/../scripts/xserver")
export DISPLAY
xpids=("$wmpid" "$xpid")
trayer --edge bottom --align right --widthtype pixel --width 64 --heighttype pixel --height 24 \
    >/dev/null 2>&1 &
xpids+=("$!")

for ((i = 0; i < extra; i++)); do
    sleep 3600 &
    sleepers+=("$!")
done

cc -O2 -o "$work/idle_floor" "$here/idle_floor.c"
"$work/idle_floor" &
fpid=$!
sleepers+=("$fpid")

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
HOME=$work XDG_CONFIG_HOME=$work/.config XDG_DATA_HOME=$work/.local XDG_SESSION_ID="idle-cost-$run" \
    "$work/velocitrone" traybar >/dev/null 2>&1 &
pid=$!

# The peers in terminals of their own, each refreshing every 500 ms.
names=(velocitrone floor)
pids=("$pid" "$fpid")
# With COMPARE=EXE another build of the program (an earlier one, say) runs beside it, in a
# folder and session of its own, measured in the same seconds.
if [ -n "${COMPARE:-}" ]; then
    mkdir -p "$work/compare"
    cp "$COMPARE" "$work/compare/velocitrone"
    HOME=$work/compare XDG_CONFIG_HOME=$work/compare/.config XDG_DATA_HOME=$work/compare/.local \
        XDG_SESSION_ID="idle-cost-compare-$run" "$work/compare/velocitrone" traybar >/dev/null 2>&1 &
    sleepers+=("$!")
    names+=(compared)
    pids+=("$!")
fi
peer() { # name, command line
    command -v "${2%% *}" >/dev/null || { echo "idle_cost.sh: ${2%% *} is not installed; left out" >&2; return; }
    HOME=$work XDG_CONFIG_HOME=$work/.config tmux_ new-window -d -t idle -n "$1" "exec $2" 2>/dev/null ||
        HOME=$work XDG_CONFIG_HOME=$work/.config tmux_ new-session -d -s idle -n "$1" -x 200 -y 50 "exec $2"
    names+=("$1")
    pids+=("$(tmux_ list-panes -t "idle:$1" -F '#{pane_pid}' | head -n 1)")
}
mkdir -p "$work/.config/btop"
echo 'update_ms = 500' >"$work/.config/btop/btop.conf"
peer btop "btop"
peer htop "htop -d 5"
peer top "top -d 0.5"

sleep 14
if [ -n "${METRICS_PORT:-}" ]; then
    curl -sf -o /dev/null "http://127.0.0.1:$METRICS_PORT/metrics" ||
        { echo "idle_cost.sh: the metrics endpoint does not answer" >&2; exit 1; }
    (while sleep 15; do curl -s -o /dev/null "http://127.0.0.1:$METRICS_PORT/metrics"; done) &
    sleepers+=("$!")
fi
for i in "${!pids[@]}"; do
    alive "${pids[$i]}" || { echo "idle_cost.sh: ${names[$i]} ended before the measurement" >&2; exit 1; }
done
if DISPLAY=$DISPLAY xdotool search --onlyvisible --name '^Velocitrone$' >/dev/null 2>&1; then
    echo "idle_cost.sh: the main window is shown; the tray host did not take the icon" >&2
    exit 1
fi
before=()
for p in "${pids[@]}"; do before+=("$(run_ns "$p")"); done
anon0=$(status_kb "$pid" RssAnon)
sleep "$secs"
after=()
for p in "${pids[@]}"; do after+=("$(run_ns "$p")"); done
rss=$(status_kb "$pid" VmRSS)
anon1=$(status_kb "$pid" RssAnon)
procs=$( (ls -d /proc/[0-9]* 2>/dev/null || true) | wc -l)

ours=$((after[0] - before[0]))
awk -v p="$procs" -v e="$extra" -v s="$secs" -v r="$rss" -v a0="$anon0" -v a1="$anon1" 'BEGIN {
    printf "processes %d (extra %d) over %d s; velocitrone RSS %.1f MB, RssAnon %.1f -> %.1f MB\n",
        p, e, s, r / 1024, a0 / 1024, a1 / 1024
}'
for i in "${!pids[@]}"; do
    d=$((after[i] - before[i]))
    awk -v n="${names[$i]}" -v d="$d" -v o="$ours" -v s="$secs" -v r="$(status_kb "${pids[$i]}" VmRSS)" 'BEGIN {
        printf "  %-12s %8.1f ms/min  RSS %6.1f MB  velocitrone / it %s\n", n, d / 1e6 * 60 / s, r / 1024,
            (d > 0 ? sprintf("%.2f", o / d) : "-")
    }'
done
