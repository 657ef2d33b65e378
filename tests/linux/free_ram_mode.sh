#!/usr/bin/env bash
# velocitrone --free-ram on this machine: the steps and the result are printed, the available
# memory never falls below the reserve the recovery keeps, --deep runs three passes, Ctrl+C
# stops it early with the memory given back, and a bad argument is refused.
set -euo pipefail
exe=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

kib() { awk -v k="$1" '$1 == k":" { print $2 }' /proc/meminfo; }
total=$(kib MemTotal)
reserve=$(( total / 20 > 262144 ? total / 20 : 262144 ))

"$exe" --free-ram >"$out/normal" 2>&1 &
pid=$!
lowest=$(kib MemAvailable)
while kill -0 $pid 2>/dev/null; do
    a=$(kib MemAvailable)
    (( a < lowest )) && lowest=$a
    sleep 0.02
done
wait $pid || fail "normal run ended with status $?: $(cat "$out/normal")"
(( lowest >= reserve )) || fail "available memory fell to $lowest KiB, below the reserve of $reserve KiB"
expected="Status
Locking Free Pages
Reallocating Used Pages 100%
Releasing All Pages
Results"
[ "$(head -n 5 "$out/normal")" = "$expected" ] || fail "normal run printed: $(cat "$out/normal")"
tail -n 1 "$out/normal" | grep -Eq '^RAM Recovered: [0-9]+ MB$' || fail "no result line: $(cat "$out/normal")"

"$exe" --free-ram --deep >"$out/deep" 2>&1 || fail "deep run failed: $(cat "$out/deep")"
[ "$(grep -c '^Status (Pass [123]/3)$' "$out/deep")" = 3 ] || fail "deep run printed: $(cat "$out/deep")"
[ "$(grep -c '^Releasing All Pages$' "$out/deep")" = 3 ] || fail "deep run did not release three times"

# A termination signal during the run (SIGTERM here: a background job ignores SIGINT): the
# result still comes, with status 1, well within the 2 s guard.
"$exe" --free-ram --deep >"$out/stopped" 2>&1 &
pid=$!
sleep 1.5
kill -TERM $pid
status=0
wait $pid || status=$?
[ $status = 1 ] || fail "stopped run ended with status $status"
grep -Eq '^RAM Recovered: [0-9]+ MB$' "$out/stopped" || fail "stopped run printed: $(cat "$out/stopped")"
[ "$(grep -c '^Status' "$out/stopped")" = 1 ] || fail "a further pass started after the signal"

status=0
"$exe" --free-ram --fast >"$out/bad" 2>&1 || status=$?
[ $status = 2 ] || fail "bad argument gave status $status"
grep -q -- '--fast' "$out/bad" || fail "bad argument not named: $(cat "$out/bad")"
echo "free-ram mode: ok (lowest available $lowest KiB, reserve $reserve KiB)"
