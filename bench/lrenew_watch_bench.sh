#!/usr/bin/env bash
# What reading the list before and after a weekly update adds to a whole lrenew run on a zone list
# of about 3 MB: lpatch applying the week's nodediff alone, then lrenew updating the same list with
# no address configured and with own addresses and links configured. Medians of several runs,
# elapsed and CPU (user + system, children included) seconds per run, and their ratios to lpatch.
# The list is built as bench/watch_bench.sh builds it (the fidonet zone list repeated, or a
# generated list when the real-world data is absent).
#
#   bench/lrenew_watch_bench.sh [RUNS] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
build=${2:-build/bench}
# shellcheck source=bench/build.sh
source bench/build.sh
bench_build "$build" lrenew lpatch make_weekly_lists
build=$(cd "$build" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/lrenew-watch-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# shellcheck source=bench/timing.sh
source bench/timing.sh

maker="$build/make_weekly_lists"
today=$("$maker" today)
day0=$((today - 7))
old="$work/lists/NODELIST.$("$maker" doy "$day0")"
diff="$work/inbound/NODEDIFF.$("$maker" doy "$today")"
new="$work/nl/NODELIST.$("$maker" doy "$today")"
mkdir -p "$work/lists" "$work/inbound" "$work/nl"
zip=../shared/data/realworld/fidonet/NODELIST.Z22
if [ -f "$zip" ] && unzip -q -d "$work/fido" "$zip" 2>/dev/null; then
    # A header of day0 (its CRC is never checked: lpatch checks the list it makes).
    fido=$(ls "$work"/fido/*)
    "$maker" list Bench "$day0" 1 1 "$work/one"
    repeated_zone_list "$fido" "$work/one" "$old"
    source_name="fidonet zone list of 2 May 2014, repeated"
    watched_config=$'address 2:5020/1\naddress 99:1/1@other\nlink Uplink\naka 2:5020/0\nlink Link\naka 1:261/38\nlink Far\naka 12:5020/1'
else
    "$maker" list Bench "$day0" 40000 1 "$old"
    source_name="generated list"
    watched_config=$'address 0:0/1\naddress 2:5020/1@other\nlink Link\naka 0:0/2000'
fi
"$maker" next "$old" Bench "$today" 7 300 "$work/expected" "$diff"
echo "== $source_name: $(stat -c %s "$old") bytes, nodediff of $(stat -c %s "$diff") bytes, $runs runs =="

printf 'logfiledir %s\ntempdir %s\nnodelistdir %s/nl/\nnodelist NODELIST\ndiffupdate %s/inbound/NODEDIFF\n' \
    "$work" "$work" "$work" "$work" >"$work/plain.meshrc"
{ cat "$work/plain.meshrc"; echo "$watched_config"; } >"$work/watching.meshrc"

# Each timed run is a batch of $batch runs, each from a fresh copy of the old list, so that the
# CPU times stand well above the 10 ms resolution of time(1); the copying alone is timed too and
# taken off, and the figures below are per run.
batch=10
# shellcheck disable=SC2016
loop='n=$1; old=$2; nl=$3; shift 3; for i in $(seq "$n"); do rm -f "$nl"/NODELIST.*; cp "$old" "$nl/"; "$@" >/dev/null || exit 1; done'
copied="$work/nl/$(basename "$old")"
for ((i = 0; i < runs; i++)); do
    timed copy sh -c "$loop" sh "$batch" "$old" "$work/nl" true
    timed lpatch sh -c "$loop" sh "$batch" "$old" "$work/nl" "$build/lpatch" -n "$copied" "$diff"
    MESHRC="$work/plain.meshrc" timed plain sh -c "$loop" sh "$batch" "$old" "$work/nl" "$build/lrenew"
    cmp -s "$new" "$work/expected" || { echo "lrenew did not make the expected list"; exit 1; }
    MESHRC="$work/watching.meshrc" timed watching sh -c "$loop" sh "$batch" "$old" "$work/nl" "$build/lrenew"
    cmp -s "$new" "$work/expected" || { echo "lrenew did not make the expected list"; exit 1; }
done
grep -h "NODELIST: " "$work/lkit.log" | tail -1
# The median of batch NAME less the median of the copies, per run.
per_run() { awk -v a="$(median <"$work/$1.$2")" -v c="$(median <"$work/copy.$2")" -v b=$batch 'BEGIN{printf "%.4f", (a - c) / b}'; }
lpatch_e=$(per_run lpatch e); lpatch_c=$(per_run lpatch c)
plain_e=$(per_run plain e); plain_c=$(per_run plain c)
watching_e=$(per_run watching e); watching_c=$(per_run watching c)
echo "per run (the copy of the old list taken off):"
echo "lpatch -n:                      elapsed ${lpatch_e} s, CPU ${lpatch_c} s"
echo "lrenew, no address configured:  elapsed ${plain_e} s, CPU ${plain_c} s (ratio to lpatch: elapsed $(ratio "$plain_e" "$lpatch_e"), CPU $(ratio "$plain_c" "$lpatch_c"))"
echo "lrenew, addresses watched:      elapsed ${watching_e} s, CPU ${watching_c} s (ratio to lpatch: elapsed $(ratio "$watching_e" "$lpatch_e"), CPU $(ratio "$watching_c" "$lpatch_c"))"
