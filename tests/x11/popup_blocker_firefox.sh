#!/usr/bin/env bash
# The pop-up blocker against Debian's firefox-esr: a page's window.open pop-up of 400 x 300 titled
# "Win a Free Prize" is closed; the browser's main window, made 500 x 500 and titled "Adobe
# Acrobat: PDF tools" (its tabs), stays shown and the browser keeps running. Skipped where
# firefox-esr is not installed.
set -euo pipefail
here=$(dirname "$0")
source "$here/../support/x11_lib.sh"
browser=$(command -v firefox-esr || true)
[ -n "$browser" ] || exit 77
command -v wmctrl >/dev/null || exit 77
start_window_test "$0" "$@"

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
<!doctype html><title>Adobe Acrobat: PDF tools</title>
<script>window.open("popup.html", "prize", "width=400,height=300");</script>
<p>opener</p>
PAGE
printf 'show_tray=0,block_pops=1,allow_pops=0,\0' >"$work/settings.dat"

# A profile of its own without first-run pages; the browser's own pop-up blocker off so the
# page may open its pop-up.
mkdir -p "$work/profile"
cat >"$work/profile/user.js" <<'PREFS'
user_pref("dom.disable_open_during_load", false);
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
PREFS
"$browser" --no-remote --profile "$work/profile" "file://$work/opener.html" >/dev/null 2>&1 &
fox=$!
pids+=("$fox")

has() { [ -n "$(browser_windows "$1")" ]; }
gone() { [ -z "$(browser_windows "$1")" ]; }
wait_for 90 has '^Adobe Acrobat' || fail "the browser showed no main window"
wait_for 30 has '^Win a Free Prize' || fail "the page opened no pop-up"
main=$(browser_windows '^Adobe Acrobat' | head -n1)
# Small enough to pass the size rule, as a pop-up would.
wmctrl -i -r "$main" -b remove,maximized_vert,maximized_horz
xdotool windowsize "$main" 500 500
small() { [ "$(xwininfo -id "$main" | awk '/Width:/ {print $2}')" = 500 ]; }
wait_for 10 small || fail "the main window could not be made 500 x 500"

"$exe" 2>/dev/null &
prog=$!
pids+=("$prog")
wait_window "$prog" 15 || fail "no main window"
wait_for 15 gone '^Win a Free Prize' || fail "the pop-up is still open"
sleep 3
gone '^Win a Free Prize' || fail "the pop-up came back"
has '^Adobe Acrobat' || fail "the main window was closed"
mapped "$main" || fail "the main window was hidden"
kill -0 "$fox" 2>/dev/null || fail "the browser ended"
echo "firefox-esr pop-up closed; the main window and the browser stay"

kill -TERM "$prog"
wait_exit "$prog" 5 || fail "SIGTERM did not end the program"
# The browser ends and lets its profile go before the work folder is removed.
kill -TERM "$fox" 2>/dev/null || true
wait "$fox" 2>/dev/null || true
echo "1 passed, 0 failed"
