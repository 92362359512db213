#!/usr/bin/env bash
# A whole lrenew run on a large hub's configuration against awk splitting the same file into
# words: the price of loading the configuration that every program of the suite pays first.
# The hub (bench/make_hub_config: 1,000 links, 20,000 and 40,000 echo areas with five
# subscriptions each, every hundredth by a mask over all links) gets a nodelist directory whose
# list is current, so the pass does its real work (finds the list, reads its header, sees that no
# update is due) in little time and the load is what is measured. A small station's
# configuration (examples/typical.meshrc, its directories moved into the scratch directory) is
# measured the same way. Each round runs lrenew and awk one after the other on each file, so both
# of a pair see the same machine; the ratios are the medians of the pairs' ratios.
#   bench/hub_lrenew_bench.sh [BUILD_DIR] [ROUNDS]
# Goal on the 40,000-area hub: lrenew at most 5 times awk, peak memory at most 32 MiB, and
# 40,000 areas in at most 2.2 times the time of 20,000.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
rounds=${2:-9}
# shellcheck source=bench/build.sh
source bench/build.sh
bench_build "$build" lrenew make_hub_config make_weekly_lists
build=$(cd "$build" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gen="$build/make_weekly_lists"
today=$("$gen" today)
ext=$("$gen" doy "$today")

# The hubs: one nodelist directory with a list of today, an empty inbound.
mkdir -p "$work/nl" "$work/inbound"
"$gen" list Bench "$today" 10 1 "$work/nl/NODELIST.$ext"
for areas in 20000 40000; do
    mkdir -p "$work/$areas/msg" "$work/$areas/files"
    "$build/bench/make_hub_config" "$work/$areas" 1000 "$areas"
    printf 'nodelistdir %s\nnodelist NODELIST\ndiffupdate %s\n' "$work/nl" \
        "$work/inbound/NODEDIFF" >> "$work/$areas/hub.cfg"
done
# The small station: its directories under $work/typical, both of its lists current.
mkdir -p "$work/typical/log" "$work/typical/spool/nodelist" "$work/typical/spool/inbound"
sed -e "s|/var/log/fido|$work/typical/log|" -e "s|/var/spool/fido|$work/typical/spool|" \
    examples/typical.meshrc > "$work/typical/hub.cfg"
"$gen" list Bench "$today" 10 1 "$work/typical/spool/nodelist/NODELIST.$ext"
"$gen" list Points "$today" 10 2 "$work/typical/spool/nodelist/POINTS.$ext"
configs=(20000 40000 typical)

for name in "${configs[@]}"; do
    cfg=$work/$name/hub.cfg
    if ! MESHRC=$cfg "$build/lrenew" >/dev/null 2>&1; then
        echo "lrenew does not end with 0 on $cfg" >&2
        exit 1
    fi
    cat "$cfg" >/dev/null   # warm cache
done

# Appends "WALL CPU" (seconds per run) of REPEAT runs of one command to FILE. The small
# station's runs take a few milliseconds, so each of its samples is many runs.
TIMEFORMAT='%3R %3U %3S'
timeOne() {
    local file=$1 repeat=$2; shift 2
    { time for ((i = 0; i < repeat; ++i)); do "$@" >/dev/null 2>&1; done; } 2> "$work/t"
    awk -v n="$repeat" '{ printf "%.5f %.5f\n", $1 / n, ($2 + $3) / n }' "$work/t" >> "$file"
}
for _ in $(seq 1 "$rounds"); do
    for name in "${configs[@]}"; do
        cfg=$work/$name/hub.cfg
        repeat=1
        [ "$name" = typical ] && repeat=50
        timeOne "$work/$name.lrenew" "$repeat" env MESHRC="$cfg" "$build/lrenew"
        timeOne "$work/$name.awk" "$repeat" awk '{n+=NF} END{print n}' "$cfg"
    done
done
peak() { /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null 2>&1; cat "$work/peak"; }

best() { sort -n -k"$1" "$2" | head -1 | awk -v k="$1" '{ print $k }'; }
# The median over the rounds of lrenew's time divided by awk's in the same round (column K).
pairRatio() {
    paste "$work/$2.lrenew" "$work/$2.awk" |
        awk -v k="$1" '{ a = $(k + 2) > 0 ? $(k + 2) : 0.0001; print $k / a }' |
        sort -n | awk '{ r[NR] = $1 } END { m = NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2; printf "%.2f", m }'
}
for name in "${configs[@]}"; do
    cfg=$work/$name/hub.cfg
    kib=$(peak env MESHRC="$cfg" "$build/lrenew")
    awkKib=$(peak awk '{n+=NF} END{print n}' "$cfg")
    printf '%s (%d bytes): lrenew best %.4f s wall, %.4f s CPU, peak %.1f MiB; awk best %.4f s wall, %.4f s CPU, peak %.1f MiB; lrenew / awk (median of pairs): %sx wall, %sx CPU\n' \
        "$([ "$name" = typical ] && echo "typical station" || echo "hub, $name echo areas")" \
        "$(stat -c %s "$cfg")" "$(best 1 "$work/$name.lrenew")" "$(best 2 "$work/$name.lrenew")" \
        "$(echo "$kib / 1024" | bc -l)" "$(best 1 "$work/$name.awk")" "$(best 2 "$work/$name.awk")" \
        "$(echo "$awkKib / 1024" | bc -l)" "$(pairRatio 1 "$name")" "$(pairRatio 2 "$name")"
done
awk -v w1="$(best 1 "$work/20000.lrenew")" -v w2="$(best 1 "$work/40000.lrenew")" \
    -v c1="$(best 2 "$work/20000.lrenew")" -v c2="$(best 2 "$work/40000.lrenew")" \
    'BEGIN { printf "lrenew, 40,000 / 20,000 areas: %.2fx wall, %.2fx CPU (goal: at most 2.2x)\n", w2 / w1, c2 / c1 }'
