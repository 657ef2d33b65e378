#!/usr/bin/env bash
# Clients that connect and send nothing, or trickle their request a header line every 0.3 s, do
# not stop the scrapes: with 128 silent and 32 trickling clients holding connections to
# --metrics --listen ... --token-file (reconnecting whenever they are closed), every scrape of a
# client with the token is answered 200, each well within Prometheus' default 10 s timeout. Runs
# the real endpoint on loopback in a private network namespace; the figures are printed.
# Skipped (77) where a network namespace cannot be made or python3 or curl is missing.
set -euo pipefail
exe=$1
for tool in python3 curl unshare ip; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
if [ -z "${VT_IN_NETNS:-}" ]; then
    unshare -n true 2>/dev/null || { echo "SKIP: no private network namespace here"; exit 77; }
    exec unshare -n env VT_IN_NETNS=1 bash "$0" "$@"
fi
ip link set lo up
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; tail -5 "$work"/*.log 2>/dev/null; exit 1; }
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME"
echo s3cret >"$work/token"
chmod 600 "$work/token"
# The namespace is this test's own: a fixed port clashes with nobody.
port=9587
env -u DISPLAY "$exe" --metrics --listen "127.0.0.1:$port" --token-file "$work/token" 2>"$work/velocitrone.log" &
pids+=("$!")
for _ in $(seq 100); do
    grep -q "serving metrics" "$work/velocitrone.log" && break
    sleep 0.1
done
grep -q "serving metrics" "$work/velocitrone.log" || fail "the endpoint did not start"

python3 - "$port" >"$work/hostile.log" 2>&1 <<'PY' &
import selectors, socket, sys, time
port = int(sys.argv[1])
sel = selectors.DefaultSelector()
lines = [b"GET /metrics HTTP/1.1\r\n", b"Host: x\r\n", b"X-A: 1\r\n", b"X-B: 2\r\n"] * 1000
conns = {}  # socket -> [kind, next line, next send time]
def open_one(kind):
    s = socket.socket()
    s.setblocking(False)
    s.connect_ex(("127.0.0.1", port))
    conns[s] = [kind, 0, time.monotonic() + 0.3]
    sel.register(s, selectors.EVENT_READ)
for _ in range(128):
    open_one("idle")
for _ in range(32):
    open_one("trickle")
reopened = 0
while True:
    for key, _ in sel.select(timeout=0.05):
        s = key.fileobj
        try:
            data = s.recv(4096)
        except OSError:
            data = b""
        if not data:  # closed by the server: come straight back
            kind = conns.pop(s)[0]
            sel.unregister(s)
            s.close()
            open_one(kind)
            reopened += 1
    now = time.monotonic()
    for s, c in list(conns.items()):
        if c[0] == "trickle" and now >= c[2]:
            try:
                s.send(lines[c[1]])
            except OSError:
                pass
            c[1] += 1
            c[2] = now + 0.3
    if int(now * 10) % 50 == 0:
        print("open", len(conns), "reopened", reopened, flush=True)
PY
pids+=("$!")
sleep 2 # the crowd is in

for i in $(seq 20); do
    curl -s -o /dev/null -H "Authorization: Bearer s3cret" --max-time 10 \
        -w '%{http_code} %{time_total}\n' "http://127.0.0.1:$port/metrics" >>"$work/scrapes" || true
    sleep 0.2
done
kill -0 "${pids[1]}" 2>/dev/null || fail "the hostile clients stopped: $(tail -3 "$work/hostile.log")"
python3 - "$work/scrapes" <<'PY' || fail "scrapes: $(cat "$work/scrapes")"
import statistics, sys
rows = [l.split() for l in open(sys.argv[1]) if l.strip()]
times = sorted(float(t) for _, t in rows)
print("scrapes under 128 silent and 32 trickling clients: %d, all 200: %s, median %.3f s, worst %.3f s"
      % (len(rows), all(c == "200" for c, _ in rows), statistics.median(times), times[-1]))
assert len(rows) == 20 and all(c == "200" for c, _ in rows), rows
# Far under Prometheus' 10 s: the figure itself is for the bench, this says the scrape got through.
assert times[-1] < 5, times
PY
echo "metrics hostile clients: ok"
