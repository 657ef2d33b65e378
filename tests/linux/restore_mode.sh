#!/usr/bin/env bash
# "velocitrone restore" with no display, as an administrator runs it over ssh: the browser
# optimizer's change and a switched-off autostart entry are put back, with the terminal's progress
# lines and status 0; what cannot be put back gives status 1.
set -euo pipefail
exe=$1
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/home/.mozilla/firefox/p1" "$work/home/.config/autostart"
cp "$exe" "$work/bin/velocitrone"
app=$work/bin/velocitrone
run() {
    env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
        XDG_CONFIG_DIRS="$work/xdg" XDG_DATA_HOME="$work/home/.local/share" "$app" "$@"
}

printf '[Profile0]\nName=default\nIsRelative=1\nPath=p1\n' >"$work/home/.mozilla/firefox/profiles.ini"
printf 'user_pref("browser.startup.page", 3);\n' >"$work/home/.mozilla/firefox/p1/user.js"
cp "$work/home/.mozilla/firefox/p1/user.js" "$work/user.js.before"
printf 'con_speed=10,con_type=1,con_speed_unit=1,\0' >"$work/bin/settings.dat"
printf '[Desktop Entry]\nType=Application\nName=Notes\nExec=notes --tray\n' >"$work/home/.config/autostart/notes.desktop"
cp "$work/home/.config/autostart/notes.desktop" "$work/notes.before"

run --optimize browser >/dev/null || fail "optimize browser: status $?"
[ -e "$work/bin/http_opt.dat" ] || fail "the browser optimizer left no marker"
id=$(run --autostart | awk -F'\t' '$6 == "notes --tray" { print $1 }')
run --action disable "$id" || fail "disable: status $?"

run restore >"$work/out" 2>"$work/err" || fail "restore: status $?: $(cat "$work/out" "$work/err")"
grep -qx "Restoring Browser Settings" "$work/out" || fail "no title: $(cat "$work/out")"
grep -qx "Your Original Browser Settings have been Restored" "$work/out" || fail "no result: $(cat "$work/out")"
grep -qx "Switching On Autostart Entries" "$work/out" || fail "no autostart step: $(cat "$work/out")"
[ ! -e "$work/bin/http_opt.dat" ] || fail "the marker stayed"
cmp -s "$work/home/.mozilla/firefox/p1/user.js" "$work/user.js.before" || fail "user.js not restored"
cmp -s "$work/home/.config/autostart/notes.desktop" "$work/notes.before" || fail "the entry was not switched on"
[ "$(run --autostart | awk -F'\t' '$6 == "notes --tray" { print $2 }')" = 1 ] || fail "the entry is not listed as on"
echo "restore without a display: browser settings and autostart entry put back, status 0"

# An entry that cannot be switched on: status 1 and a message. Root writes anywhere, so there
# the folder is made read-only by a read-only bind mount in a private mount namespace.
run --action disable "$id" || fail "second disable: status $?"
dir=$work/home/.config/autostart
status=
if [ "$(id -u)" = 0 ]; then
    if unshare -m true 2>/dev/null; then
        export work app
        set +e
        unshare -m bash -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" &&
            env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
                XDG_CONFIG_DIRS="$work/xdg" XDG_DATA_HOME="$work/home/.local/share" "$app" restore' \
            _ "$dir" >/dev/null 2>"$work/err"
        status=$?
        set -e
    fi
else
    chmod 555 "$dir"
    set +e
    run restore >/dev/null 2>"$work/err"
    status=$?
    set -e
    chmod 755 "$dir"
fi
if [ -n "$status" ]; then
    [ "$status" = 1 ] || fail "a restore that left an entry off ended with status $status"
    grep -q "could not switch on notes --tray" "$work/err" || fail "no message: $(cat "$work/err")"
    echo "an entry that stays off: status 1 and a message"
fi
echo "1 passed, 0 failed"
