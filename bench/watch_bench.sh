#!/usr/bin/env bash
# Times what watching the system's own addresses adds to a weekly update of a zone list of about
# 3 MB: reading the entries of the watched addresses in the old and the new list and counting the
# change between them (watch_bench: in its process, and as a process of its own; both reading
# the two files), next to lpatch applying the week's nodediff to the same list. Reports medians of several runs, elapsed and CPU
# (user + system) time per process, and their ratio; on a busy machine the elapsed times are
# noisy, the CPU times are not. The list is the fidonet zone list of the real-world data
# repeated under renumbered zones up to about 3 MB, or a generated list of that size when the data
# is absent; the nodediff replaces, deletes or inserts about CHANGES lines.
#
#   bench/watch_bench.sh [RUNS] [CHANGES]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
changes=${2:-300}
build=build/bench
# shellcheck source=bench/build.sh
source bench/build.sh
bench_build "$build" lpatch make_weekly_lists watch_bench
work=$(mktemp -d "${TMPDIR:-/tmp}/watch-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

source bench/timing.sh

maker="$build/make_weekly_lists"
day0=2456780  # 2 May 2014, the fidonet list's date
day1=$((day0 + 7))
old="$work/NODELIST.$("$maker" doy "$day0")"
new="$work/NODELIST.$("$maker" doy "$day1")"
diff="$work/NODEDIFF.$("$maker" doy "$day1")"
zip=../shared/data/realworld/fidonet/NODELIST.Z22
if [ -f "$zip" ] && unzip -q -d "$work/fido" "$zip" 2>/dev/null; then
    fido=$(ls "$work"/fido/*)
    repeated_zone_list "$fido" "$fido" "$old"
    source_name="fidonet zone list of 2 May 2014, repeated"
    watched="2:5020/1 2:2/0 1:261/38 12:5020/1 2:5020/1.1 99:1/1"
else
    "$maker" list Generated "$day0" 40000 1 "$old"
    source_name="generated list"
    watched="0:0/1 0:0/2000 0:0/39999 2:5020/1"
fi
# The week's list and the nodediff that makes it; lpatch must agree with the generator.
"$maker" next "$old" Bench "$day1" 7 "$changes" "$work/expected" "$diff"
echo "== $source_name: $(stat -c %s "$old") bytes, nodediff of $(stat -c %s "$diff") bytes, $runs runs =="
cat "$old" "$diff" >/dev/null  # in the page cache before the first run

# Each timed run is a batch of $batch processes, so that the CPU times stand well above the
# 10 ms resolution of time(1); the figures below are per process.
batch=10
for ((i = 0; i < runs; i++)); do
    # shellcheck disable=SC2016  # the inner shell expands its arguments
    timed lpatch sh -c 'for i in $(seq "$1"); do rm -f "$4"; "$2" "$3" "$5" || exit 1; done' \
        sh "$batch" "$build/lpatch" "$old" "$new" "$diff"
    # shellcheck disable=SC2016,SC2086
    timed watch sh -c 'n=$1; shift; for i in $(seq "$n"); do "$@" || exit 1; done' \
        sh "$batch" "$build/bench/watch_bench" "$old" "$new" 1 $watched
done
cmp -s "$new" "$work/expected" || { echo "lpatch did not make the expected list"; exit 1; }
declare -A elapsed cpu
for n in lpatch watch; do
    elapsed[$n]=$(median <"$work/$n.e" | awk -v b=$batch '{printf "%.4f", $1 / b}')
    cpu[$n]=$(median <"$work/$n.c" | awk -v b=$batch '{printf "%.4f", $1 / b}')
done
# shellcheck disable=SC2086
"$build/bench/watch_bench" "$old" "$new" 21 $watched | tee "$work/inprocess"
read -r in_e in_c < <(sed -n 's/.*elapsed \([0-9.]*\) ms, CPU \([0-9.]*\) ms.*/\1 \2/p' "$work/inprocess")
echo "per process:"
echo "lpatch (with fsync):         elapsed ${elapsed[lpatch]} s, CPU ${cpu[lpatch]} s, max RSS $(sort -n "$work/lpatch.m" | tail -1) KiB"
echo "watch_bench (whole process): elapsed ${elapsed[watch]} s, CPU ${cpu[watch]} s, max RSS $(sort -n "$work/watch.m" | tail -1) KiB"
echo "ratio watch_bench process/lpatch: elapsed $(ratio "${elapsed[watch]}" "${elapsed[lpatch]}"), CPU $(ratio "${cpu[watch]}" "${cpu[lpatch]}")"
# What an update adds: the same work inside the updater, no process of its own.
echo "ratio in process/lpatch:          elapsed $(ratio "$in_e" "$(awk -v s="${elapsed[lpatch]}" 'BEGIN{print s*1000}')"), CPU $(ratio "$in_c" "$(awk -v s="${cpu[lpatch]}" 'BEGIN{print s*1000}')")"
