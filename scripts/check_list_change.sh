#!/usr/bin/env bash
# Counts the change between every pair of consecutive tqwnet lists (tqwnet/pairs.tsv) twice: with
# the nodelist library (watch_bench --counts) and with scripts/count_list_change.py, written apart
# from it. Prints one row per pair, both counts side by side; exit 1 when any pair differs.
#
#   scripts/check_list_change.sh [BUILD_DIR]      (default build/dev; needs target watch_bench)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
data=../shared/data/realworld/tqwnet
[ -f "$data/pairs.tsv" ] || { echo "real-world data absent"; exit 0; }
tool="$build/bench/watch_bench"
differ=0
printf '%-26s %-26s %-12s %-12s\n' "old list" "new list" "library" "script"
while IFS=$'\t' read -r diff base result; do
    [ "$diff" = diff ] && continue  # column names
    ours=$("$tool" --counts "$data/lists/$base" "$data/lists/$result")
    theirs=$(scripts/count_list_change.py "$data/lists/$base" "$data/lists/$result")
    mark=""
    [ "$ours" = "$theirs" ] || { mark="  DIFFERS"; differ=1; }
    printf '%-26s %-26s %-12s %-12s%s\n' "$base" "$result" "$ours" "$theirs" "$mark"
done <"$data/pairs.tsv"
exit $differ
