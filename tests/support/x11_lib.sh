# Shared helpers of the window tests; sourced, not run.

# Windows' titles are UTF-8 (a browser's "— Mozilla Firefox"): without a locale that reads them,
# xdotool and xprop see such titles as empty. A run with no locale at all (a bare CI or cron
# environment) gets C.UTF-8, which every Debian system has.
if [ -z "${LC_ALL:-}${LC_CTYPE:-}${LANG:-}" ]; then
    export LANG=C.UTF-8
fi

# Runs the calling script again in a private network namespace when possible (root), so the
# program's per-user instance names cannot meet a copy that someone runs on the same machine.
isolate() {
    if [ -z "${VT_ISOLATED:-}" ] && [ "$(id -u)" = 0 ] && unshare -n true 2>/dev/null; then
        # A new namespace starts with loopback down; bring it up for tests that use it.
        exec env VT_ISOLATED=1 unshare -n sh -c 'ip link set lo up 2>/dev/null; exec bash "$0" "$@"' "$@"
    fi
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A private copy of the program, so its files land in a temporary folder.
setup_copy() {
    work=$(mktemp -d)
    built=$(dirname "$1")
    cp "$1" "$work/velocitrone"
    exe="$work/velocitrone"
    export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
    mkdir -p "$HOME"
    pids=()
    trap 'for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done; remove_work' EXIT
}

# Starts a CPU load in one process and sets $spinner to its pid: one spinning thread per
# processor the program sees, or $1 threads. With "dominant" as $2 (or as $1, for a thread per
# processor) it runs at nice -15 where the test may raise a priority (root), so that on a machine
# other work keeps busy it still takes most of every processor, as a runaway application does.
spin_cpu() {
    local threads=${1:-} how=${2:-}
    if [ "$threads" = dominant ]; then threads= how=dominant; fi
    local run=("$built/tests/vt_cpu_spinner")
    [ -x "${run[0]}" ] || fail "no ${run[0]}: build the tests first"
    if [ "$how" = dominant ] && [ "$(id -u)" = 0 ]; then run=(nice -n -15 "${run[@]}"); fi
    # shellcheck disable=SC2086
    "${run[@]}" $threads &
    spinner=$!
    pids+=("$spinner")
}

# Removes the temporary folder. A killed program's helpers (a browser's renderers) may still
# write into it for a moment on a busy machine: try again until they are gone, up to 10 s.
remove_work() {
    local deadline=$(($(now_ms) + 10000))
    until rm -rf "$work" 2>/dev/null; do
        [ "$(now_ms)" -lt "$deadline" ] || { rm -rf "$work" || true; return 0; }
        sleep 0.1
    done
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Whether the window manager manages window $1 and offers to close it: requests to it (close,
# minimise, stay on top) sent before then are dropped.
managed() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS 2>/dev/null | grep -q _NET_WM_ACTION_CLOSE; }

# Waits up to $2 seconds for a visible top-level window of pid $1 titled Velocitrone that the
# window manager has taken. The tray icon carries the same title; it is told apart by its size.
wait_window() {
    local deadline=$(($(now_ms) + ${2:-10} * 1000)) w width
    while [ "$(now_ms)" -lt "$deadline" ]; do
        for w in $(xdotool search --onlyvisible --pid "$1" --name '^Velocitrone$' 2>/dev/null || true); do
            width=$(xwininfo -id "$w" 2>/dev/null | awk '/Width:/ {print $2}')
            if [ "${width:-0}" -gt 100 ] && managed "$w"; then
                win=$w
                return 0
            fi
        done
        sleep 0.1
    done
    return 1
}

mapped() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
# Waits up to $2 seconds for window $1 to be mapped (or, with "not" as $3, unmapped).
wait_mapped() {
    for _ in $(seq $(($2 * 10))); do
        if [ "${3:-}" = not ]; then mapped "$1" || return 0; else mapped "$1" && return 0; fi
        sleep 0.1
    done
    return 1
}

# Waits up to $2 seconds for pid $1 to end; its exit status is in $status.
wait_exit() {
    local deadline=$(($(now_ms) + ${2:-10} * 1000))
    while kill -0 "$1" 2>/dev/null; do
        [ "$(now_ms)" -lt "$deadline" ] || return 1
        if ! ps -o stat= -p "$1" | grep -q Z; then sleep 0.05; else break; fi
    done
    status=0
    wait "$1" || status=$?
    return 0
}

# Starts a system tray host (trayer at the bottom of the screen) and waits until it is there.
start_tray() {
    trayer --edge bottom --widthtype request --height 24 >/dev/null 2>&1 &
    pids+=("$!")
    for _ in $(seq 50); do
        xdotool search --class '^trayer$' >/dev/null 2>&1 && break
        sleep 0.1
    done
    sleep 0.5
}

# The start of a test of the program's windows, called as start_window_test "$0" "$@": a private
# network namespace when possible, a display to show them on and a private copy of the program.
start_window_test() {
    isolate "$@"
    [ -n "${DISPLAY:-}" ] || fail "no DISPLAY"
    setup_copy "$2"
}
