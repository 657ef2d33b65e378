#!/usr/bin/env bash
# A real Prometheus scrapes --metrics on loopback: after about 20 s its query API gives the seven
# loads with values in 0..1 and up{job="velocitrone"} is 1; promtool accepts a scraped body with
# no lint problems. Skipped (77) where Debian's prometheus is not installed.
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
assert sorted(r["metric"]["resource"] for r in loads) == sorted(
    ["cpu", "ram", "page", "net", "disk_read", "disk_write", "disk_total"]), loads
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
[ -n "$ok" ] || fail "the query API did not give up=1 and seven loads in 0..1: $(cat "$work/up.json" "$work/loads.json" 2>/dev/null)"

curl -sf "http://127.0.0.1:$vport/metrics" >"$work/body" || fail "no body"
promtool check metrics <"$work/body" >"$work/lint.log" 2>&1 || fail "promtool check metrics: $(cat "$work/lint.log")"
[ ! -s "$work/lint.log" ] || fail "lint problems: $(cat "$work/lint.log")"
echo "prometheus scrape: ok"
