#!/usr/bin/env bash
# The cost of a configuration's variables, bounded by their budget (16 MiB held at once, 16 MiB
# put into the lines by references), and linear in their number. Chained sets (`set Vi=x[Vi-1]`, each value one byte longer
# than the one before) at 40,000 and 80,000 lines, loaded by `meshconfig check` and by lrenew:
# wall time, peak memory, exit status and the loader's message (goal: refused with 78, well under
# a second and 100 MiB). Then 40,000, 80,000 and 160,000 short variables, each named once in a
# statement (goal: the time grows with the lines, not with their square). Then what a large hub spends of the budget when every one of its 40,000
# echo areas names its message base through a variable.
#   bench/config_variables_bench.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
source bench/build.sh
bench_build "$build" meshconfig lrenew make_hub_config
build=$(cd "$build" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs "$@" under /usr/bin/time -v; prints wall seconds, peak MiB, exit status and the first line
# of standard error.
measure() {
    local status=0
    /usr/bin/time -v -o "$work/time" "$@" >"$work/out" 2>"$work/err" || status=$?
    awk -v status="$status" -v said="$(head -1 "$work/err")" '
        /Elapsed \(wall clock\)/ { n = split($NF, t, ":"); wall = (n == 3 ? t[1] * 3600 + t[2] * 60 + t[3] : t[1] * 60 + t[2]) }
        /Maximum resident set size/ { kib = $NF }
        END { printf "%7.3f s wall, %7.1f MiB peak, exit %s: %s\n", wall, kib / 1024, status, said }' "$work/time"
}

for lines in 40000 80000; do
    chain=$work/chain$lines
    awk -v n="$lines" 'BEGIN { for (i = 1; i <= n; ++i) printf "set V%d=x[V%d]\n", i, i - 1 }' > "$chain"
    printf '%d chained sets (%d bytes), meshconfig check: ' "$lines" "$(stat -c %s "$chain")"
    measure "$build/meshconfig" -c "$chain" check
    printf '%d chained sets, lrenew:                    ' "$lines"
    (cd "$work" && MESHRC=$chain measure "$build/lrenew")
done

for count in 40000 80000 160000; do
    many=$work/many$count
    awk -v n="$count" 'BEGIN { for (i = 1; i <= n; ++i) printf "set V%d=x\n", i; for (i = 1; i <= n; ++i) printf "sysop [V%d]\n", i }' > "$many"
    printf '%d variables, each named once, meshconfig check: ' "$count"
    measure "$build/meshconfig" -c "$many" check
done

mkdir -p "$work/hub/msg" "$work/hub/files"
"$build/bench/make_hub_config" "$work/hub" 1000 40000
{ echo "set MSGBASE=$work/hub/msg"; sed "s|$work/hub/msg/|[MSGBASE]/|" "$work/hub/hub.cfg"; } > "$work/hub/vars.cfg"
references=$(grep -o '\[MSGBASE\]' "$work/hub/vars.cfg" | wc -l)
printf 'hub of 40,000 echo areas, each message base through a variable: %d references put %d bytes into its lines (%.1f%% of the budget)\n' \
    "$references" "$((references * ${#work} + references * 8))" \
    "$(echo "($references * (${#work} + 8)) * 100 / 16777216" | bc -l)"
printf 'its load, meshconfig check:                ' 
measure "$build/meshconfig" -c "$work/hub/vars.cfg" check
