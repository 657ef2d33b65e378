#!/usr/bin/env bash
# A lab of many machines simulated on this one: N private network namespaces (50 unless given) on
# one bridge, each running `velocitrone --metrics` on its own address with a token, and one
# Debian Prometheus scraping them all every 5 s. After the run it reports: every target up, the
# scrape durations (median, worst), the exporters' CPU time per scrape, what the Prometheus
# itself took, and the answer over all machines of the PromQL in README's "Many machines".
# Run by hand, as root: bench/fleet_lab.sh build/velocitrone [N] [SECONDS]
# The bridge, Prometheus and every exporter live in namespaces of this run's own: no traffic
# leaves the bridge, and everything made is removed at the end, also when interrupted.
set -euo pipefail
exe=$(realpath "$1")
n=${2:-50}
secs=${3:-180}
for tool in ip prometheus curl python3; do
    command -v "$tool" >/dev/null || { echo "fleet_lab.sh: $tool is not installed" >&2; exit 2; }
done
[ "$(id -u)" = 0 ] || { echo "fleet_lab.sh: network namespaces need root" >&2; exit 2; }
[ "$n" -ge 1 ] && [ "$n" -le 1000 ] || { echo "fleet_lab.sh: N must be 1..1000" >&2; exit 2; }

tag="vtlab$$"
hub="$tag-hub"
work=$(mktemp -d)
pids=()
spaces=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
    for s in "${spaces[@]}"; do ip netns delete "$s" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

address() { echo "10.77.$(($1 / 250)).$(($1 % 250 + 2))"; }
in_hub() { ip netns exec "$hub" "$@"; }

# The hub: the bridge and the Prometheus, with an address on the bridge.
ip netns add "$hub"
spaces+=("$hub")
in_hub ip link set lo up
in_hub ip link add br0 type bridge
in_hub ip addr add 10.77.255.1/16 dev br0
in_hub ip link set br0 up

echo lab-token-$$-$RANDOM >"$work/token"
chmod 600 "$work/token"
targets=()
for i in $(seq 1 "$n"); do
    ns="$tag-$i"
    ip netns add "$ns"
    spaces+=("$ns")
    in_hub ip link add "h$i" type veth peer name eth0 netns "$ns"
    in_hub ip link set "h$i" master br0 up
    ip -n "$ns" link set lo up
    ip -n "$ns" addr add "$(address "$i")/16" dev eth0
    ip -n "$ns" link set eth0 up
    mkdir -p "$work/home$i"
    ip netns exec "$ns" env -u DISPLAY HOME="$work/home$i" XDG_CONFIG_HOME="$work/home$i/.config" \
        "$exe" --metrics --listen "$(address "$i"):9587" --token-file "$work/token" \
        2>"$work/exporter$i.log" &
    pids+=("$!")
    targets+=("\"$(address "$i"):9587\"")
done
exporters=("${pids[@]}")

cat >"$work/prometheus.yml" <<CONF
global:
  scrape_interval: 5s
  scrape_timeout: 5s
scrape_configs:
  - job_name: velocitrone
    authorization:
      credentials_file: $work/token
    static_configs:
      - targets: [$(IFS=,; echo "${targets[*]}")]
  - job_name: prometheus
    static_configs:
      - targets: ["127.0.0.1:9090"]
CONF
ip netns exec "$hub" prometheus --config.file="$work/prometheus.yml" --storage.tsdb.path="$work/data" \
    --web.listen-address=127.0.0.1:9090 >"$work/prometheus.log" 2>&1 &
prom=$!
pids+=("$prom")

api=http://127.0.0.1:9090/api/v1
query() { in_hub curl -sf --get --data-urlencode "query=$1" "$api/query"; }
up_count() { query 'count(up{job="velocitrone"} == 1)' | python3 -c \
    'import json,sys; r=json.load(sys.stdin)["data"]["result"]; print(r[0]["value"][1] if r else 0)'; }
echo "fleet_lab: $n exporters on one bridge, waiting for all to be up..."
for _ in $(seq 120); do
    [ "$(up_count 2>/dev/null || echo 0)" = "$n" ] && break
    sleep 1
done
[ "$(up_count)" = "$n" ] || { echo "fleet_lab: only $(up_count) of $n up" >&2; tail -3 "$work"/exporter1.log "$work/prometheus.log" >&2; exit 1; }

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
sum_ticks() { local t=0; for p in "$@"; do t=$((t + $(cpu_ticks "$p"))); done; echo "$t"; }
exp0=$(sum_ticks "${exporters[@]}")
prom0=$(cpu_ticks "$prom")
start=$(date +%s.%N)
echo "fleet_lab: all $n up; measuring for $secs s"
sleep "$secs"
exp1=$(sum_ticks "${exporters[@]}")
prom1=$(cpu_ticks "$prom")
end=$(date +%s.%N)
rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$prom/status")

window="${secs}s"
query "scrape_duration_seconds{job=\"velocitrone\"}[$window]" >"$work/durations.json"
query "min_over_time(up{job=\"velocitrone\"}[$window])" >"$work/up.json"
query "count_over_time(up{job=\"velocitrone\"}[$window])" >"$work/scrapes.json"
readme='min_over_time(velocitrone_load_ratio{resource="ram"}[10m]) > 0.9'
t0=$(date +%s.%N)
query "$readme" >"$work/readme.json"
t1=$(date +%s.%N)
query 'count(min_over_time(velocitrone_load_ratio{resource="ram"}[10m]))' >"$work/readme_all.json"
query 'prometheus_tsdb_head_series' >"$work/series.json"

python3 - "$work" "$n" "$secs" "$(getconf CLK_TCK)" "$exp0" "$exp1" "$prom0" "$prom1" "$start" "$end" "$rss" \
    "$t0" "$t1" <<'PY'
import json, statistics, sys
work, n, secs, hz = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
exp0, exp1, prom0, prom1 = (float(v) for v in sys.argv[5:9])
start, end, rss_kb, t0, t1 = (float(v) for v in sys.argv[9:14])
load = lambda name: json.load(open(f"{work}/{name}.json"))["data"]["result"]
durations = [float(v[1]) for r in load("durations") for v in r["values"]]
ups = load("up")
scrapes = sum(float(r["value"][1]) for r in load("scrapes"))
wall = end - start
exp_cpu = (exp1 - exp0) / hz
prom_cpu = (prom1 - prom0) / hz
readme = load("readme")
readme_all = load("readme_all")
series = load("series")
print(f"targets up throughout: {sum(1 for r in ups if r['value'][1] == '1')} of {n}")
print(f"scrapes: {int(scrapes)} in {wall:.0f} s; duration median {statistics.median(durations) * 1000:.2f} ms, "
      f"worst {max(durations) * 1000:.2f} ms")
print(f"exporters: {exp_cpu:.2f} CPU s over {wall:.0f} s for {n} of them, "
      f"{exp_cpu / scrapes * 1000:.2f} ms CPU per scrape (their 500 ms cycles included), "
      f"{exp_cpu / n / wall * 100:.2f} % of one processor each")
print(f"prometheus: {prom_cpu / wall * 100:.2f} % of one processor, {rss_kb / 1024:.0f} MiB resident, "
      f"{series[0]['value'][1] if series else '?'} head series")
print(f"README's query over all machines: {len(readme)} above 90 % (answered in {(t1 - t0) * 1000:.0f} ms); "
      f"RAM load series in its window: {readme_all[0]['value'][1] if readme_all else 0}")
PY
