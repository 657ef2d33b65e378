#!/usr/bin/env bash
# The terminal view of the probe: arguments, its table, a process and a window of this machine.
set -euo pipefail
here=$(dirname "$0")
source "$here/../support/x11_lib.sh"
isolate "$0" "$@"
setup_copy "$1"

for bad in "--interval" "--interval 5" "--count 3" "extra"; do
    set +e
    # shellcheck disable=SC2086
    out=$("$exe" --processes $bad 2>"$work/err")
    status=$?
    set -e
    [ "$status" = 2 ] || fail "--processes $bad: exit status $status, wanted 2"
    [ -z "$out" ] || fail "--processes $bad printed a table"
    [ "$(wc -l <"$work/err")" = 1 ] || fail "--processes $bad: not a one-line error"
done

sleep 300 &
sleeper=$!
pids+=("$sleeper")
if [ -n "${DISPLAY:-}" ]; then
    xmessage -name "Table test window" "hello" 2>/dev/null &
    pids+=("$!")
    msg=$!
    sleep 1
fi
"$exe" --processes --interval 200 >"$work/table" || fail "exit status $?"
head -n1 "$work/table" | grep -qx $'PID\tSTATE\tPRIORITY\tTHREADS\tCPU\tMEM\tSTARTED\tWINDOWS\tPATH\tNAME' ||
    fail "header: $(head -n1 "$work/table")"
# A process that started during the interval has no CPU figure yet: "-" there.
awk -F'\t' 'NR > 1 && (NF != 10 || $5 !~ /^([0-9]+\.[0-9]|-)$/ || $6 !~ /^([0-9]+|-)$/ || $7 !~ /^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]T/) { bad = 1 } END { exit bad }' \
    "$work/table" || fail "malformed lines: $(head -n5 "$work/table")"
grep -qP "^$sleeper\t0\tNormal \(8\)\t1\t0\.0\t[1-9][0-9]*\t.*\t0\tsleep\tsleep$" "$work/table" ||
    fail "the sleeping child is not listed as expected: $(grep -P "^$sleeper\t" "$work/table")"
grep -qP "^$$\t" "$work/table" || fail "the test's own shell is missing"
if [ -n "${DISPLAY:-}" ]; then
    grep -qP "^$msg\t.*\t1\txmessage\tTable test window$" "$work/table" ||
        fail "xmessage is not named after its window: $(grep -P "^$msg\t" "$work/table")"
fi
echo "1 passed, 0 failed"
