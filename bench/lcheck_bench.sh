#!/usr/bin/env bash
# Times lcheck on a generated 256 MiB nodelist against reading the same file with dd (warm cache,
# medians of several runs), compares the CRC methods one by one (the byte table among them), and
# shows that lcheck's peak memory does not grow with the file (16 MiB vs 256 MiB).
#
#   bench/lcheck_bench.sh [RUNS]      (default 7; keeps its files in a temporary directory)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
runs=${1:-7}
source bench/build.sh
build=build/bench
bench_build "$build" lcheck make_nodelist crc_of_file
work=$(mktemp -d) && trap 'rm -rf "$work"' EXIT
big=$work/BIG.262 small=$work/SMALL.262
"$build/make_nodelist" "$big" $((256 * 1024 * 1024))
"$build/make_nodelist" "$small" $((16 * 1024 * 1024))
"$build/lcheck" "$big" && "$build/lcheck" "$small"   # both valid; also warms the cache
cat "$big" "$small" >/dev/null

# Wall time of one run of "$@" in milliseconds (output discarded).
ms() { local t0 t1; t0=$(date +%s%N); "$@" >/dev/null 2>&1; t1=$(date +%s%N); echo $(((t1 - t0) / 1000000)); }
median() { tr ' ' '\n' | grep . | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
# CPU seconds (user + system) of RUNS runs of "$@".
# shellcheck disable=SC2016  # the inner bash expands its arguments
cpu() { /usr/bin/time -f '%U %S' bash -c 'for ((i = 0; i < $0; i++)); do "$@" >/dev/null 2>&1; done' "$runs" "$@" 2>&1 | awk '{print $1 + $2}'; }
row() { printf '  %-36s %6s ms   (%s)\n' "$1" "$(median <<<"$2")" "${2% }"; }

dd_times="" lcheck_times=""
for ((i = 0; i < runs; i++)); do   # interleaved, so both see the same machine load
  dd_times+="$(ms dd if="$big" of=/dev/null bs=1M) "
  lcheck_times+="$(ms "$build/lcheck" "$big") "
done
echo "$(( $(stat -c %s "$big") / 1048576 )) MiB generated nodelist, warm cache, median wall time of $runs runs (all runs):"
row "dd if=LIST of=/dev/null bs=1M" "$dd_times"
row "lcheck LIST" "$lcheck_times"
awk -v l="$(median <<<"$lcheck_times")" -v d="$(median <<<"$dd_times")" \
  'BEGIN { printf "  lcheck / dd = %.2f (goal: at most 1.3)\n", l / (d > 0 ? d : 1) }'
echo "CPU time (user + system) of the same $runs runs each: dd $(cpu dd if="$big" of=/dev/null bs=1M) s, lcheck $(cpu "$build/lcheck" "$big") s"

echo "CRC of the same body by method (one thread, lcheck's block size; 3 runs each):"
methods=$("$build/bench/crc_of_file" 2>&1 | sed "s/.*here: //" || true)
for m in $methods; do
  t=""; for ((i = 0; i < 3; i++)); do t+="$(ms "$build/bench/crc_of_file" "$m" "$big") "; done
  row "$m" "$t"
done

rss() { /usr/bin/time -f '%M' "$build/lcheck" "$1" 2>&1 >/dev/null | tail -n 1; }
echo "peak memory of lcheck (max RSS): 16 MiB list $(rss "$small") KiB, 256 MiB list $(rss "$big") KiB"
