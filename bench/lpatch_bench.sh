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
    # shellcheck disable=SC2016  # the inner shell expands its arguments
    timed cpsync sh -c 'cp "$1" "$2" && sync "$2"' sh "$list" "$dir/COPY"
  done
  "$build/lcheck" "$dir/NODELIST.260" || { echo "lcheck refused the new list"; exit 1; }
  # Median elapsed and CPU seconds of each command.
  declare -A e c
  for n in lpatch cp cpsync; do
    e[$n]=$(median <"$work/$n.e") c[$n]=$(median <"$work/$n.c")
  done
  echo "lpatch (with fsync): elapsed ${e[lpatch]} s, CPU ${c[lpatch]} s, max RSS $(sort -n "$work/lpatch.m" | tail -1) KiB"
  echo "cp:                  elapsed ${e[cp]} s, CPU ${c[cp]} s"
  echo "cp + sync of copy:   elapsed ${e[cpsync]} s, CPU ${c[cpsync]} s"
  echo "ratio lpatch/cp:        elapsed $(ratio "${e[lpatch]}" "${e[cp]}"), CPU $(ratio "${c[lpatch]}" "${c[cp]}")"
  echo "ratio lpatch/(cp+sync): elapsed $(ratio "${e[lpatch]}" "${e[cpsync]}"), CPU $(ratio "${c[lpatch]}" "${c[cpsync]}")"
  rm -rf "$dir"
done
