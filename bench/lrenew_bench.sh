#!/usr/bin/env bash
# What lrenew adds to the work of the differ: a 1 MiB nodelist 52 weeks old and its 52 weekly
# nodediffs. Measures one whole lrenew run against the same 52 lpatch runs started by hand, each
# the best of several rounds.
#   bench/lrenew_bench.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${1:-build/bench}
rounds=${2:-5}
source bench/build.sh
bench_build "$build" lrenew lpatch make_weekly_lists
build=$(cd "$build" && pwd)
gen="$build/make_weekly_lists"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

today=$("$gen" today)
start=$((today - 364))
ext() { "$gen" doy "$1"; }

# The list of a year ago (about 1 MiB) and its 52 weekly issues.
mkdir -p "$work/issues" "$work/inbound"
first="$work/issues/NODELIST.$(ext $start)"
"$gen" list Bench "$start" 15500 1 "$first"
previous=$first
for week in $(seq 1 52); do
    day=$((start + 7 * week))
    "$gen" next "$previous" Bench "$day" "$week" 150 "$work/issues/NODELIST.$(ext $day)" \
        "$work/inbound/NODEDIFF.$(ext $day)"
    previous="$work/issues/NODELIST.$(ext $day)"
done
echo "list: $(stat -c %s "$first") bytes, 52 nodediffs of $(du -cb "$work"/inbound/* | tail -1 | cut -f1) bytes in all"

cat > "$work/meshrc" <<CONF
logfiledir $work
tempdir $work
nodelistdir $work/nl
nodelist NODELIST
diffupdate $work/inbound/NODEDIFF
CONF

# Names computed before any timing, so that the lpatch loop runs nothing but lpatch.
lists=("$work/nl/NODELIST.$(ext $start)")
diffs=()
for week in $(seq 1 52); do
    day=$((start + 7 * week))
    lists+=("$work/nl/NODELIST.$(ext $day)")
    diffs+=("$work/inbound/NODEDIFF.$(ext $day)")
done
newest="$work/nl/NODELIST.$(ext "$today")"

lpatch_chain() {
    for i in $(seq 0 51); do "$build/lpatch" -n "${lists[$i]}" "${diffs[$i]}"; done
}
lrenew_run() { MESHRC="$work/meshrc" "$build/lrenew" >/dev/null; }

# Wall-clock seconds, and CPU seconds (user + system, children included) of one command.
TIMEFORMAT='%R %U %S'
measure() {
    rm -rf "$work/nl" && mkdir "$work/nl" && cp "$first" "$work/nl/"
    local t
    t=$( { time "$1" >/dev/null; } 2>&1 )
    cmp -s "$newest" "$previous" || { echo "$1 did not produce the newest list" >&2; exit 1; }
    echo "$t" | awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }'
}

best() { sort -n | head -1; }
: > "$work/lp.wall"; : > "$work/lp.cpu"; : > "$work/lr.wall"; : > "$work/lr.cpu"
for round in $(seq 1 "$rounds"); do
    read -r lpw lpc < <(measure lpatch_chain)
    read -r lrw lrc < <(measure lrenew_run)
    echo "round $round: lpatch x52 ${lpw}s wall ${lpc}s cpu; lrenew ${lrw}s wall ${lrc}s cpu"
    echo "$lpw" >> "$work/lp.wall"; echo "$lpc" >> "$work/lp.cpu"
    echo "$lrw" >> "$work/lr.wall"; echo "$lrc" >> "$work/lr.cpu"
done
percent() { echo "scale=1; 100 * ($2 - $1) / $1" | bc; }
lpw=$(best < "$work/lp.wall"); lrw=$(best < "$work/lr.wall")
lpc=$(best < "$work/lp.cpu"); lrc=$(best < "$work/lr.cpu")
echo "best wall: lpatch x52 ${lpw}s, lrenew ${lrw}s: lrenew adds $(percent "$lpw" "$lrw")%"
echo "best cpu:  lpatch x52 ${lpc}s, lrenew ${lrc}s: lrenew adds $(percent "$lpc" "$lrc")% (goal: under 10%)"
