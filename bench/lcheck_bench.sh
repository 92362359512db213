#!/usr/bin/env bash
# Times lcheck on a generated 256 MiB nodelist against reading the same file with dd (warm cache,
# medians of several runs), compares the byte-table CRC, and shows that lcheck's peak memory does
# not grow with the file (16 MiB vs 256 MiB).
#
#   bench/lcheck_bench.sh [RUNS]      (default 7; keeps its files in a temporary directory)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DLKIT_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
work=$(mktemp -d) && trap 'rm -rf "$work"' EXIT
big=$work/BIG.262 small=$work/SMALL.262
"$build/make_nodelist" "$big" $((256 * 1024 * 1024))
"$build/make_nodelist" "$small" $((16 * 1024 * 1024))
"$build/lcheck" "$big" && "$build/lcheck" "$small"   # both valid; also warms the cache
cat "$big" "$small" >/dev/null

# Wall time of one run of "$@" in milliseconds (output discarded).
ms() { local t0 t1; t0=$(date +%s%N); "$@" >/dev/null 2>&1; t1=$(date +%s%N); echo $(((t1 - t0) / 1000000)); }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

declare -A times
for ((i = 0; i < runs; i++)); do   # interleaved, so both see the same machine load
  times[dd]+="$(ms dd if="$big" of=/dev/null bs=1M) "
  times[lcheck]+="$(ms "$build/lcheck" "$big") "
done
for ((i = 0; i < 3; i++)); do
  times[bytewise]+="$(ms "$build/bench/crc_of_file" bytewise "$big") "
  times[sliced]+="$(ms "$build/bench/crc_of_file" sliced "$big") "
done
declare -A med
for k in dd lcheck bytewise sliced; do med[$k]=$(tr ' ' '\n' <<<"${times[$k]}" | grep . | median); done

size_mib=$(( $(stat -c %s "$big") / 1024 / 1024 ))
echo "file: ${size_mib} MiB generated nodelist, warm cache, medians ($runs runs; byte table and slice-by-8: 3 runs)"
printf '  %-34s %6s ms   (%s)\n' "dd if=LIST of=/dev/null bs=1M" "${med[dd]}" "${times[dd]% }"
printf '  %-34s %6s ms   (%s)\n' "lcheck LIST" "${med[lcheck]}" "${times[lcheck]% }"
printf '  %-34s %6s ms   (%s)\n' "CRC with the byte table" "${med[bytewise]}" "${times[bytewise]% }"
printf '  %-34s %6s ms   (%s)\n' "CRC with slice-by-8" "${med[sliced]}" "${times[sliced]% }"
awk -v l="${med[lcheck]}" -v d="${med[dd]}" 'BEGIN { printf "  lcheck / dd = %.2f (goal: at most 2.00)\n", (d > 0 ? l / d : 0) }'

rss() { /usr/bin/time -v "$build/lcheck" "$1" 2>&1 >/dev/null | awk -F': ' '/Maximum resident/ {print $2}'; }
echo "peak memory of lcheck (max RSS): 16 MiB list $(rss "$small") KiB, 256 MiB list $(rss "$big") KiB"
