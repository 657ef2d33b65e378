#!/usr/bin/env bash
# Orca, the desktop's screen reader, on the window: what it says for each control the keyboard
# reaches names the control and its role (the frame's buttons, the top menu's links, the page
# menu's open page and the page Down moves to), and pressing the Options link announces the
# Options window. Orca speaks through a speech
# dispatcher of the test's own with its dummy output on a silent audio driver; what it says is
# read from the record Orca keeps of its speech (its debug file), so no sound device is needed.
# It runs in a private PID namespace, as Orca refuses to start beside another user's running
# copy. Skipped where Orca, the speech dispatcher, the accessibility bus, a session bus or a
# private PID namespace is not to be had.
set -euo pipefail
here=$(dirname "$0")
source "$here/../support/x11_lib.sh"
launcher=/usr/libexec/at-spi-bus-launcher
for tool in orca speech-dispatcher dbus-run-session; do command -v "$tool" >/dev/null || exit 77; done
[ -x "$launcher" ] && [ -x /usr/lib/speech-dispatcher-modules/sd_dummy ] || exit 77
if [ -z "${VT_A11Y_BUS:-}" ]; then
    unshare -p -f --mount-proc true 2>/dev/null || exit 77
    # A session bus of the test's own, which the accessibility bus hangs off.
    exec env VT_A11Y_BUS=1 unshare -p -f --mount-proc dbus-run-session -- bash "$0" "$@"
fi
start_window_test "$0" "$@"

export XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR" "$work/orca" "$work/speech/modules"
chmod 700 "$XDG_RUNTIME_DIR"
"$launcher" --launch-immediately >/dev/null 2>&1 &
pids+=("$!")
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# The speech dispatcher's dummy output, played on libao's silent driver.
printf 'default_driver=null\n' >"$HOME/.libao"
printf 'AudioOutputMethod "libao"\nAddModule "dummy" "sd_dummy" "dummy.conf"\nDefaultModule dummy\n' \
    >"$work/speech/speechd.conf"
: >"$work/speech/modules/dummy.conf"
speech-dispatcher -s -t 0 -C "$work/speech" -L "$work/speech" >"$work/speech/out" 2>&1 &
pids+=("$!")
for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ] && break
    sleep 0.1
done

speech="$work/orca.log"
orca -u "$work/orca" --debug-file "$speech" >"$work/orca.out" 2>&1 &
pids+=("$!")

# Everything Orca has said after its first $1 utterances, one utterance a line.
said_since() {
    [ -f "$speech" ] || return 0
    grep -a "SPEECH OUTPUT: '" "$speech" | tail -n +"$(($1 + 1))" |
        sed -e "s/.*SPEECH OUTPUT: '//" -e "s/'[ {].*//"
}
spoken() { said_since 0 | wc -l; }
# Waits up to $2 seconds for Orca to say $1 (within an utterance) after its first $3 utterances.
wait_said() {
    local deadline=$(($(now_ms) + $2 * 1000))
    while [ "$(now_ms)" -lt "$deadline" ]; do
        said_since "$3" | grep -qF "$1" && return 0
        sleep 0.1
    done
    return 1
}
# Waits up to 10 seconds for Orca to fall quiet: its record has not grown for half a second. A key
# pressed while Orca still asks the program about the last focus can cross that question.
settle() {
    local deadline=$(($(now_ms) + 10000)) size=-1 still=0 now
    while [ "$(now_ms)" -lt "$deadline" ] && [ "$still" -lt 5 ]; do
        now=$(stat -c %s "$speech" 2>/dev/null || echo 0)
        if [ "$now" = "$size" ]; then still=$((still + 1)); else still=0 size=$now; fi
        sleep 0.1
    done
}
last_said() { said_since "$1" | tail -n 5 | tr '\n' '|'; }

wait_said "Screen reader on." 60 0 || fail "Orca did not start: $(tail -n 3 "$work/orca.out")"

printf 'show_tray=0,\0' >"$work/settings.dat"
mark=$(spoken)
"$exe" 2>/dev/null &
prog=$!
pids+=("$prog")
wait_window "$prog" 20 || fail "no main window"
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null || true
wait_said "Velocitrone frame." 60 "$mark" || fail "Orca did not name the window: $(last_said "$mark")"
wait_said "Close to the tray push button." 60 "$mark" ||
    fail "Orca did not read the first control: $(last_said "$mark")"

# Each Tab: Orca says the name and role of the control that takes the focus. A key reaches
# Orca through the program and the accessibility registry; where it crosses a question Orca is
# asking the program, both wait out the bus's 25-second timeout, and Orca drops what it was about
# to say. Then Orca's "where am I" key (keypad Enter) has it say the focused control again.
for expected in "Minimize push button" "Stay on top push button" "Exit link" "Options link"; do
    settle
    mark=$(spoken)
    xdotool key Tab
    wait_said "$expected" 30 "$mark" || { settle && xdotool key KP_Enter && wait_said "$expected" 40 "$mark"; } || fail "after Tab Orca said $(last_said "$mark"), not \"$expected\""
    echo "Orca says: $expected"
done

# On along the top menu to the page menu: Orca names the menu and the open page, the row the
# arrows start from.
for expected in "Update link" "Help link" "About link" "Overview page tab"; do
    settle
    mark=$(spoken)
    xdotool key Tab
    wait_said "$expected" 30 "$mark" || { settle && xdotool key KP_Enter && wait_said "$expected" 40 "$mark"; } || fail "after Tab Orca said $(last_said "$mark"), not \"$expected\""
    echo "Orca says: $expected ($(last_said "$mark"))"
done
# Down moves to the next page's row, which Orca names.
settle
mark=$(spoken)
xdotool key Down
wait_said "CPU page tab" 30 "$mark" || { settle && xdotool key KP_Enter && wait_said "CPU page tab" 40 "$mark"; } || fail "after Down Orca said $(last_said "$mark"), not \"CPU page tab\""
echo "Orca says: CPU page tab"
# Back to the Options link: the links on the way were heard above, so only the last is waited
# for (each announcement Orca is asked for may cross a stalled query and cost half a minute).
for _ in 1 2 3; do
    settle
    xdotool key shift+Tab
done
settle
mark=$(spoken)
xdotool key shift+Tab
wait_said "Options link" 30 "$mark" || { settle && xdotool key KP_Enter && wait_said "Options link" 40 "$mark"; } || fail "after Shift+Tab Orca said $(last_said "$mark"), not \"Options link\""

# Enter on the Options link opens the Options window, which Orca announces by its name.
settle
mark=$(spoken)
xdotool key Return
deadline=$(($(now_ms) + 60000))
until said_since "$mark" | grep -qF "Velocitrone Options"; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "Orca did not announce the Options window: $(last_said "$mark")"
    sleep 0.1
done
echo "Orca announces the Options window"
echo "1 passed, 0 failed"
