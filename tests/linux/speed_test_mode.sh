#!/usr/bin/env bash
# velocitrone --speed-test against our own speed-test server, in a private network namespace
# with only loopback: the served page is saved and the test file fetched over and over (none
# after the program ended), the figure is close to curl's own for the same file; a garbage or
# one-line page leaves speed_test.dat as it was and says "Unable to Connect to Server" after the
# step that failed with status 1, and a server that never answers ends within the timeouts.
set -euo pipefail
exe=$1
server="$(dirname "$exe")/tools/speed_test_server"
[ -x "$server" ] || { echo "no speed_test_server beside the program"; exit 77; }
command -v ip >/dev/null || { echo "no ip command"; exit 77; }
if [ -z "${VT_SPEED_NETNS:-}" ]; then
    unshare -n true 2>/dev/null || { echo "no network namespaces here"; exit 77; }
    exec unshare -n env VT_SPEED_NETNS=1 bash "$0" "$@"
fi
ip link set lo up
# The served file's rate is the server's pacing, which other work on a busy machine disturbs
# (late wake-ups make it slower for one reader than for the next): where the test may (root),
# the server and both readers run at a raised priority, so that the two figures see one rate.
if [ "$(id -u)" = 0 ]; then renice -n -10 -p $$ >/dev/null; fi
command -v openssl >/dev/null && command -v curl >/dev/null || exit 77

dir=$(mktemp -d)
spid=
trap '[ -n "$spid" ] && kill $spid 2>/dev/null; rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# The program keeps speed_test.dat and reads links.ini in its own folder: a copy in ours.
cp "$exe" "$dir/velocitrone"

# Starts the server in a mode (on the port of the first start after that); sets port and spid.
port=0
serve() {
    [ -n "$spid" ] && { kill $spid; wait $spid 2>/dev/null || true; }
    : >"$dir/log"
    "$server" --port $port "$@" >"$dir/log" 2>&1 &
    spid=$!
    for _ in $(seq 100); do [ -s "$dir/log" ] && break; sleep 0.05; done
    port=$(head -n 1 "$dir/log")
    [[ $port =~ ^[0-9]+$ ]] || fail "the server printed no port: $(cat "$dir/log")"
}
requests() { grep -c "^GET /speed_test/test.dat$" "$dir/log" || true; }

serve --pace-ms 20
link="http://127.0.0.1:$port/speed_test/speed_test_link.htm"
printf 'SPEED_TEST_LINK=%s\n' "$link" >"$dir/links.ini"

"$dir/velocitrone" --speed-test >"$dir/out" 2>&1 || fail "the test ended with status $?: $(cat "$dir/out")"
tail -n 1 "$dir/out" | grep -Eq '^Current Bandwidth: [0-9.]+ (Kbps|Mbps)$' || fail "printed: $(cat "$dir/out")"
[ -f "$dir/speed_test.dat" ] || fail "speed_test.dat not saved"
n=$(requests)
(( n >= 3 )) || fail "only $n requests of the test file"
sleep 1
[ "$(requests)" = "$n" ] || fail "the test file was fetched after the program ended"
# The saved lines decipher with the key documented for the pass phrase.
key=$(printf %s "VelocitroneSpeedKey2004071" | sha256sum | cut -c1-32)
line2=$(sed -n 2p "$dir/speed_test.dat" | tr -d '\r')
[ "$(printf '%s\n' "$line2" | openssl enc -d -des-ede-ecb -K "$key" -a -A)" = \
  "http://127.0.0.1:$port/speed_test/test.dat" ] || fail "line 2 of speed_test.dat does not decipher"
[ "$(grep -c $'\r$' "$dir/speed_test.dat")" = 2 ] || fail "speed_test.dat's lines do not end in CR LF"

# The figure against curl's for the same file.
ours=$(tail -n 1 "$dir/out" | awk '{ v = $3; if ($4 == "Mbps") v *= 1000; print v * 1000 }')
theirs=$(curl -s -o /dev/null -w '%{speed_download}' "http://127.0.0.1:$port/speed_test/test.dat")
theirs=$(awk -v b="$theirs" 'BEGIN { print b * 8 }')
awk -v a="$ours" -v b="$theirs" 'BEGIN { exit !(a >= 0.8 * b && a <= 1.2 * b) }' ||
    fail "our $ours bit/s against curl's $theirs bit/s"

cp "$dir/speed_test.dat" "$dir/kept"
# As the dialog shows it: the step that failed stays, then the result.
failed="Status
Connecting to Remote Host
Results
Unable to Connect to Server"
for mode in garbage one-line 404; do
    serve --mode $mode
    status=0
    "$dir/velocitrone" --speed-test >"$dir/out" 2>"$dir/err" || status=$?
    [ $status = 1 ] || fail "$mode: status $status"
    [ -s "$dir/err" ] || fail "$mode: no reason on standard error"
    [ "$(cat "$dir/out")" = "$failed" ] || fail "$mode: $(cat "$dir/out")"
    cmp -s "$dir/kept" "$dir/speed_test.dat" || fail "$mode: speed_test.dat changed"
done

serve --mode hang
start=$(date +%s)
status=0
timeout 40 "$dir/velocitrone" --speed-test >"$dir/out" 2>"$dir/err" || status=$?
took=$(( $(date +%s) - start ))
[ $status = 1 ] || fail "hang: status $status after $took s"
(( took <= 25 )) || fail "hang: took $took s"
[ "$(cat "$dir/out")" = "$failed" ] || fail "hang: $(cat "$dir/out")"
cmp -s "$dir/kept" "$dir/speed_test.dat" || fail "hang: speed_test.dat changed"

# A page whose first line names another link page: the next test starts there.
serve --mode next-link
"$dir/velocitrone" --speed-test >"$dir/out" 2>&1 || fail "next-link: $(cat "$dir/out")"
"$dir/velocitrone" --speed-test >"$dir/out" 2>&1 || fail "next-link again: $(cat "$dir/out")"
grep -q "^GET /speed_test/next_link.htm$" "$dir/log" || fail "the saved next link was not used"
echo "speed-test mode: ok ($n test-file requests, ours $ours bit/s, curl $theirs bit/s, hang ended in $took s)"
