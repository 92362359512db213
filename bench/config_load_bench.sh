#!/usr/bin/env bash
# Loading the configuration of a large hub: 1,000 links and 20,000 echo areas with five
# subscriptions each (every hundredth area subscribes all links by a mask), then the same with
# 40,000 areas. Reports the load time (wall and CPU, best of several rounds, the two sizes taking
# turns so that both see the same machine) and the peak memory of each, and whether the cost
# grows linearly (goal: 40,000 areas in at most 2.2 times the time of 20,000).
#   bench/config_load_bench.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
rounds=${2:-7}
source bench/build.sh
bench_build "$build" load_config make_hub_config
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sizes=(20000 40000)

for areas in "${sizes[@]}"; do
    mkdir -p "$work/$areas/msg" "$work/$areas/files"
    "$build/bench/make_hub_config" "$work/$areas" 1000 "$areas"
    cat "$work/$areas/hub.cfg" >/dev/null   # warm cache
done
for _ in $(seq 1 "$rounds"); do
    for areas in "${sizes[@]}"; do
        TMPDIR=$work "$build/bench/load_config" "$work/$areas/hub.cfg" >> "$work/$areas/runs"
    done
done
# Column $1 wall, $2 CPU, $3 peak KiB, $4 links, $5 echo areas, $6 subscriptions.
best() { sort -n -k"$1" "$2" | head -1 | awk -v k="$1" '{ print $k }'; }
for areas in "${sizes[@]}"; do
    runs=$work/$areas/runs
    read -r _ _ kib links echoes subscriptions < "$runs"
    printf '%d links, %d echo areas, %d subscriptions (%d bytes): best load %.3f s wall, %.3f s CPU; peak memory %.1f MiB\n' \
        "$links" "$echoes" "$subscriptions" "$(stat -c %s "$work/$areas/hub.cfg")" \
        "$(best 1 "$runs")" "$(best 2 "$runs")" "$(echo "$kib / 1024" | bc -l)"
done
awk -v w1="$(best 1 "$work/20000/runs")" -v w2="$(best 1 "$work/40000/runs")" \
    -v c1="$(best 2 "$work/20000/runs")" -v c2="$(best 2 "$work/40000/runs")" \
    'BEGIN { printf "40,000 / 20,000 areas: %.2fx wall, %.2fx CPU (goal: at most 2.2x; 20,000 well under 1 s)\n", w2 / w1, c2 / c1 }'
