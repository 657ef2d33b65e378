# Shared helpers of the Wayland tests; sourced after x11_lib.sh, not run.

# Runs the calling script again in private PID and network namespaces when possible (root), so
# the processes it looks at are its own and no name or port meets another developer's run.
isolate_wayland() {
    if [ -z "${VT_ISOLATED:-}" ] && [ "$(id -u)" = 0 ] && unshare -p -f -n --mount-proc true 2>/dev/null; then
        exec env VT_ISOLATED=1 unshare -p -f -n --mount-proc sh -c 'ip link set lo up 2>/dev/null; exec bash "$0" "$@"' "$@"
    fi
}

# The user the compositor runs as: sway refuses to run as root, while the program as root may
# still connect to it. Made when missing; as another user, that user itself.
wayland_user() {
    if [ "$(id -u)" != 0 ]; then
        wl_user=$(id -un)
        return 0
    fi
    wl_user=vtwl
    id "$wl_user" >/dev/null 2>&1 || useradd -m "$wl_user" 2>/dev/null || {
        echo "SKIP: cannot make the user $wl_user for the compositor"
        exit 77
    }
}

# Runs a command as the compositor's user in its session.
as_wl_user() {
    if [ "$(id -u)" = 0 ]; then
        runuser -u "$wl_user" -- env HOME="$wl_home" XDG_RUNTIME_DIR="$wl_run" WAYLAND_DISPLAY="$WAYLAND_DISPLAY" \
            SWAYSOCK="$SWAYSOCK" PATH="$PATH" "$@"
    else
        env HOME="$wl_home" XDG_RUNTIME_DIR="$wl_run" "$@"
    fi
}

# Copies the helpers the compositor's user runs (built tools, scripts) into its runtime folder
# and sets wl_tools to that folder: the tree may sit in a folder only root may enter, as a fresh
# clone under mktemp does.
copy_wl_tools() {
    wl_tools="$wl_run/tools"
    mkdir -p "$wl_tools"
    for f in "$built/tests/vt_wayland_windows" "$built/tests/vt_test_window" "$here"/../support/*.py; do
        [ -e "$f" ] && install -m 755 "$f" "$wl_tools/"
    done
    [ "$(id -u)" != 0 ] || chown -R "$wl_user" "$wl_tools"
}

# Starts a headless sway of its own (no X server, no input devices, software rendering) and
# exports WAYLAND_DISPLAY and SWAYSOCK for the program; skipped (77) where sway cannot start.
# With "xwayland" as $1 sway runs XWayland too, where Debian's Xwayland is installed, and
# x_display names its display once it runs (empty without).
start_sway() {
    command -v sway >/dev/null || { echo "SKIP: sway is not installed"; exit 77; }
    wayland_user
    wl_run="$work/run"
    wl_home="$work/wlhome"
    mkdir -p "$wl_run" "$wl_home"
    chmod 711 "$work"
    chmod 700 "$wl_run"
    [ "$(id -u)" != 0 ] || chown "$wl_user" "$wl_run" "$wl_home"
    copy_wl_tools
    x_display=
    if [ "${1:-}" = xwayland ] && command -v Xwayland >/dev/null; then
        # XWayland at once, and a program sway starts that tells its display. X programs' windows
        # float at the size they ask for, as a stacking desktop shows them.
        printf 'output HEADLESS-1 resolution 1024x768\nxwayland force\nfor_window [shell="xwayland"] floating enable\nexec sh -c %s\n' \
            "'echo \"\$DISPLAY\" >$wl_run/xdisplay.new && mv $wl_run/xdisplay.new $wl_run/xdisplay'" \
            >"$wl_run/sway.conf"
    else
        printf 'output HEADLESS-1 resolution 1024x768\nxwayland disable\n' >"$wl_run/sway.conf"
    fi
    [ "$(id -u)" != 0 ] || chown "$wl_user" "$wl_run/sway.conf"
    if [ "$(id -u)" = 0 ]; then
        runuser -u "$wl_user" -- env -i HOME="$wl_home" XDG_RUNTIME_DIR="$wl_run" PATH="$PATH" \
            WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
            sway -c "$wl_run/sway.conf" >"$work/sway.log" 2>&1 &
    else
        env -i HOME="$wl_home" XDG_RUNTIME_DIR="$wl_run" PATH="$PATH" \
            WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
            sway -c "$wl_run/sway.conf" >"$work/sway.log" 2>&1 &
    fi
    pids+=("$!")
    local deadline=$(($(now_ms) + 15000)) sock display
    while [ "$(now_ms)" -lt "$deadline" ]; do
        sock=$(find "$wl_run" -maxdepth 1 -type s -name 'sway-ipc.*.sock' 2>/dev/null | head -n1)
        display=$(find "$wl_run" -maxdepth 1 -type s -name 'wayland-*' 2>/dev/null | head -n1)
        if [ -n "$sock" ] && [ -n "$display" ]; then
            export XDG_RUNTIME_DIR="$wl_run" WAYLAND_DISPLAY="$display" SWAYSOCK="$sock"
            export XDG_SESSION_TYPE=wayland
            unset DISPLAY
            if [ "${1:-}" = xwayland ] && command -v Xwayland >/dev/null; then
                wait_until 10 test -s "$wl_run/xdisplay" || true
                [ ! -s "$wl_run/xdisplay" ] || x_display=$(cat "$wl_run/xdisplay")
            fi
            return 0
        fi
        sleep 0.1
    done
    echo "SKIP: sway did not start: $(tail -n3 "$work/sway.log")"
    exit 77
}

# Waits up to $2 seconds for the command $1... to succeed (the rest of the arguments).
wait_until() {
    local seconds=$1
    shift
    local deadline=$(($(now_ms) + seconds * 1000))
    until "$@"; do
        [ "$(now_ms)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# Starts a headless KWin of its own (a virtual screen, no X server) with KDE's restricted globals,
# the window management among them, offered to every program of its user, and exports
# WAYLAND_DISPLAY for them; skipped (77) where KWin cannot start or offers no window management.
# KWin lets only programs of its own user have these globals (it reads their executable), so the
# program runs as the compositor's user here, as in a real session. kwin_bus names KWin's session
# bus (empty where there is none). With "xwayland" as $1 KWin
# runs XWayland too, where Debian's Xwayland is installed, and x_display names its display (empty
# without); only the compositor's user may be its client.
start_kwin() {
    local xwayland=()
    x_display=
    if [ "${1:-}" = xwayland ] && command -v Xwayland >/dev/null; then
        # A program KWin starts once XWayland runs, given its display.
        printf '#!/bin/sh\necho "$DISPLAY" >"%s/xdisplay.new" && mv "%s/xdisplay.new" "%s/xdisplay"\nexec sleep 100000\n' \
            "$work/run" "$work/run" "$work/run" >"$work/xdisplay.sh"
        chmod 755 "$work/xdisplay.sh"
        xwayland=(--xwayland "$work/xdisplay.sh")
    fi
    command -v kwin_wayland >/dev/null || { echo "SKIP: kwin_wayland is not installed"; exit 77; }
    wayland_user
    wl_run="$work/run"
    wl_home="$work/wlhome"
    mkdir -p "$wl_run" "$wl_home"
    chmod 711 "$work"
    chmod 700 "$wl_run"
    # Debian's binary carries a file capability that a container's bounding set may refuse: a copy
    # runs without it (it only raises KWin's own limits).
    cp "$(command -v kwin_wayland)" "$wl_run/kwin_wayland"
    chmod 755 "$wl_run/kwin_wayland"
    [ "$(id -u)" != 0 ] || chown "$wl_user" "$wl_run" "$wl_home"
    copy_wl_tools
    # A session bus of its own, where KWin offers its screenshots to every program (kwin_bus).
    kwin_bus=
    if command -v dbus-daemon >/dev/null; then
        local bus=(dbus-daemon --session --address="unix:path=$wl_run/bus" --fork --print-pid)
        if [ "$(id -u)" = 0 ]; then runuser -u "$wl_user" -- "${bus[@]}" >"$work/bus.pid"; else "${bus[@]}" >"$work/bus.pid"; fi &&
            pids+=("$(cat "$work/bus.pid")") && kwin_bus="unix:path=$wl_run/bus" || true
    fi
    local run=(env -i HOME="$wl_home" XDG_RUNTIME_DIR="$wl_run" PATH="$PATH" KWIN_WAYLAND_NO_PERMISSION_CHECKS=1
        KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 ${kwin_bus:+DBUS_SESSION_BUS_ADDRESS=$kwin_bus}
        "$wl_run/kwin_wayland" --virtual --no-lockscreen --socket wayland-vt --width 1024 --height 768 "${xwayland[@]}")
    if [ "$(id -u)" = 0 ]; then
        runuser -u "$wl_user" -- "${run[@]}" >"$work/kwin.log" 2>&1 &
    else
        "${run[@]}" >"$work/kwin.log" 2>&1 &
    fi
    pids+=("$!")
    local deadline=$(($(now_ms) + 20000))
    export XDG_RUNTIME_DIR="$wl_run" WAYLAND_DISPLAY=wayland-vt XDG_SESSION_TYPE=wayland SWAYSOCK=
    unset DISPLAY
    while [ "$(now_ms)" -lt "$deadline" ]; do
        if [ -S "$wl_run/wayland-vt" ]; then
            # Listening: the window management is offered or it is not.
            if as_wl_user "$wl_tools/vt_wayland_windows" list >/dev/null 2>&1; then
                [ ${#xwayland[@]} = 0 ] || wait_until 20 test -s "$wl_run/xdisplay" || true
                [ ! -s "$wl_run/xdisplay" ] || x_display=$(cat "$wl_run/xdisplay")
                return 0
            fi
        fi
        sleep 0.1
    done
    [ -S "$wl_run/wayland-vt" ] || { echo "SKIP: KWin did not start: $(tail -n3 "$work/kwin.log")"; exit 77; }
    echo "SKIP: KWin offers no window management to its programs (KWIN_WAYLAND_NO_PERMISSION_CHECKS unknown here)"
    exit 77
}
