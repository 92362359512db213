#!/usr/bin/env bash
# Times lpatch applying a nodediff that changes about one line in 500 of a large nodelist, against
# `cp` of the same list (plain, and followed by an fsync of the copy, since lpatch flushes its new
# list to the disk before it renames it into place). Reports medians of several runs, elapsed and
# CPU (user + system) time, and the peak memory (max RSS) of lpatch for two list sizes. On a busy
# machine the elapsed times are noisy; the CPU times are not.
#
#   bench/lpatch_bench.sh [RUNS] [BIG_MIB] [SMALL_MIB]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
runs=${1:-5}
big=${2:-256}
small=${3:-64}
build=build/bench
source bench/build.sh
bench_build "$build" lpatch make_lpatch_bench lcheck
work=$(mktemp -d "${TMPDIR:-/tmp}/lpatch-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

source bench/timing.sh

for mib in "$big" "$small"; do
  dir="$work/$mib"
  mkdir -p "$dir"
  "$build/bench/make_lpatch_bench" "$dir" $((mib * 1024 * 1024))
  list="$dir/NODELIST.253"
  echo "== list of $(stat -c %s "$list") bytes, diff of $(stat -c %s "$dir/NODEDIFF.260") bytes, $runs runs =="
  cat "$list" "$dir/NODEDIFF.260" >/dev/null  # both in the page cache before the first run
  rm -f "$work"/*.[ecm]
  for ((i = 0; i < runs; i++)); do
    rm -f "$dir/NODELIST.260" "$dir/COPY"
    timed lpatch "$build/lpatch" "$list" "$dir/NODEDIFF.260"
    rm -f "$dir/COPY"
    timed cp cp "$list" "$dir/COPY"
    rm -f "$dir/COPY"
    timed cpsync sh -c 'cp "$1" "$2" && sync "$2"' sh "$list" "$dir/COPY"
  done
  "$build/lcheck" "$dir/NODELIST.260" || { echo "lcheck refused the new list"; exit 1; }
  for n in lpatch cp cpsync; do
    eval "${n}_e=$(median <"$work/$n.e") ${n}_c=$(median <"$work/$n.c")"
  done
  echo "lpatch (with fsync): elapsed ${lpatch_e} s, CPU ${lpatch_c} s, max RSS $(sort -n "$work/lpatch.m" | tail -1) KiB"
  echo "cp:                  elapsed ${cp_e} s, CPU ${cp_c} s"
  echo "cp + sync of copy:   elapsed ${cpsync_e} s, CPU ${cpsync_c} s"
  echo "ratio lpatch/cp:        elapsed $(ratio "$lpatch_e" "$cp_e"), CPU $(ratio "$lpatch_c" "$cp_c")"
  echo "ratio lpatch/(cp+sync): elapsed $(ratio "$lpatch_e" "$cpsync_e"), CPU $(ratio "$lpatch_c" "$cpsync_c")"
  rm -rf "$dir"
done
