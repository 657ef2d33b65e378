#!/usr/bin/env bash
# The Debian package: cpack makes it from the build tree; its launcher, AppStream data and the
# package itself pass the Debian checkers; unpacked into a temporary root (the machine's own /usr
# is never touched) the program runs, finds its manual in the unpacked share folder, and its man
# page renders.
#   deb_package.sh BUILD_DIR CPACK
set -euo pipefail
build=$(cd "$1" && pwd)
cpack=$2

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME"

version=$("$build/velocitrone" --version | sed -n '1s/^Velocitrone //p')
[ -n "$version" ] || fail "the built program prints no version"
arch=$(dpkg --print-architecture)

# Build the package.
rm -rf "$build/package"
(cd "$build" && "$cpack" -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
deb="$build/package/velocitrone_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no $deb; made: $(ls "$build/package")"

# Control fields: the dependencies come from the binary, the rest from the build.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = velocitrone ] || fail "package name $(field Package)"
[ "$(field Version)" = "$version" ] || fail "package version $(field Version), program $version"
[ "$(field Architecture)" = "$arch" ] || fail "architecture $(field Architecture)"
field Maintainer | grep -Eq '^[^<>]+ <[^<>@ ]+@[^<> ]+>$' || fail "maintainer '$(field Maintainer)'"
depends=$(field Depends)
names=$(echo "$depends" | tr ',' '\n' | awk '{ print $1 }')
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libxcb1 libc6 libstdc++6; do
    echo "$names" | grep -qxF "$lib" || fail "Depends lacks $lib: $depends"
done
description=$(field Description)
[ "$(echo "$description" | wc -l)" -ge 3 ] || fail "no long description: $description"

# Nothing outside /usr.
outside=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -Ev '^\./$|^\./usr/' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"

root="$work/root"
dpkg-deb -x "$deb" "$root"
usr="$root/usr"
for f in bin/velocitrone share/velocitrone/velocitronemanual.pdf share/velocitrone/links.ini \
    share/applications/velocitrone.desktop share/icons/hicolor/scalable/apps/velocitrone.svg \
    share/man/man1/velocitrone.1.gz share/doc/velocitrone/copyright share/doc/velocitrone/changelog.gz \
    share/velocitrone/prometheus/velocitrone.rules.yml share/velocitrone/prometheus/velocitrone.rules.test.yml \
    lib/systemd/user/velocitrone-metrics.service share/velocitrone/translations/velocitrone_de.qm \
    share/velocitrone/translations/velocitrone_fr.qm; do
    [ -f "$usr/$f" ] || fail "the package lacks /usr/$f"
done
for size in 16 32 48 64 128 256; do
    png="$usr/share/icons/hicolor/${size}x${size}/apps/velocitrone.png"
    file "$png" | grep -q "PNG image data, $size x $size" || fail "icon $size: $(file "$png")"
done
file "$usr/share/velocitrone/velocitronemanual.pdf" | grep -q 'PDF document' || fail "the manual is no PDF"

# The metrics user service starts the installed exporter; systemd-analyze accepts it (checked on a
# copy whose ExecStart names the unpacked program, as /usr/bin/velocitrone is not installed here).
unit="$usr/lib/systemd/user/velocitrone-metrics.service"
grep -qx 'ExecStart=/usr/bin/velocitrone --metrics' "$unit" || fail "metrics unit: $(grep '^ExecStart' "$unit")"
grep -qx 'Restart=on-failure' "$unit" || fail "the metrics unit is not restarted on failure"
grep -qx 'WantedBy=default.target' "$unit" || fail "the metrics unit cannot be enabled"
if command -v systemd-analyze >/dev/null; then
    sed "s|^ExecStart=/usr/bin/velocitrone|ExecStart=$usr/bin/velocitrone|" "$unit" >"$work/velocitrone-metrics.service"
    systemd-analyze --man=no verify "$work/velocitrone-metrics.service" || fail "systemd-analyze verify"
    echo "metrics unit: systemd-analyze verify accepts it"
fi

# The launcher: valid, and its commands start the installed program by its quoted path.
desktop="$usr/share/applications/velocitrone.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx 'Exec="/usr/bin/velocitrone"' "$desktop" || fail "launcher Exec: $(grep '^Exec' "$desktop")"
grep -qx 'Exec="/usr/bin/velocitrone" --free-ram' "$desktop" || fail "no Free RAM action"
grep -qx 'X-KDE-Wayland-Interfaces=org_kde_plasma_window_management' "$desktop" ||
    fail "the launcher does not ask KDE Plasma for its window list"
grep -qx 'Name=Crash Recovery' "$desktop" || fail "no Crash Recovery action"
grep -qx 'Icon=velocitrone' "$desktop" || fail "launcher icon"

# AppStream data: valid, naming the launcher and the program's version.
metainfo=$(ls "$usr"/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
grep -q '<launchable type="desktop-id">velocitrone.desktop</launchable>' "$metainfo" || fail "no launchable"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo release is not $version"

# Lintian: no errors and no warnings.
lintian --no-tag-display-limit "$deb" >"$work/lintian" 2>&1 || true
# No errors and no warnings; the binaries carry Debian's hardening (fortified calls, BIND_NOW).
if grep -Eq '^(E|W):|hardening-no-' "$work/lintian"; then
    cat "$work/lintian"
    fail "lintian reports errors or warnings"
fi
readelf -d "$usr/bin/velocitrone" | grep -q 'BIND_NOW' || fail "the program is not linked with -z now"
echo "lintian: no errors, no warnings"

# The unpacked program runs from its temporary root, without a display.
exe="$usr/bin/velocitrone"
[ "$(env -u DISPLAY "$exe" --version | head -n1)" = "Velocitrone $version" ] || fail "--version: $("$exe" --version)"
env -u DISPLAY "$exe" --monitor --interval 100 --count 2 >"$work/monitor" || fail "--monitor exit status $?"
[ "$(wc -l <"$work/monitor")" = 3 ] || fail "--monitor --count 2: $(cat "$work/monitor")"
head -n1 "$work/monitor" | grep -q $'^MS\tCPU\tRAM' || fail "--monitor header: $(head -n1 "$work/monitor")"
# The manual is found in the share folder beside bin/, as in /usr/share/velocitrone.
manual=$(env -u DISPLAY "$exe" --help | tail -n1)
[ "$manual" = "Manual: $usr/share/velocitrone/velocitronemanual.pdf" ] || fail "--help ends with '$manual'"

# The man page renders without warnings and documents the version and every mode.
LC_ALL=C.UTF-8 MANWIDTH=100 man --warnings -l "$usr/share/man/man1/velocitrone.1.gz" >"$work/man" 2>"$work/man.err" ||
    fail "man -l failed: $(cat "$work/man.err")"
[ ! -s "$work/man.err" ] || fail "man -l warns: $(cat "$work/man.err")"
grep -q "Velocitrone $version" "$work/man" || fail "the man page is not for version $version"
for word in traybar restore --monitor --processes --autostart --action --free-ram --optimize "EXIT STATUS" \
    "RAM Recovered:"; do
    grep -q -- "$word" "$work/man" || fail "the man page does not mention $word"
done
# Every column the table modes print is described.
for column in $(head -n1 "$work/monitor") PID STATE PRIORITY THREADS MEM STARTED WINDOWS PATH NAME ID ENABLED ROOT KEY VALUE COMMAND; do
    grep -Eq "^ {7}$column\b|^ {7}[A-Z_, ]*\b$column\b" "$work/man" || fail "the man page does not describe column $column"
done
echo "package $(basename "$deb"): $(dpkg-deb -c "$deb" | wc -l) entries, checks passed"
