#!/usr/bin/env bash
# The pop-up blocker against a real browser: a local page opens a 400 x 300 pop-up with
# window.open; the pop-up is closed, the opening window and the browser stay. Skipped where
# Debian's chromium is not installed.
set -euo pipefail
here=$(dirname "$0")
source "$here/../support/x11_lib.sh"
browser=$(command -v chromium || true)
[ -n "$browser" ] || exit 77
start_window_test "$0" "$@"

# Windows titled $1 (the browser's, by their pages' titles), visible or not.
browser_windows() { xdotool search --name "$1" 2>/dev/null || true; }
wait_for() { # seconds command...
    local n=$(($1 * 10))
    shift
    for _ in $(seq "$n"); do "$@" && return 0; sleep 0.1; done
    return 1
}
# The pop-up's page names itself by its title; the opener by its own.
cat >"$work/popup.html" <<'EOF'
<!doctype html><title>Win a Free Prize</title><p>pop-up</p>
EOF
cat >"$work/opener.html" <<'EOF'
<!doctype html><title>Opener Page</title>
<script>window.open("popup.html", "prize", "width=400,height=300");</script>
<p>opener</p>
EOF
printf 'show_tray=0,block_pops=1,allow_pops=0,\0' >"$work/settings.dat"

"$exe" 2>/dev/null &
prog=$!
pids+=("$prog")
wait_window "$prog" 15 || fail "no main window"

# A profile of its own, no first-run dialogs, the browser's own pop-up blocker off so the page
# may open its pop-up; root needs --no-sandbox.
"$browser" --user-data-dir="$work/profile" --no-first-run --no-default-browser-check \
    --disable-popup-blocking --no-sandbox --disable-gpu --password-store=basic \
    "file://$work/opener.html" >/dev/null 2>&1 &
chrome=$!
pids+=("$chrome")

has_opener() { [ -n "$(browser_windows '^Opener Page')" ]; }
popup_gone() { [ -z "$(browser_windows '^Win a Free Prize')" ]; }
popup_seen() { [ -n "$(browser_windows '^Win a Free Prize')" ]; }
wait_for 60 has_opener || fail "the browser showed no opener window"
# Hidden, the pop-up still exists for a second before its close: it is seen here either way.
wait_for 20 popup_seen || fail "the page opened no pop-up"
wait_for 15 popup_gone || fail "the pop-up is still open"
sleep 2
popup_gone || fail "the pop-up came back"
has_opener || fail "the opening window was closed"
opener=$(browser_windows '^Opener Page' | head -n1)
mapped "$opener" || fail "the opening window was hidden"
kill -0 "$chrome" 2>/dev/null || fail "the browser ended"
echo "chromium pop-up closed, the opener and the browser stay"

kill -TERM "$prog"
wait_exit "$prog" 5 || fail "SIGTERM did not end the program"
kill -TERM "$chrome" 2>/dev/null || true
# Ended by the signal, the browser takes its helper processes with it.
wait_exit "$chrome" 30 || true
echo "1 passed, 0 failed"
