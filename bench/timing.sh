# shellcheck shell=bash
# Timing helpers of the benchmark scripts (sourced): medians, ratios and timed runs. `timed`
# needs the scratch directory in $work.

median() { sort -n | awk '{a[NR]=$1} END {m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2; printf "%.3f", m}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.2f", a/b}'; }

# Runs one command; appends its elapsed seconds, CPU seconds and max RSS (KiB) to $work/NAME.*.
# Pending writeback of earlier runs is flushed first so that no run pays for another's.
timed() {
  local name=$1; shift
  sync
  # shellcheck disable=SC2154  # set by the script that sources this file
  /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" >/dev/null
  read -r e u s m <"$work/time"
  echo "$e" >>"$work/$name.e"
  awk -v u="$u" -v s="$s" 'BEGIN{print u+s}' >>"$work/$name.c"
  echo "$m" >>"$work/$name.m"
}

# Writes OUT: the first line of HEADER, then the body of the zone list FIDO eleven times over
# (Zone N becomes Zone N+10, N+20, ...), then the end mark: a list of about 3 MB.
repeated_zone_list() {
    local fido=$1 header=$2 out=$3
    { head -n 1 "$header"
      for copy in $(seq 0 10); do
          tail -n +2 "$fido" | tr -d '\032' |
              awk -v add=$((copy * 10)) -F, 'BEGIN { OFS = "," } $1 == "Zone" { $2 += add } { print }'
      done
      printf '\032'; } >"$out"
}

# Appends "WALL CPU" (seconds per run) of REPEAT runs of a command, its output dropped, to FILE.
time_runs() {
    local file=$1 repeat=$2 TIMEFORMAT='%3R %3U %3S'
    shift 2
    { time for ((i = 0; i < repeat; ++i)); do "$@" >/dev/null 2>&1; done; } 2> "$work/t"
    awk -v n="$repeat" '{ printf "%.5f %.5f\n", $1 / n, ($2 + $3) / n }' "$work/t" >> "$file"
}

# The smallest value in column K of FILE.
best_of() { sort -n -k"$1" "$2" | head -1 | awk -v k="$1" '{ print $k }'; }

# The median over the rounds of column K of FILE_A divided by column K of FILE_B in the same round
# (files that time_runs wrote, a line a round).
pair_ratio() {
    paste "$2" "$3" |
        awk -v k="$1" '{ a = $(k + 2) > 0 ? $(k + 2) : 0.0001; print $k / a }' |
        sort -n | awk '{ r[NR] = $1 } END { m = NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2; printf "%.2f", m }'
}

# The peak memory (KiB) of one run of a command.
peak_kib() { /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null 2>&1; cat "$work/peak"; }
