#!/usr/bin/env bash
# A real Prometheus scrapes --metrics on loopback: its query API gives up{job="velocitrone"} = 1
# and the loads with values in 0..1, of which no disk load at a fresh start (its peak is not yet
# meaningful); under a busy loop and a file written with fsync and read past the cache, rate()
# over 30 s of the processor, disk read and disk write counters is positive; the network counters
# are there (their rate is asked positive only where traffic of this test can reach an adapter,
# which a private namespace cannot show: veth pairs are not adapters); the update time stamp is
# the present; promtool accepts a scraped body with no lint problems. Skipped (77) where Debian's
# prometheus is not installed.
set -euo pipefail
exe=$1
fail() { echo "FAIL: $*"; for f in "$work"/*.log; do echo "== $f"; tail -20 "$f"; done; exit 1; }
for tool in prometheus promtool curl python3; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
cp "$exe" "$work/velocitrone"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME"

# A free port for each, asked of the system.
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
vport=$(free_port)
pport=$(free_port)

env -u DISPLAY "$work/velocitrone" --metrics --listen "127.0.0.1:$vport" 2>"$work/velocitrone.log" &
pids+=("$!")
cat >"$work/prometheus.yml" <<CONF
global:
  scrape_interval: 2s
  scrape_timeout: 1s
scrape_configs:
  - job_name: velocitrone
    static_configs:
      - targets: ["127.0.0.1:$vport"]
CONF
promtool check config "$work/prometheus.yml" >"$work/promtool-config.log" 2>&1 || fail "promtool check config"
prometheus --config.file="$work/prometheus.yml" --storage.tsdb.path="$work/data" \
    --web.listen-address="127.0.0.1:$pport" >"$work/prometheus.log" 2>&1 &
pids+=("$!")

api="http://127.0.0.1:$pport/api/v1/query"
query() { curl -sf --get --data-urlencode "query=$1" "$api"; }
sleep 20
ok=""
for _ in $(seq 30); do
    if query 'up{job="velocitrone"}' >"$work/up.json" 2>/dev/null && query velocitrone_load_ratio >"$work/loads.json"; then
        if python3 - "$work/up.json" "$work/loads.json" <<'PY'
import json, sys
up = json.load(open(sys.argv[1]))["data"]["result"]
loads = json.load(open(sys.argv[2]))["data"]["result"]
assert len(up) == 1 and up[0]["value"][1] == "1", up
# A fresh start: the disk peaks are only what the first readings set, so no disk load is given.
assert sorted(r["metric"]["resource"] for r in loads) == sorted(["cpu", "ram", "page", "net"]), loads
assert all(0 <= float(r["value"][1]) <= 1 for r in loads), loads
print("up=1, %d load series: %s" % (len(loads), ", ".join(
    "%s=%s" % (r["metric"]["resource"], r["value"][1]) for r in loads)))
PY
        then
            ok=1
            break
        fi
    fi
    sleep 1
done
[ -n "$ok" ] || fail "the query API did not give up=1 and four loads in 0..1: $(cat "$work/up.json" "$work/loads.json" 2>/dev/null)"

# Load for the counters: one spinning thread (processor time; one is enough for a positive rate
# on any number of processors), a file in the test's folder on the real disk written with fsync
# and read back past the cache, until the rates have been asked.
"$(dirname "$exe")/tests/vt_cpu_spinner" 1 &
pids+=("$!")
( while :; do
    dd if=/dev/urandom of="$work/written" bs=1M count=8 conv=fsync status=none
    dd if="$work/written" of=/dev/null bs=1M iflag=direct status=none
done ) &
pids+=("$!")
started=$(date +%s)
ok=""
for _ in $(seq 60); do
    if [ $(($(date +%s) - started)) -ge 32 ] && python3 - "$api" <<'PY' >"$work/rates.log" 2>&1
import json, sys, time, urllib.parse, urllib.request
api = sys.argv[1]
def ask(q):
    with urllib.request.urlopen(api + "?" + urllib.parse.urlencode({"query": q})) as r:
        return json.load(r)["data"]["result"]
for name in ['velocitrone_cpu_seconds_total{mode="user"}', "velocitrone_disk_read_bytes_total",
             "velocitrone_disk_written_bytes_total"]:
    got = ask("rate(%s[30s])" % name)
    assert len(got) == 1 and float(got[0]["value"][1]) > 0, (name, got)
    print(name, "rate", got[0]["value"][1])
for name in ["velocitrone_network_receive_bytes_total", "velocitrone_network_transmit_bytes_total"]:
    got = ask("rate(%s[30s])" % name)
    assert len(got) == 1 and float(got[0]["value"][1]) >= 0, (name, got)
modes = sorted(r["metric"]["mode"] for r in ask("velocitrone_cpu_seconds_total"))
assert modes == sorted(["user", "nice", "system", "idle", "iowait", "irq", "softirq", "steal"]), modes
stamp = ask("velocitrone_last_update_timestamp_seconds")
assert len(stamp) == 1 and abs(float(stamp[0]["value"][1]) - time.time()) < 10, stamp
print("counters: ok")
PY
    then
        ok=1
        break
    fi
    sleep 1
done
[ -n "$ok" ] || fail "rates of the counters: $(cat "$work/rates.log")"
cat "$work/rates.log"

curl -sf "http://127.0.0.1:$vport/metrics" >"$work/body" || fail "no body"
promtool check metrics <"$work/body" >"$work/lint.log" 2>&1 || fail "promtool check metrics: $(cat "$work/lint.log")"
[ ! -s "$work/lint.log" ] || fail "lint problems: $(cat "$work/lint.log")"
echo "prometheus scrape: ok"
