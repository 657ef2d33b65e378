#!/usr/bin/env bash
# The program's own autostart entry as the desktop sees it: started from a folder whose name holds
# a blank and a quote and ended again, the program leaves Velocitrone.desktop in the user's
# autostart folder; it is a valid desktop entry, and the XDG autostart runners (dex, systemd's
# generator) would start exactly this executable with "traybar". With "Load Velocitrone at
# startup" cleared in settings.dat, a start removes it.
set -euo pipefail
here=$(dirname "$0")
source "$here/../support/x11_lib.sh"
start_window_test "$0" "$@"

folder="$work/my apps/it's here"
mkdir -p "$folder"
cp "$exe" "$folder/velocitrone"
exe="$folder/velocitrone"
entry="$XDG_CONFIG_HOME/autostart/Velocitrone.desktop"
printf '%s\0' "show_tray=0,load_at_startup=1," >"$folder/settings.dat"

run_once() {
    "$exe" &
    pid=$!
    pids+=("$pid")
    wait_window "$pid" 15 || fail "no main window"
    kill -TERM "$pid"
    wait_exit "$pid" 10 || fail "SIGTERM did not end the program"
    [ "$status" = 0 ] || fail "exit status $status"
}

run_once
[ -f "$entry" ] || fail "no autostart entry"
desktop-file-validate "$entry" || fail "the entry is not valid: $(cat "$entry")"

if command -v dex >/dev/null; then
    said=$(dex --dry-run "$entry")
    [ "$said" = "Executing command: $exe traybar" ] || fail "dex would run: $said"
fi
generator=/usr/lib/systemd/user-generators/systemd-xdg-autostart-generator
if [ -x "$generator" ]; then
    mkdir -p "$work/units"
    XDG_CONFIG_DIRS="$work/none" "$generator" "$work/units" "$work/units" "$work/units" 2>"$work/gen.err" || true
    unit="$work/units/app-Velocitrone@autostart.service"
    [ -f "$unit" ] || fail "systemd's generator made no unit: $(cat "$work/gen.err")"
    grep -qxF "ExecStart=:\"$exe\" traybar" "$unit" || fail "systemd would run: $(grep ExecStart "$unit")"
fi

# TryExec names the same executable, so once the program is gone the runners skip the entry.
grep -qxF "TryExec=$exe" "$entry" || fail "no TryExec of the executable: $(cat "$entry")"
mv "$exe" "$folder/moved"
if command -v dex >/dev/null; then
    said=$(XDG_CONFIG_DIRS="$work/none" dex -a -d 2>&1)
    [ -z "$said" ] || fail "dex would still start the entry of a program that is gone: $said"
fi
if [ -x "$generator" ]; then
    rm -rf "$work/units" && mkdir -p "$work/units"
    XDG_CONFIG_DIRS="$work/none" "$generator" "$work/units" "$work/units" "$work/units" 2>/dev/null || true
    [ ! -e "$work/units/app-Velocitrone@autostart.service" ] ||
        fail "systemd's generator still makes a unit for a program that is gone"
fi
mv "$folder/moved" "$exe"

# Cleared: the next start removes the entry.
printf '%s\0' "show_tray=0,load_at_startup=0," >"$folder/settings.dat"
run_once
[ ! -e "$entry" ] || fail "the entry stayed with the option cleared"
echo "1 passed, 0 failed"
