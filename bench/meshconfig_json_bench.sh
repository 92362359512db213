#!/usr/bin/env bash
# `meshconfig json` on the hubs of bench/hub_configs.sh against a whole lrenew run on the same
# file: the whole record written as JSON (tens of megabytes for the 40,000-area hub, to
# /dev/null) costs its load and the writing. Each round runs lrenew and meshconfig one after the
# other on each hub, so both of a pair see the same machine; the ratios are the medians of the
# pairs' ratios.
#   bench/meshconfig_json_bench.sh [BUILD_DIR] [ROUNDS]
# Goal on the 40,000-area hub: meshconfig json at most 2 times the lrenew run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
rounds=${2:-9}
# shellcheck source=bench/build.sh
source bench/build.sh
# shellcheck source=bench/timing.sh
source bench/timing.sh
bench_build "$build" lrenew meshconfig make_hub_config make_weekly_lists
build=$(cd "$build" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=bench/hub_configs.sh
source bench/hub_configs.sh
lay_out_hub_configs
hubs=(20000 40000)

for name in "${hubs[@]}"; do
    if ! "$build/meshconfig" -c "$work/$name/hub.cfg" json > "$work/$name.doc"; then
        echo "meshconfig json does not end with 0 on $work/$name/hub.cfg" >&2
        exit 1
    fi
done
for _ in $(seq 1 "$rounds"); do
    for name in "${hubs[@]}"; do
        cfg=$work/$name/hub.cfg
        time_runs "$work/$name.lrenew" 1 env MESHRC="$cfg" "$build/lrenew"
        time_runs "$work/$name.json" 1 "$build/meshconfig" -c "$cfg" json
    done
done
for name in "${hubs[@]}"; do
    cfg=$work/$name/hub.cfg
    printf 'hub, %s echo areas (%d bytes, JSON %d bytes): lrenew best %.4f s wall, %.4f s CPU; json best %.4f s wall, %.4f s CPU, peak %.1f MiB; json / lrenew (median of pairs): %sx wall, %sx CPU\n' \
        "$name" "$(stat -c %s "$cfg")" "$(stat -c %s "$work/$name.doc")" \
        "$(best_of 1 "$work/$name.lrenew")" "$(best_of 2 "$work/$name.lrenew")" \
        "$(best_of 1 "$work/$name.json")" "$(best_of 2 "$work/$name.json")" \
        "$(echo "$(peak_kib "$build/meshconfig" -c "$cfg" json) / 1024" | bc -l)" \
        "$(pair_ratio 1 "$work/$name.json" "$work/$name.lrenew")" "$(pair_ratio 2 "$work/$name.json" "$work/$name.lrenew")"
done
echo "goal: json at most 2x the lrenew run on the 40,000-area hub"
