#!/usr/bin/env bash
# velocitrone --describe: a packed store beside a copy of the program is unpacked at the start
# (pld.dat gone, pldt.dat enciphered), answers from its records, and a program it lacks is
# described by its Debian package with "*"; a damaged pld.dat gives the reason and status 1 and
# stays for the next start.
set -euo pipefail
exe=$1
packer=$(dirname "$exe")/tools/pack_store
[ -x "$packer" ] || exit 77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME"
cp "$exe" "$work/velocitrone"

printf '# test store\nvt-threat-demo\tThreat test entry\tSecurity\nvt-spy-demo\tSpy test entry\tSpy\n' >"$work/store.tsv"
"$packer" "$work/store.tsv" "$work/pld.dat"
head -c 15 "$work/pld.dat" | grep -aq '^SQLite format 3' && fail "pld.dat is not packed"
out=$("$work/velocitrone" --describe vt-threat-demo /usr/bin/VT-SPY-DEMO nothing-known-here)
expected=$(printf 'FILE\tDESCRIPTION\tKEYWORDS\nvt-threat-demo\tThreat test entry\tSecurity\nvt-spy-demo\tSpy test entry\tSpy\nnothing-known-here\tNo description available\t')
[ "$out" = "$expected" ] || fail "describe printed: $out"
[ ! -e "$work/pld.dat" ] || fail "pld.dat is still there after the start"
[ -s "$work/pldt.dat" ] || fail "no pldt.dat"
head -c 15 "$work/pldt.dat" | grep -aq '^SQLite format 3' && fail "pldt.dat is not enciphered"
grep -q "Threat test entry" "$work/pldt.dat" && fail "pldt.dat shows its records"
echo "store: unpacked, enciphered, answering"

# bash, which this store lacks, from dpkg with "*".
if summary=$(dpkg-query -W -f='${binary:Summary}' bash 2>/dev/null) && [ -n "$summary" ]; then
    line=$("$work/velocitrone" --describe bash | tail -n 1)
    [ "$line" = "$(printf 'bash\t%s*\t' "$summary")" ] || fail "bash: $line"
    echo "bash: $line"
fi

# A damaged delivery: the reason, status 1, pld.dat kept; the store already unpacked answers.
head -c 3000 /dev/urandom >"$work/pld.dat"
cp "$work/pld.dat" "$work/damaged"
set +e
out=$("$work/velocitrone" --describe vt-threat-demo 2>"$work/err")
status=$?
set -e
[ "$status" = 1 ] || fail "damaged pld.dat: status $status"
grep -q "^velocitrone: The process database file" "$work/err" || fail "damaged pld.dat said: $(cat "$work/err")"
cmp -s "$work/pld.dat" "$work/damaged" || fail "the damaged pld.dat was not kept"
# Without an unpacked store nothing answers.
rm "$work/pldt.dat"
set +e
out=$("$work/velocitrone" --describe vt-threat-demo 2>"$work/err")
status=$?
set -e
[ "$status" = 1 ] && [ -z "$out" ] || fail "no store: status $status, printed $out"
grep -q "Unable to Access Process Database" "$work/err" || fail "no store said: $(cat "$work/err")"
[ ! -e "$work/pldt.dat" ] || fail "a damaged delivery made a pldt.dat"

set +e
"$work/velocitrone" --describe >/dev/null 2>&1
status=$?
set -e
[ "$status" = 2 ] || fail "--describe without a name: status $status"
echo "1 passed, 0 failed"
