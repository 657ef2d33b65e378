#!/usr/bin/env bash
# velocitrone --autostart and --action on temporary XDG folders: entries switched off and on
# again come back byte for byte, as an ordinary user and as root; a system entry is never
# rewritten to switch it on; disabled.txt keeps one command a line and every switched-off entry;
# a failed action says why and exits 1.
set -euo pipefail
exe=$1
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"

# An ordinary user: nobody when this runs as root (setpriv), else whoever runs it.
if [ "$(id -u)" = 0 ]; then
    user_id=65534
    as_user() { setpriv --reuid=$user_id --regid=$user_id --clear-groups "$@"; }
else
    user_id=$(id -u)
    as_user() { "$@"; }
fi

# A fresh home and system autostart folder, and a private copy of the program (its folder is
# where it keeps disabled.txt). $1: the account that runs it.
setup() {
    rm -rf "$work/s"
    mkdir -p "$work/s/home/.config/autostart" "$work/s/xdg/autostart" "$work/s/bin"
    cp "$exe" "$work/s/bin/velocitrone"
    chown -R "$1:$1" "$work/s/home" "$work/s/bin" 2>/dev/null || true
    chmod 755 "$work/s" "$work/s/xdg" "$work/s/xdg/autostart"
    app=$work/s/bin/velocitrone
    user_dir=$work/s/home/.config/autostart
    sys_dir=$work/s/xdg/autostart
}
run() { # run ACCOUNT ARGS...: the program with the temporary folders
    local who=$1
    shift
    local cmd=(env -i PATH=/usr/bin:/bin HOME="$work/s/home" XDG_CONFIG_HOME="$work/s/home/.config"
               XDG_CONFIG_DIRS="$work/s/xdg" XDG_DATA_HOME="$work/s/home/.local/share" "$app" "$@")
    if [ "$who" = root ]; then "${cmd[@]}"; else as_user "${cmd[@]}"; fi
}
# The id and switch of the entry whose command is $2, as --autostart lists it.
# (Through the environment: awk would undo the backslashes of an assigned -v value.)
entry_id() { run "$1" --autostart | C="$2" awk -F'\t' '$6 == ENVIRON["C"] { print $1; exit }'; }
entry_on() { run "$1" --autostart | C="$2" awk -F'\t' '$6 == ENVIRON["C"] { print $2; exit }'; }
same_bytes() { cmp -s "$1" "$2" || fail "$3: $(od -c "$1" | head -5) differs from $(od -c "$2" | head -5)"; }

# A system entry whose Exec ends in a blank, in a root-owned system folder: off and on as the
# ordinary user and as root. Switching on removes the hiding entry; the system file stays as the
# package wrote it.
for who in user root; do
    [ "$who" = root ] && [ "$(id -u)" != 0 ] && continue
    account=$([ "$who" = root ] && echo 0 || echo "$user_id")
    setup "$account"
    printf '[Desktop Entry]\nType=Application\nName=Print Applet\nExec=print-applet \n' >"$sys_dir/print-applet.desktop"
    cp "$sys_dir/print-applet.desktop" "$work/original"
    id=$(entry_id "$who" print-applet)
    [ -n "$id" ] || fail "$who: the system entry is not listed: $(run "$who" --autostart)"
    where=$(run "$who" --autostart | awk -F'\t' '$6 == "print-applet" { print $3 " " $4 }')
    [ "$where" = "system $sys_dir" ] || fail "$who: the system entry is listed as $where"
    run "$who" --action disable "$id" || fail "$who: disable: status $?"
    [ "$(entry_on "$who" print-applet)" = 0 ] || fail "$who: not listed as off after disable"
    grep -q '^Hidden=true$' "$user_dir/print-applet.desktop" || fail "$who: no hiding entry"
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$user_dir/print-applet.desktop" || fail "$who: the hiding entry is not valid"
    fi
    run "$who" --action enable "$id" || fail "$who: enable: status $?"
    [ ! -e "$user_dir/print-applet.desktop" ] || fail "$who: the hiding entry stayed"
    same_bytes "$sys_dir/print-applet.desktop" "$work/original" "$who: the system entry was rewritten"
    [ "$(entry_on "$who" print-applet)" = 1 ] || fail "$who: not listed as on after enable"
    [ ! -s "$work/s/bin/disabled.txt" ] || fail "$who: disabled.txt kept: $(cat "$work/s/bin/disabled.txt")"
done
echo "system entry: off and on as an ordinary user and as root, system file untouched"

# The user's own entries, switched off one after another and on again: each file comes back byte
# for byte, and disabled.txt holds one group of four lines for each.
setup "$user_id"
printf '[Desktop Entry]\nType=Application\nName=Sync\nExec=/usr/bin/nextcloud --background\n' >"$user_dir/nextcloud.desktop"
printf '[Desktop Entry]\nType=Application\nName=Cloud\nExec=nextcloud\n' >"$user_dir/cloud.desktop"
printf '[Desktop Entry]\nType=Application\nName=Late\nExec=late-app\nHidden=false\n' >"$user_dir/late.desktop"
printf '[Desktop Entry]\r\nType=Application\r\nName=Blanks\r\nExec=blank-app --x  \r\n' >"$user_dir/blanks.desktop"
printf '[Desktop Entry]\nType=Application\nName=Two\nExec=sh -c "echo one\\necho two"\n' >"$user_dir/two.desktop"
chown "$user_id:$user_id" "$user_dir"/* 2>/dev/null || true
mkdir "$work/before" && cp -p "$user_dir"/* "$work/before/"
commands=("/usr/bin/nextcloud --background" "nextcloud" "late-app" "blank-app --x" 'sh -c "echo one\necho two"')
declare -A ids
where=$(run user --autostart | awk -F'\t' '$6 == "late-app" { print $3 " " $4 }')
[ "$where" = "user $user_dir" ] || fail "a user entry is listed as $where"
for c in "${commands[@]}"; do
    ids[$c]=$(entry_id user "$c")
    [ -n "${ids[$c]}" ] || fail "not listed: $c: $(run user --autostart)"
done
for c in "${commands[@]}"; do
    run user --action disable "${ids[$c]}" || fail "disable $c: status $?"
done
[ "$(wc -l <"$work/s/bin/disabled.txt")" = $((4 * ${#commands[@]})) ] ||
    fail "disabled.txt is not one group per entry: $(cat -A "$work/s/bin/disabled.txt")"
for c in "${commands[@]}"; do
    [ "$(entry_on user "$c")" = 0 ] || fail "not listed as off: $c"
done
for c in "${commands[@]}"; do
    run user --action enable "${ids[$c]}" || fail "enable $c: status $?"
done
for f in "$work/before"/*; do
    same_bytes "$user_dir/$(basename "$f")" "$f" "$(basename "$f") after off and on"
done
[ ! -s "$work/s/bin/disabled.txt" ] || fail "disabled.txt kept groups: $(cat -A "$work/s/bin/disabled.txt")"
[ "$(stat -c %u "$user_dir/late.desktop")" = "$user_id" ] || fail "the entry changed owner"
echo "user entries: five off and on, byte for byte"

# A switch that cannot be written: the action fails with a reason, and the entry stays listed as
# off with its record.
id=${ids[late-app]}
run user --action disable "$id" || fail "disable late-app: status $?"
cp "$work/s/bin/disabled.txt" "$work/disabled.before"
chmod 555 "$user_dir"
chmod 444 "$user_dir/late.desktop"
if [ "$(id -u)" = 0 ] || ! touch "$user_dir/probe" 2>/dev/null; then
    set +e
    err=$(run user --action enable "$id" 2>&1 >/dev/null)
    status=$?
    set -e
    [ "$status" = 1 ] || fail "a failed enable exited $status"
    [ -n "$err" ] || fail "a failed enable said nothing"
    same_bytes "$work/s/bin/disabled.txt" "$work/disabled.before" "a failed enable changed disabled.txt"
    [ "$(entry_on user late-app)" = 0 ] || fail "the entry no longer reads as off"
    echo "failed enable: status 1 ($err), record kept"
fi
# And a switch-off that cannot be written leaves no record behind: the record made first goes again.
id=${ids[nextcloud]}
if [ "$(id -u)" = 0 ] || ! touch "$user_dir/probe" 2>/dev/null; then
    set +e
    run user --action disable "$id" 2>/dev/null
    status=$?
    set -e
    [ "$status" = 1 ] || fail "a failed disable exited $status"
    same_bytes "$work/s/bin/disabled.txt" "$work/disabled.before" "a failed disable left a record"
    [ "$(entry_on user nextcloud)" = 1 ] || fail "a failed disable shows the entry as off"
    echo "failed disable: status 1, record made and taken back"
fi
chmod 755 "$user_dir"
chmod 644 "$user_dir/late.desktop"

# "add" with folders in its arguments: one entry, whatever the command holds; as root only (a new
# system entry needs root), and an ordinary user's attempt fails with status 1.
cmd="/usr/bin/foo --config /etc/foo.conf"
if [ "$(id -u)" = 0 ]; then
    run root --action add 0 "$cmd" || fail "add: status $?"
    run root --action add 0 "$cmd" || fail "second add: status $?"
    [ "$(ls "$sys_dir" | wc -l)" = 1 ] || fail "add wrote: $(ls "$sys_dir")"
    [ "$(entry_on root "$cmd")" = 1 ] || fail "the added command is not listed: $(run root --autostart)"
    rm -f "$sys_dir"/*
fi
# A command with blanks, quotes and reserved characters: a file of a safe name, an Exec that
# desktop-file-validate accepts and that dex and systemd's generator start exactly as given; the
# list shows the value name as given. A command no desktop could start so is refused.
if [ "$(id -u)" = 0 ]; then
    cmd='sh -c "echo a; sleep 403"'
    run root --action add 0 "$cmd" || fail "add of a quoted command: status $?"
    file=$(ls "$sys_dir")
    [[ "$file" =~ ^[A-Za-z0-9._-]+\.desktop$ ]] || fail "add wrote the file name $file"
    name=$(run root --autostart | C="$cmd" awk -F'\t' '$6 == ENVIRON["C"] { print $5 }')
    [ "$name" = "qxadd_$cmd" ] || fail "the added value is listed as $name"
    grep -qx 'Exec=sh -c "echo a; sleep 403"' "$sys_dir/$file" || fail "Exec: $(grep Exec "$sys_dir/$file")"
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$sys_dir/$file" || fail "desktop-file-validate refuses $file"
    fi
    if command -v dex >/dev/null; then
        out=$(XDG_CONFIG_HOME="$work/none" XDG_CONFIG_DIRS="$work/s/xdg" dex -a -d 2>&1)
        [ "$out" = 'Executing command: sh -c echo a; sleep 403' ] || fail "dex: $out"
    fi
    generator=/usr/lib/systemd/user-generators/systemd-xdg-autostart-generator
    if [ -x "$generator" ]; then
        mkdir "$work/units"
        XDG_CONFIG_HOME="$work/none" XDG_CONFIG_DIRS="$work/s/xdg" "$generator" "$work/units" "$work/units" "$work/units"
        # The generator names the program by its full path.
        grep -qxE 'ExecStart=:(/usr)?/bin/sh -c "echo a; sleep 403"' "$work/units"/*.service ||
            fail "systemd's generator: $(grep -h ExecStart "$work/units"/*.service 2>&1)"
    fi
    rm -f "$sys_dir"/*
    for bad in '/usr/bin/printf %s 402' 'sh -c "echo \$HOME"' 'open "quote' 'ls ~/x'; do
        set +e
        err=$(run root --action add 0 "$bad" 2>&1 >/dev/null)
        status=$?
        set -e
        [ "$status" = 1 ] || fail "add of $bad exited $status"
        [[ "$err" == *"cannot be an autostart entry's command"* ]] || fail "add of $bad said: $err"
        [ -z "$(ls "$sys_dir")" ] || fail "add of $bad wrote $(ls "$sys_dir")"
    done
    echo "add: a safe file name and an Exec every desktop starts as given; the rest refused"
fi
chmod 555 "$sys_dir"
set +e
run user --action add 0 "$cmd" 2>/dev/null
status=$?
set -e
[ "$status" = 1 ] || fail "an add that could not be written exited $status"
chmod 755 "$sys_dir"
echo "add: a name a file can carry, written once; refused for an ordinary user with status 1"

# Root with a user's home: a link the user planted to a file only root may read is neither listed
# nor replaced, and nothing of it reaches the user's folders (autostart entries, the program's
# files, a Firefox profile's user.js); a link to an entry the user may read (a package's) is
# switched off and on as the user would, into a file of the user's own.
if [ "$(id -u)" = 0 ]; then
    setup "$user_id"
    printf '[Desktop Entry]\nType=Application\nName=Backup\nExec=backup-now\n# root-secret 42\n' >"$work/secret"
    chmod 600 "$work/secret"
    mkdir -p "$work/pkg"
    printf '[Desktop Entry]\nType=Application\nName=Tool\nExec=tool-tray\n' >"$work/pkg/tool.desktop"
    chmod 644 "$work/pkg/tool.desktop"
    ln -s "$work/secret" "$user_dir/backup.desktop"
    ln -s "$work/pkg/tool.desktop" "$user_dir/tool.desktop"
    profile=$work/s/home/.mozilla/firefox/p.default
    mkdir -p "$profile"
    printf '[Profile0]\nName=default\nIsRelative=1\nPath=p.default\nDefault=1\n' >"$work/s/home/.mozilla/firefox/profiles.ini"
    ln -s "$work/secret" "$profile/user.js"
    chown -hR "$user_id:$user_id" "$work/s/home"
    list=$(run root --autostart)
    [[ "$list" != *backup-now* ]] || fail "root lists the user's link to a secret: $list"
    id=$(entry_id root tool-tray)
    [ -n "$id" ] || fail "root does not list the user's link to a readable entry: $list"
    run root --action disable "$id" || fail "disable through a readable link: status $?"
    [ -f "$user_dir/tool.desktop" ] && [ ! -L "$user_dir/tool.desktop" ] || fail "the link to the package's entry stayed"
    [ "$(stat -c %u "$user_dir/tool.desktop")" = "$user_id" ] || fail "the entry is not the user's"
    grep -qx 'Hidden=true' "$user_dir/tool.desktop" || fail "not switched off: $(cat "$user_dir/tool.desktop")"
    run root --action enable "$id" || fail "enable: status $?"
    same_bytes "$user_dir/tool.desktop" "$work/pkg/tool.desktop" "the package's entry after off and on"
    run root --optimize browser >/dev/null 2>&1 || true
    [ "$(readlink "$user_dir/backup.desktop")" = "$work/secret" ] || fail "the planted entry link was replaced"
    [ "$(readlink "$profile/user.js")" = "$work/secret" ] || fail "the planted user.js link was replaced"
    if grep -rqs root-secret "$work/s/home" "$work/s/bin"; then
        fail "root's secret reached the user's folders: $(grep -rls root-secret "$work/s/home" "$work/s/bin")"
    fi
    bad=$(find "$work/s/home" "$work/s/bin" ! -user "$user_id" -printf '%p ')
    [ -z "$bad" ] || fail "files in the user's folders that are not the user's: $bad"
    echo "root in a user's home: links to what the user could not read are left alone, the rest is the user's"
fi

# Exit status of failures and of bad arguments.
check() { # check STATUS ARGS...
    local want=$1
    shift
    set +e
    local err
    err=$(run user --action "$@" 2>&1 >/dev/null)
    local got=$?
    set -e
    [ "$got" = "$want" ] || fail "--action $*: status $got, not $want ($err)"
    [ -n "$err" ] || fail "--action $*: nothing on stderr"
}
check 1 stop 999999
check 1 start 0 /nonexistent/no-such-program
check 1 close 999999
check 1 disable 42
check 2 priority 1 weird
check 2 frobnicate 1
echo "exit status: failures 1, bad arguments 2"
echo "1 passed, 0 failed"
