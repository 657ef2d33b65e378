#!/usr/bin/env bash
# The terminal's help, error messages and --overview in the user's language: LANGUAGE=de and fr
# print the translations the build delivers (compared with the translation files' entries), an
# unknown language prints English, and the exit statuses do not change with the language.
set -euo pipefail
exe=$1
fail() { echo "FAIL: $*"; exit 1; }
src=$(cd "$(dirname "$0")/../.." && pwd)
command -v python3 >/dev/null || { echo "python3 is not installed"; exit 77; }
[ -f "$(dirname "$exe")/data/translations/velocitrone_de.qm" ] || fail "the build delivered no translations"
unset LC_ALL LC_MESSAGES
export LANG=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The finished translations of the help's texts in a .ts file, one file per text.
entries() { # ts-file out-dir
    python3 - "$1" "$2" <<'PY'
import sys, os, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
n = 0
for c in root.iter("context"):
    if c.find("name").text != "Help":
        continue
    for m in c.iter("message"):
        t = m.find("translation")
        with open(os.path.join(sys.argv[2], "%02d" % n), "w", encoding="utf-8") as f:
            f.write((m.find("source").text or "") + "\0" + (t.text or ""))
        n += 1
print(n)
PY
}

LANGUAGE=xx "$exe" --help >"$work/english"
LANGUAGE= "$exe" --help >"$work/plain"
cmp -s "$work/english" "$work/plain" || fail "LANGUAGE=xx does not print the English help"
grep -q '^Usage: velocitrone' "$work/english" || fail "the English help: $(head -n1 "$work/english")"

for lang in de fr; do
    LANGUAGE=$lang "$exe" --help >"$work/$lang" || fail "--help in $lang: status $?"
    mkdir "$work/$lang.ts"
    count=$(entries "$src/translations/velocitrone_$lang.ts" "$work/$lang.ts")
    [ "$count" -ge 10 ] || fail "only $count help texts in velocitrone_$lang.ts"
    python3 - "$work/$lang" "$work/english" "$work/$lang.ts" "$lang" <<'PY' || exit 1
import sys, os
shown = open(sys.argv[1], encoding="utf-8").read()
english = open(sys.argv[2], encoding="utf-8").read()
folder, lang = sys.argv[3], sys.argv[4]
for name in sorted(os.listdir(folder)):
    source, translation = open(os.path.join(folder, name), encoding="utf-8").read().split("\0")
    if source == "Manual: %1":
        translation = translation.split("%1")[0]
    if source == "Usage:":
        if not shown.startswith(translation + " velocitrone"):
            sys.exit("FAIL: the %s help starts with %r" % (lang, shown.splitlines()[0]))
        continue
    if translation not in shown:
        sys.exit("FAIL: the %s help lacks the translation of %r" % (lang, source.strip()[:40]))
    if source != translation and source.strip() and source in shown:
        sys.exit("FAIL: the %s help still shows %r" % (lang, source.strip()[:40]))
PY
    # A mode's own help is translated too, and the statuses are the same in every language.
    LANGUAGE=$lang "$exe" --monitor --help >"$work/$lang.monitor"
    cmp -s "$work/$lang.monitor" <(LANGUAGE=xx "$exe" --monitor --help) && fail "--monitor --help is English in $lang"
    for args in "--bogus" "--action priority 1 weird" "--count x --monitor"; do
        set +e
        LANGUAGE=$lang "$exe" $args >/dev/null 2>&1
        translated=$?
        LANGUAGE=xx "$exe" $args >/dev/null 2>&1
        english=$?
        set -e
        [ "$translated" = "$english" ] || fail "$args: status $translated in $lang, $english in English"
    done
done
# Error messages in the language, with what was given in their places: the parser's, and a
# mode's own.
errors=("--bogus|unknown option %1|--bogus"
    "--action priority 1 weird|--action priority needs realtime, high, normal or low|"
    "--optimize nowhere|--optimize needs internet or browser|")
for lang in de fr; do
    for e in "${errors[@]}"; do
        IFS='|' read -r args source value <<<"$e"
        expected=$(python3 - "$src/translations/velocitrone_$lang.ts" "$source" <<'PY'
import sys, xml.etree.ElementTree as ET
for c in ET.parse(sys.argv[1]).getroot().iter("context"):
    if c.find("name").text == "Terminal":
        for m in c.iter("message"):
            if m.find("source").text == sys.argv[2]:
                print(m.find("translation").text)
PY
        )
        [ -n "$expected" ] && [ "$expected" != "$source" ] || fail "no $lang translation of '$source'"
        set +e
        LANGUAGE=$lang "$exe" $args >/dev/null 2>"$work/error"
        set -e
        [ "$(cat "$work/error")" = "velocitrone: ${expected//%1/$value}" ] ||
            fail "$args in $lang: $(cat "$work/error"), not ${expected//%1/$value}"
    done
done
LANGUAGE=xx "$exe" --bogus 2>"$work/error" >/dev/null || true
[ "$(cat "$work/error")" = "velocitrone: unknown option --bogus" ] || fail "the English error: $(cat "$work/error")"

# The Overview's report in the terminal: its labels translated, its status unchanged.
set +e
LANGUAGE=xx "$exe" --overview >"$work/overview.en"
english=$?
set -e
grep -q '^Operating System:' "$work/overview.en" || fail "the English --overview: $(head -n3 "$work/overview.en")"
for lang in de fr; do
    set +e
    LANGUAGE=$lang "$exe" --overview >"$work/overview.$lang"
    status=$?
    set -e
    [ "$status" = "$english" ] || fail "--overview: status $status in $lang, $english in English"
    python3 - "$src/translations/velocitrone_$lang.ts" "$work/overview.$lang" <<'PY' || exit 1
import sys, xml.etree.ElementTree as ET
shown = open(sys.argv[2], encoding="utf-8").read()
for c in ET.parse(sys.argv[1]).getroot().iter("context"):
    if c.find("name").text != "Overview":
        continue
    for m in c.iter("message"):
        if m.find("source").text in ("System Overview", "Operating System:", "Physical Memory:"):
            t = m.find("translation").text
            if not shown.startswith(t) and ("\n" + t) not in shown:
                sys.exit("FAIL: --overview lacks %r: %s" % (t, shown[:200]))
if "Operating System:" in shown:
    sys.exit("FAIL: --overview is still English")
PY
done
echo "the help and the Overview read in German and French, English otherwise"
