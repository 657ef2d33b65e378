#!/usr/bin/env bash
# From exec to the first window on the screen: the program's first start (a fresh home, no
# settings) next to GNOME System Monitor's, taken in turns in the same run, each ROUNDS times
# (default 9), timed by bench/first_window.c (the first MapNotify of a top-level window of at
# least 200 x 150). With COMPARE=EXE another build of the program is timed in the same turns.
# Run by hand: [COMPARE=OTHER_BUILD] bench/start_time.sh build/velocitrone [ROUNDS]
# Starts a private Xvfb with openbox (scripts/xserver). Needs a C compiler and the Xlib headers;
# GNOME System Monitor is left out where it is not installed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$(realpath "$1")
rounds=${2:-9}
work=$(mktemp -d)
xpids=()
cleanup() {
    [ ${#xpids[@]} -gt 0 ] && kill "${xpids[@]}" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
cc -O2 -o "$work/first_window" "$here/first_window.c" -lX11
read -r DISPLAY xpid wmpid < <("$here/../scripts/xserver")
export DISPLAY
xpids=("$wmpid" "$xpid")
echo "machine: $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg)"

# One timed start of a command line in a fresh home; prints the milliseconds.
timed() { # name, command...
    local name=$1 home="$work/home-$1-$RANDOM" out ms child
    shift
    mkdir -p "$home"
    out=$(HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local \
        XDG_SESSION_ID="start-time-$name-$$" "$work/first_window" "$@" 2>/dev/null) || true
    read -r ms child <<<"$out"
    if [ -n "${child:-}" ]; then
        kill "$child" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$child" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$child" 2>/dev/null || true
    fi
    rm -rf "$home"
    echo "${ms:--}"
}

declare -A times
names=(velocitrone)
cp "$exe" "$work/velocitrone"
if [ -n "${COMPARE:-}" ]; then
    mkdir -p "$work/compare"
    cp "$COMPARE" "$work/compare/velocitrone"
    names+=(compared)
fi
command -v gnome-system-monitor >/dev/null && names+=(gnome-system-monitor)
for ((r = 0; r < rounds; r++)); do
    for n in "${names[@]}"; do
        case $n in
        velocitrone) t=$(timed "$n" "$work/velocitrone") ;;
        compared) t=$(timed "$n" "$work/compare/velocitrone") ;;
        *) t=$(timed "$n" gnome-system-monitor) ;;
        esac
        times[$n]="${times[$n]:-} $t"
    done
done
for n in "${names[@]}"; do
    echo "${times[$n]}" | tr ' ' '\n' | grep -v '^$' | sort -n | awk -v n="$n" '
        { v[NR] = $1 } END { printf "%-22s median %s ms (of %d: %s .. %s)\n", n, v[int((NR + 1) / 2)], NR, v[1], v[NR] }'
done
