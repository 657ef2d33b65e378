#!/usr/bin/env bash
# The browser optimizer against a real Firefox (Debian's firefox-esr). Firefox copies a user.js
# preference into prefs.js when it runs, so the restore must put back prefs.js too: a Firefox
# started on the profile after the restore has the preference as it was before the optimisation.
# The profile is made as a new user's (under ~/.config/mozilla/firefox). Firefox runs headless
# without network. Skipped (77) without firefox-esr or a network namespace.
set -euo pipefail
exe=$1
command -v firefox-esr >/dev/null || { echo "firefox-esr is not installed: skipped"; exit 77; }
if unshare -n true 2>/dev/null; then
    offline=(unshare -n)
elif unshare -rn true 2>/dev/null; then
    offline=(unshare -rn)
else
    echo "no network namespace: skipped"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

export HOME=$work/home MOZ_HEADLESS=1
unset XDG_CONFIG_HOME XDG_DATA_HOME DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME" "$work/app"
cp "$exe" "$work/app/velocitrone"
printf 'con_type=2,con_speed=100,con_speed_unit=1,\0' >"$work/app/settings.dat"
echo '<p>Velocitrone</p>' >"$work/page.html"
profile=$HOME/profile
pref='"network.http.max-persistent-connections-per-server"'

timeout 120 firefox-esr --headless -CreateProfile "velocitrone $profile" >"$work/create.log" 2>&1 ||
    fail "no profile made: $(cat "$work/create.log")"
[ -f "$HOME/.config/mozilla/firefox/profiles.ini" ] || fail "the profile list is not where today's Firefox keeps it"

# Firefox on the profile until it has taken a picture of the page; it then ends by itself.
firefox_once() {
    timeout 180 "${offline[@]}" firefox-esr --headless --profile "$profile" --screenshot "$work/shot.png" \
        "file://$work/page.html" >>"$work/firefox.log" 2>&1 || fail "Firefox did not end well: $(tail -5 "$work/firefox.log")"
    [ -f "$profile/prefs.js" ] || fail "Firefox wrote no prefs.js"
}
pref_lines() { grep -F "$pref" "$profile/prefs.js" || true; }

firefox_once
before=$(pref_lines)

"$work/app/velocitrone" --optimize browser >"$work/optimize.txt" 2>&1 || fail "optimize: $(cat "$work/optimize.txt")"
grep -qx "Your Browser Settings have been Optimized for: LAN/Fiber 100 Mbps" "$work/optimize.txt" ||
    fail "optimize printed: $(cat "$work/optimize.txt")"
grep -qF "user_pref($pref, 20);" "$profile/user.js" || fail "user.js has no line: $(cat "$profile/user.js")"
firefox_once
[ "$(pref_lines)" = "user_pref($pref, 20);" ] || fail "Firefox did not take the value into prefs.js: $(pref_lines)"

"$work/app/velocitrone" --optimize browser >"$work/restore.txt" 2>&1 || fail "restore: $(cat "$work/restore.txt")"
grep -qx "Your Original Browser Settings have been Restored" "$work/restore.txt" ||
    fail "restore printed: $(cat "$work/restore.txt")"
[ ! -e "$work/app/http_opt.dat" ] || fail "the marker stayed"
firefox_once
[ "$(pref_lines)" = "$before" ] || fail "after the restore Firefox has '$(pref_lines)', before it had '$before'"
echo "firefox restore: ok (before: '${before:-no line}')"
