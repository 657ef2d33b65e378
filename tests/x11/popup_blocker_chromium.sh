#!/usr/bin/env bash
# The pop-up blocker against Debian's chromium: a page's window.open pop-up of 400 x 300 titled
# "Win a Free Prize" is closed; the browser's main window of about 500 x 500 titled "Admin
# Console" (its tabs), and a web app's --app window "Free Notes" of the same size, stay shown, and
# the browser keeps running. Skipped where chromium is not installed.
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
cat >"$work/popup.html" <<'PAGE'
<!doctype html><title>Win a Free Prize</title><p>pop-up</p>
PAGE
cat >"$work/opener.html" <<'PAGE'
<!doctype html><title>Admin Console</title>
<script>window.open("popup.html", "prize", "width=400,height=300");</script>
<p>opener</p>
PAGE
cat >"$work/notes.html" <<'PAGE'
<!doctype html><title>Free Notes</title><p>a web app</p>
PAGE
printf 'show_tray=0,block_pops=1,allow_pops=0,\0' >"$work/settings.dat"

# Profiles of their own, no first-run dialogs, the browser's own pop-up blocker off so the page
# may open its pop-up; root needs --no-sandbox.
chromium_run() { # profile, then the browser's arguments
    local profile=$1
    shift
    "$browser" --user-data-dir="$work/$profile" --no-first-run --no-default-browser-check \
        --disable-popup-blocking --no-sandbox --disable-gpu --password-store=basic \
        --window-size=500,500 "$@" >/dev/null 2>&1 &
    pids+=("$!")
}
chromium_run profile "file://$work/opener.html"
chrome=$!
chromium_run app-profile --app="file://$work/notes.html"
app_browser=$!

has() { [ -n "$(browser_windows "$1")" ]; }
gone() { [ -z "$(browser_windows "$1")" ]; }
wait_for 60 has '^Admin Console' || fail "the browser showed no main window"
wait_for 60 has '^Free Notes' || fail "the browser showed no app window"
wait_for 20 has '^Win a Free Prize' || fail "the page opened no pop-up"

# The blocker starts once all three are there, so it judges each of them.
"$exe" 2>/dev/null &
prog=$!
pids+=("$prog")
wait_window "$prog" 15 || fail "no main window"
wait_for 15 gone '^Win a Free Prize' || fail "the pop-up is still open"
sleep 3
gone '^Win a Free Prize' || fail "the pop-up came back"
for title in '^Admin Console' '^Free Notes'; do
    w=$(browser_windows "$title" | head -n1)
    [ -n "$w" ] || fail "the window $title was closed"
    mapped "$w" || fail "the window $title was hidden"
done
kill -0 "$chrome" 2>/dev/null || fail "the browser ended"
kill -0 "$app_browser" 2>/dev/null || fail "the web app's browser ended"
echo "chromium pop-up closed; the main window, the app window and the browser stay"

kill -TERM "$prog"
wait_exit "$prog" 5 || fail "SIGTERM did not end the program"
# The browsers end and let their profiles go before the work folder is removed; ended by the
# signal, each takes its helper processes with it.
kill -TERM "$chrome" "$app_browser" 2>/dev/null || true
wait_exit "$chrome" 30 || true
wait_exit "$app_browser" 30 || true
echo "1 passed, 0 failed"
