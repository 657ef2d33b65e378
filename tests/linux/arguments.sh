#!/usr/bin/env bash
# The command line as a person meets it: each argument list with its exit status and the first
# line it writes on standard error; a closed output ends a terminal mode with status 1.
set -euo pipefail
exe=$1
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$exe" "$work/velocitrone"
# The process database the build delivers beside the program, as a build tree has it.
mkdir -p "$work/data" && cp "$(dirname "$exe")/data/pld.dat" "$work/data/"
exe=$work/velocitrone
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$HOME"

# status|first line of stderr (a prefix; empty: nothing written)|arguments...
cases=(
    "0||--help"
    "0||-h"
    "0||--version"
    "2|velocitrone: unknown option --bogus|--bogus"
    "2|velocitrone: unknown option --count|--count 3"
    "2|velocitrone: unknown option -x|-x"
    "2|velocitrone: --action priority needs|--action priority 1 weird"
    "2|velocitrone: --action: unknown command word|--action frobnicate 1"
    "2|velocitrone: --action needs|--action stop"
    "2|velocitrone: --action needs|--action stop 0xZZ"
    "1|velocitrone: stop: no process with the id 999999|--action stop 999999"
    "1|velocitrone: No process, window or autostart entry has the id 99.|--action enable 99"
    "1|velocitrone: close: no window with the id 0x3b00007|--action close 0x3b00007"
    "2|velocitrone: --optimize needs|--optimize"
    "0||-V"
    "0||restore --help"
    "0||--action -h"
    "0||--monitor --count=2 --interval 10"
    "0||--interval=10 --count 2 --monitor --no-header"
    "0||--describe --no-header -- --not-an-option"
    "2|velocitrone: unexpected argument \"extra\" for restore|restore extra"
    "2|velocitrone: unexpected argument \"extra\"|word extra"
    "2|velocitrone: unknown option --foo|--monitor --foo"
    "2|velocitrone: unknown option --count for --processes|--processes --count=2"
    "2|velocitrone: option --interval needs a value|--monitor --interval"
    "2|velocitrone: --processes and --monitor cannot be given together|--processes --monitor"
    "1|velocitrone: no display found|traybar"
    "1|velocitrone: no display found|"
)
for c in "${cases[@]}"; do
    IFS='|' read -r want said args <<<"$c"
    set +e
    # shellcheck disable=SC2086
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$exe" $args >"$work/out" 2>"$work/err" </dev/null
    got=$?
    set -e
    first=$(head -n1 "$work/err")
    [ "$got" = "$want" ] || fail "velocitrone $args: status $got, not $want ($first)"
    if [ -z "$said" ]; then
        [ ! -s "$work/err" ] || fail "velocitrone $args wrote on stderr: $first"
    else
        [[ "$first" == "$said"* ]] || fail "velocitrone $args said: $first"
    fi
    echo "velocitrone $args: $got ${first:-(nothing on stderr)}"
done

# What --help, --version and --no-header write.
"$exe" --help | grep -q '^Usage: velocitrone \[traybar | restore\]$' || fail "--help has no usage line"
[ "$("$exe" --monitor --help | head -n1)" = "Usage: velocitrone --monitor [--interval MS] [--count N] [--no-header]" ] ||
    fail "--monitor --help: $("$exe" --monitor --help | head -n1)"
"$exe" -V | sed -n 2p | grep -q '^Copyright (C) [0-9]* The Velocitrone developers\.$' || fail "--version has no copyright line"
[ "$("$exe" -V)" = "$("$exe" --version)" ] || fail "-V is not --version"
[ "$("$exe" --monitor --interval 10 --count 1 --no-header | wc -l)" = 1 ] || fail "--no-header kept the header"
[ "$("$exe" --monitor --interval 10 --count 1 | head -n1 | cut -f1-2)" = "$(printf 'MS\tCPU')" ] ||
    fail "--monitor has no header"

# A reader that goes away ends the mode with status 1, not a death by SIGPIPE (141).
set +e
env -u DISPLAY "$exe" --monitor --interval 50 | head -n 2 >/dev/null
status=${PIPESTATUS[0]}
set -e
[ "$status" = 1 ] || fail "--monitor | head -2 ended with status $status"
echo "--monitor | head -2: status 1"
echo "1 passed, 0 failed"
