#!/usr/bin/env bash
# No forgotten text: lupdate run over the sources into copies of the translation files must
# change nothing (every text the program marks has its entry, none is left over), and every
# entry has a finished translation.
# Usage: translations_current.sh LUPDATE SOURCE_DIR LUPDATE_OPTIONS...
set -euo pipefail
lupdate=$1 src=$2
shift 2
[ -x "$lupdate" ] || { echo "lupdate is not installed"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
copies=()
for ts in "$src"/translations/velocitrone_*.ts; do
    cp "$ts" "$tmp/"
    copies+=("$tmp/$(basename "$ts")")
done
[ ${#copies[@]} -gt 0 ] || { echo "no translation files in $src/translations"; exit 1; }
(cd "$src" && "$lupdate" "$@" src -ts "${copies[@]}") >"$tmp/lupdate.log" 2>&1 || {
    cat "$tmp/lupdate.log"
    exit 1
}
for copy in "${copies[@]}"; do
    name=$(basename "$copy")
    if ! diff -u "$src/translations/$name" "$copy"; then
        echo "FAIL: $name is not current: run 'ninja translations_update' and translate the new texts"
        status=1
    fi
    # Unfinished (new, never translated) and vanished (no longer in the program) entries.
    if grep -n -B3 -E 'type="(unfinished|vanished|obsolete)"' "$copy"; then
        echo "FAIL: $name has texts without a finished translation, or left-over ones"
        status=1
    fi
    if grep -n -E '<translation>\s*</translation>' "$copy"; then
        echo "FAIL: $name has empty translations"
        status=1
    fi
done
[ $status = 0 ] && echo "every marked text is translated in ${#copies[@]} languages"
exit $status
