#!/usr/bin/env bash
# Without HOME, or with an environment that names system folders, the program keeps its files in
# the home the password database gives, never in a system folder or the executable's folder.
# It runs in a private mount namespace: the executable's folder is made read-only and a
# temporary folder stands in for the account's home.
set -euo pipefail
exe=$1
fail() { echo "FAIL: $*"; exit 1; }
command -v unshare >/dev/null || exit 77
home=$(getent passwd "$(id -u)" | cut -d: -f6)
[ -n "$home" ] && [ -d "$home" ] || exit 77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/home"
cp "$exe" "$work/bin/velocitrone"
mkdir -p "$work/bin/data" && cp "$(dirname "$exe")/data/pld.dat" "$work/bin/data/"
export work home
# unshare -r maps this user to root in a user namespace of its own where mounting is allowed;
# the password database then answers for uid 0.
if [ "$(id -u)" != 0 ]; then
    unshare -r -m true 2>/dev/null || exit 77
    ns=(unshare -r -m --propagation private)
    home=$(getent passwd 0 | cut -d: -f6)
else
    unshare -m true 2>/dev/null || exit 77
    ns=(unshare -m --propagation private)
fi
# environment for each run|where the unpacked process database must go (under the stand-in home)
cases=(
    "|.cache/velocitrone"
    "HOME=|.cache/velocitrone"
    "HOME=/usr XDG_CACHE_HOME=/usr/share|.cache/velocitrone"
    "HOME=/ XDG_CACHE_HOME=/opt XDG_CONFIG_HOME=/etc|.cache/velocitrone"
)
for c in "${cases[@]}"; do
    IFS='|' read -r envs where <<<"$c"
    rm -rf "${work:?}/home/"* "$work/home/".[!.]* 2>/dev/null || true
    set +e
    # shellcheck disable=SC2016,SC2086
    out=$("${ns[@]}" bash -c '
        mount --bind "$work/bin" "$work/bin" && mount -o remount,bind,ro "$work/bin" &&
        mount --bind "$work/home" "$home" || exit 99
        env -i PATH=/usr/bin:/bin '"$envs"' "$work/bin/velocitrone" --describe bash' 2>&1)
    status=$?
    set -e
    [ "$status" != 99 ] || exit 77
    [ "$status" = 0 ] || fail "env -i $envs: status $status: $out"
    [ -f "$work/home/$where/pldt.dat" ] || fail "env -i $envs: no $where/pldt.dat in the home"
    [ -z "$(find "$work/bin" -newer "$work/bin/velocitrone" -name 'pldt*')" ] ||
        fail "env -i $envs: wrote into the executable's folder"
    echo "env -i $envs: status 0, files in ~/$where"
done
echo "1 passed, 0 failed"
