#!/usr/bin/env bash
# lnode on a zone list of a million entries (1000 nets of 1000 nodes, about 90 MB, every other
# node offering binkp), each lnode run paired with its reference command in the same round, so
# both see the same machine; the ratios are the medians of the pairs' ratios (wall time):
#   one lookup                 lnode -f LIST ADDRESS      against  grep -F of that node's line
#   10,000 lookups in a batch  lnode -f LIST - <ADDRESSES against  two grep -c scans of the list
#   export binkd               lnode -f LIST export binkd against  awk -F, over the same file
# and the peak memory of each lnode run.
#   bench/lnode_bench.sh [BUILD_DIR] [ROUNDS]
# Goals: one lookup at most 2x grep -F; the batch less than the two scans (ratio below 1).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
rounds=${2:-7}
# shellcheck source=bench/build.sh
source bench/build.sh
# shellcheck source=bench/timing.sh
source bench/timing.sh
bench_build "$build" lnode
build=$(cd "$build" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

list=$work/ZONE.001
awk 'BEGIN {
    printf ";A Zone list for Friday, January 1, 2027 -- Day number 001 : 00000\r\n"
    printf "Zone,2,Zone_2,Europe,Zone_Coordinator,-Unpublished-,300,CM,INA:zc.example.org,IBN\r\n"
    for (net = 1; net <= 1000; ++net) {
        printf "Host,%d,Net_%d,City_%d,Host_Sysop_%d,-Unpublished-,300,CM,INA:net%d.example.org,IBN\r\n", net, net, net, net, net
        for (node = 1; node < 1000; ++node)
            if (node % 2) printf ",%d,System_%d_%d,City_%d,First_Last%d,-Unpublished-,300,CM,XA,INA:f%d.n%d.example.org,IBN,ITN\r\n", node, net, node, net, node, node, net
            else printf ",%d,System_%d_%d,City_%d,First_Last%d,7-495-%07d,33600,V34,XA\r\n", node, net, node, net, node, node
    }
    printf "\032"
}' >"$list"
entries=$(grep -c -v '^;' "$list")
# A batch of 10,000 addresses spread over the list, every one in it.
awk 'BEGIN { srand(7); for (i = 0; i < 10000; ++i) printf "2:%d/%d\n", 1 + int(rand() * 1000), 1 + int(rand() * 999) }' >"$work/addresses"
cat "$list" >/dev/null

lookup() { "$build/lnode" -f "$list" 2:500/777; }
# grep's output goes to a file: with its output on /dev/null, GNU grep stops at the first match.
grep_one() { grep -F ',777,System_500_777,' "$list" >"$work/grep.out"; }
batch() { "$build/lnode" -f "$list" - <"$work/addresses"; }
two_scans() { grep -c -F ',IBN' "$list" >"$work/grep.out"; grep -c -F ',V34' "$list" >>"$work/grep.out"; }
export_binkd() { "$build/lnode" -f "$list" export binkd; }
awk_export() { awk -F, '/IBN/ { for (i = 8; i <= NF; ++i) if ($i ~ /^INA:/) print "node", $2, substr($i, 5), "-" }' "$list"; }

lookup >/dev/null
for _ in $(seq 1 "$rounds"); do
    time_runs "$work/lookup" 1 lookup
    time_runs "$work/grep" 1 grep_one
    time_runs "$work/batch" 1 batch
    time_runs "$work/scans" 1 two_scans
    time_runs "$work/export" 1 export_binkd
    time_runs "$work/awk" 1 awk_export
done
mib() { echo "$(peak_kib "$@") / 1024" | bc -l; }
printf 'zone list: %d entries, %d bytes; medians of %d rounds, the pairs run one after the other\n' \
    "$entries" "$(stat -c %s "$list")" "$rounds"
printf '  one lookup:        lnode best %.4f s, grep -F best %.4f s; lnode / grep -F = %sx (goal at most 2); peak %.1f MiB\n' \
    "$(best_of 1 "$work/lookup")" "$(best_of 1 "$work/grep")" "$(pair_ratio 1 "$work/lookup" "$work/grep")" \
    "$(mib "$build/lnode" -f "$list" 2:500/777)"
printf '  10,000 lookups:    lnode best %.4f s, two grep -c best %.4f s; lnode / two scans = %sx (goal below 1); peak %.1f MiB\n' \
    "$(best_of 1 "$work/batch")" "$(best_of 1 "$work/scans")" "$(pair_ratio 1 "$work/batch" "$work/scans")" \
    "$(echo "$(/usr/bin/time -f %M "$build/lnode" -f "$list" - <"$work/addresses" 2>&1 >/dev/null | tail -n 1) / 1024" | bc -l)"
printf '  export binkd:      lnode best %.4f s, awk -F, best %.4f s; lnode / awk = %sx; peak %.1f MiB\n' \
    "$(best_of 1 "$work/export")" "$(best_of 1 "$work/awk")" "$(pair_ratio 1 "$work/export" "$work/awk")" \
    "$(mib "$build/lnode" -f "$list" export binkd)"
