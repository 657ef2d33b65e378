#!/usr/bin/env bash
# --overview on this machine: the report names this system and processor, follows the choices
# in settings.dat, and fails with status 1 on an unreadable settings file or a closed output.
set -euo pipefail
exe=$1
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$exe" "$work/velocitrone"
exe=$work/velocitrone
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME"

value() { sed -n "s/^$1: *//p" "$work/out"; }

# Without settings.dat: the design's choices (no speed entered: the detection link's text).
env -u DISPLAY "$exe" --overview >"$work/out" 2>"$work/err" || fail "status $? ($(cat "$work/err"))"
pretty=$(. /etc/os-release && echo "$PRETTY_NAME")
case "$pretty" in *Linux*) ;; *) pretty="$pretty (Linux)" ;; esac
[ "$(value 'Operating System')" = "$pretty" ] || fail "system: $(value 'Operating System'), not $pretty"
# The processor's own name (which a virtual machine may give differently from the kernel's
# model name of its start; the processor identification's tests compare the two).
[ -n "$(value 'CPU Type')" ] || fail "no processor name"
value 'CPU Clock Frequency' | grep -Eq '^[0-9]+ MHz$' || fail "clock: $(value 'CPU Clock Frequency')"
grep -q '^Page File: *[0-9]* MB of RAM + swap (Used: [0-9]*%)$' "$work/out" || fail "no page file line"
[ "$(value 'Internet Connection')" = "N/A (Click Here to Detect Connection)" ] || fail "internet line"
grep -q '^Set Page File Alarm ' "$work/out" || fail "the alarm is not recommended"

# Every option ticked, a speed entered and a startup log: at most the memory action remains.
printf '%s\0' "con_speed=512,con_type=1,con_type.Text=Cable/DSL,con_speed_unit=0,con_speed_unit.Text=Kbps,alert_page=1,free_ram_auto=1,quick_keys=1,det_sec=1," >"$work/settings.dat"
: >"$work/startup_log.txt"
env -u DISPLAY "$exe" --overview >"$work/out" 2>"$work/err" || fail "status $? ($(cat "$work/err"))"
[ "$(value 'Internet Connection')" = "Cable/DSL 512 Kbps" ] || fail "internet line: $(value 'Internet Connection')"
for gone in "Set Page File Alarm" "Set Automatic RAM Recovery Limit" "Optimize your Startup Settings" \
    "Enable the Crash Recovery quick keys" "Enable Security Threat Detection"; do
    ! grep -q "^$gone" "$work/out" || fail "$gone is still recommended"
done

# Unbalanced braces: the settings cannot be read.
printf '%s\0' "con_speed={512," >"$work/settings.dat"
set +e
env -u DISPLAY "$exe" --overview >"$work/out" 2>"$work/err"
got=$?
set -e
[ "$got" = 1 ] || fail "unreadable settings: status $got"
grep -q '^velocitrone: ' "$work/err" || fail "unreadable settings: no error text"
[ ! -s "$work/out" ] || fail "unreadable settings: a report was printed"

# A closed output.
rm "$work/settings.dat"
set +e
env -u DISPLAY "$exe" --overview 2>/dev/null | true
got=${PIPESTATUS[0]}
set -e
[ "$got" = 1 ] || fail "closed output: status $got"
echo "1 passed, 0 failed"
