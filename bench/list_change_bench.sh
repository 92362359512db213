#!/usr/bin/env bash
# Times counting the change between two lists of 200,000 entry lines (watch_bench --counts: both
# lists read, snapshotted and compared, as an update does under its lock), and their peak memory:
#   distinct   every line a node of its own, in both lists (the ordinary case)
#   repeated   the old list as above; in the new one every line lists the same address, as a
#              nodediff a sender made could have it
#   both       every line of both lists the same address
# Counting must stay linear whatever the addresses: "repeated" and "both" cost about what
# "distinct" costs. Reports the median elapsed time of RUNS runs and the largest max RSS.
#
#   bench/list_change_bench.sh [RUNS] [LINES] [BUILD_DIR]    (defaults 5, 200000, build/bench)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
lines=${2:-200000}
build=${3:-build/bench}
# shellcheck source=bench/build.sh
source bench/build.sh
[ -n "${3:-}" ] || bench_build "$build" watch_bench
work=$(mktemp -d "${TMPDIR:-/tmp}/list-change-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
# shellcheck source=bench/timing.sh
source bench/timing.sh

# LIST LINES SAME WEEK: a list of LINES entry lines under one Zone and Host line; with SAME=1 every
# line is node 1, otherwise node N on line N (nets of 10,000 nodes). WEEK changes every 7th line.
make_list() {
    awk -v n="$2" -v same="$3" -v week="$4" 'BEGIN {
        printf ";A Bench list for Friday, May 2, 2014 -- Day number 122 : 0\r\nZone,2,Bench,Somewhere,Sysop,-Unpublished-,300,CM\r\n"
        for (i = 1; i <= n; i++) {
            if (same) { if (i == 1) printf "Host,1,Net_1,Town,Sysop,-Unpublished-,300,CM\r\n"; node = 1 }
            else { if (i % 10000 == 1) printf "Host,%d,Net,Town,Sysop,-Unpublished-,300,CM\r\n", int(i / 10000) + 1; node = i % 10000 + 1 }
            printf ",%d,Node_%d,Town_%d,Sysop_%d,-Unpublished-,9600,CM,IBN,W%d\r\n", node, i, i % 97, i, (i % 7 == 0) ? week : 0
        }
        printf "\032" }' >"$1"
}
make_list "$work/distinct.old" "$lines" 0 1
make_list "$work/distinct.new" "$lines" 0 2
make_list "$work/same.old" "$lines" 1 1
make_list "$work/same.new" "$lines" 1 2

echo "== counting the change of lists of $lines entry lines, $runs runs each =="
for scene in "distinct distinct.old distinct.new" "repeated distinct.old same.new" "both same.old same.new"; do
    read -r name old new <<<"$scene"
    counts=$("$build/bench/watch_bench" --counts "$work/$old" "$work/$new")
    for ((i = 0; i < runs; i++)); do
        timed "$name" "$build/bench/watch_bench" --counts "$work/$old" "$work/$new"
    done
    printf '%-9s %-22s elapsed %s s (median), CPU %s s, max RSS %s KiB\n' "$name" "($counts)" \
        "$(median <"$work/$name.e")" "$(median <"$work/$name.c")" "$(sort -n "$work/$name.m" | tail -1)"
done
