#!/usr/bin/env bash
# A whole lrenew run on a large hub's configuration against awk splitting the same file into
# words: the price of loading the configuration that every program of the suite pays first.
# The hubs and the small station are those of bench/hub_configs.sh. Each round runs lrenew and
# awk one after the other on each file, so both of a pair see the same machine; the ratios are
# the medians of the pairs' ratios.
#   bench/hub_lrenew_bench.sh [BUILD_DIR] [ROUNDS]
# Goal on the 40,000-area hub: lrenew at most 5 times awk, peak memory at most 32 MiB, and
# 40,000 areas in at most 2.2 times the time of 20,000.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
rounds=${2:-9}
# shellcheck source=bench/build.sh
source bench/build.sh
# shellcheck source=bench/timing.sh
source bench/timing.sh
bench_build "$build" lrenew make_hub_config make_weekly_lists
build=$(cd "$build" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=bench/hub_configs.sh
source bench/hub_configs.sh
lay_out_hub_configs
configs=(20000 40000 typical)

for _ in $(seq 1 "$rounds"); do
    for name in "${configs[@]}"; do
        cfg=$work/$name/hub.cfg
        # The small station's runs take a few milliseconds: each of its samples is many runs.
        repeat=1
        [ "$name" = typical ] && repeat=50
        time_runs "$work/$name.lrenew" "$repeat" env MESHRC="$cfg" "$build/lrenew"
        time_runs "$work/$name.awk" "$repeat" awk '{n+=NF} END{print n}' "$cfg"
    done
done
for name in "${configs[@]}"; do
    cfg=$work/$name/hub.cfg
    kib=$(peak_kib env MESHRC="$cfg" "$build/lrenew")
    awkKib=$(peak_kib awk '{n+=NF} END{print n}' "$cfg")
    printf '%s (%d bytes): lrenew best %.4f s wall, %.4f s CPU, peak %.1f MiB; awk best %.4f s wall, %.4f s CPU, peak %.1f MiB; lrenew / awk (median of pairs): %sx wall, %sx CPU\n' \
        "$([ "$name" = typical ] && echo "typical station" || echo "hub, $name echo areas")" \
        "$(stat -c %s "$cfg")" "$(best_of 1 "$work/$name.lrenew")" "$(best_of 2 "$work/$name.lrenew")" \
        "$(echo "$kib / 1024" | bc -l)" "$(best_of 1 "$work/$name.awk")" "$(best_of 2 "$work/$name.awk")" \
        "$(echo "$awkKib / 1024" | bc -l)" "$(pair_ratio 1 "$work/$name.lrenew" "$work/$name.awk")" "$(pair_ratio 2 "$work/$name.lrenew" "$work/$name.awk")"
done
awk -v w1="$(best_of 1 "$work/20000.lrenew")" -v w2="$(best_of 1 "$work/40000.lrenew")" \
    -v c1="$(best_of 2 "$work/20000.lrenew")" -v c2="$(best_of 2 "$work/40000.lrenew")" \
    'BEGIN { printf "lrenew, 40,000 / 20,000 areas: %.2fx wall, %.2fx CPU (goal: at most 2.2x)\n", w2 / w1, c2 / c1 }'
