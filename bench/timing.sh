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
