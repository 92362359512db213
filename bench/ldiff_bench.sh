#!/usr/bin/env bash
# Times ldiff making the nodediff between the large nodelist of the lpatch benchmark and its
# changed copy (about one line in 500 replaced, and the header), beside GNU diff on the same pair.
# Reports medians of several runs, elapsed and CPU (user + system) time, and the peak memory (max
# RSS) of each; ldiff once writing its nodediff as a file (flushed to the disk before it is named)
# and once to standard output, like diff. Checks that lpatch turns the old list into the new one
# with ldiff's nodediff. On a busy machine the elapsed times are noisy; the CPU times are not.
#
#   bench/ldiff_bench.sh [RUNS] [MIB]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
runs=${1:-5}
mib=${2:-256}
build=build/bench
source bench/build.sh
bench_build "$build" ldiff lpatch make_lpatch_bench
work=$(mktemp -d "${TMPDIR:-/tmp}/ldiff-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

source bench/timing.sh

# The pair: the benchmark list and the list lpatch makes of it with the generated nodediff.
dir="$work/lists"
mkdir -p "$dir"
"$build/bench/make_lpatch_bench" "$dir" $((mib * 1024 * 1024))
"$build/lpatch" "$dir/NODELIST.253" "$dir/NODEDIFF.260"
old="$dir/NODELIST.253" new="$dir/NODELIST.260"
echo "== lists of $(stat -c %s "$old") and $(stat -c %s "$new") bytes, $runs runs =="
cat "$old" "$new" >/dev/null  # both in the page cache before the first run

for ((i = 0; i < runs; i++)); do
  rm -f "$work/ldiff.260" "$work/stdout.260" "$work/gnu.out"
  timed ldiff "$build/ldiff" "$old" "$new" "$work/ldiff.260"
  # shellcheck disable=SC2016  # the inner shell expands its arguments
  timed stdout sh -c '"$1" "$2" "$3" >"$4"' sh "$build/ldiff" "$old" "$new" "$work/stdout.260"
  # diff exits with 1 when the files differ.
  # shellcheck disable=SC2016  # the inner shell expands its arguments
  timed gnu sh -c 'diff "$1" "$2" >"$3"; [ $? -eq 1 ]' sh "$old" "$new" "$work/gnu.out"
done

cmp -s "$work/ldiff.260" "$work/stdout.260" || { echo "ldiff wrote different nodediffs"; exit 1; }
mkdir "$work/check"
ln -s "$old" "$work/check/NODELIST.253"
cp "$work/ldiff.260" "$work/check/NODEDIFF.260"
"$build/lpatch" "$work/check/NODELIST.253" "$work/check/NODEDIFF.260"
cmp -s "$work/check/NODELIST.260" "$new" || { echo "lpatch with ldiff's nodediff did not give the new list"; exit 1; }

# Median elapsed and CPU seconds and the largest RSS of each command.
declare -A e c m
for n in ldiff stdout gnu; do
  e[$n]=$(median <"$work/$n.e") c[$n]=$(median <"$work/$n.c") m[$n]=$(sort -n "$work/$n.m" | tail -1)
done
echo "nodediff sizes: ldiff $(stat -c %s "$work/ldiff.260") bytes (the generator's $(stat -c %s "$dir/NODEDIFF.260")), diff output $(stat -c %s "$work/gnu.out") bytes"
echo "ldiff to a file (with fsync): elapsed ${e[ldiff]} s, CPU ${c[ldiff]} s, max RSS ${m[ldiff]} KiB"
echo "ldiff to standard output:     elapsed ${e[stdout]} s, CPU ${c[stdout]} s, max RSS ${m[stdout]} KiB"
echo "GNU diff:                     elapsed ${e[gnu]} s, CPU ${c[gnu]} s, max RSS ${m[gnu]} KiB"
echo "ratio ldiff (standard output)/diff: elapsed $(ratio "${e[stdout]}" "${e[gnu]}"), CPU $(ratio "${c[stdout]}" "${c[gnu]}"), memory $(ratio "${m[stdout]}" "${m[gnu]}")"
echo "lpatch with ldiff's nodediff gives the new list byte for byte"
