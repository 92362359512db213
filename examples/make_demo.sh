#!/usr/bin/env bash
# Lays out the demo, dated relative to today: a nodelist three weeks old, the nodediffs of the
# following weeks (plain and ZIP-packed), and a ZIP-packed full list for a second nodelist.
#   examples/make_demo.sh BUILD_DIR DEMO_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
mkdir -p "$2"
demo=$(cd "$2" && pwd)
gen="$build/make_weekly_lists"
examples=$(cd "$(dirname "$0")" && pwd)

rm -rf "$demo/nodelist" "$demo/inbound" "$demo/fulls" "$demo/log" "$demo/work"
mkdir -p "$demo/nodelist" "$demo/inbound" "$demo/fulls" "$demo/log" "$demo/work"
sed "s|@DEMO@|$demo|g" "$examples/demo.meshrc.in" > "$demo/meshrc"

today=$("$gen" today)
ext() { "$gen" doy "$1"; }

# The list of three weeks ago and the three weekly issues after it.
start=$((today - 21))
"$gen" list Demo "$start" 400 1 "$demo/nodelist/NODELIST.$(ext $start)"
previous="$demo/nodelist/NODELIST.$(ext $start)"
for week in 1 2 3; do
    day=$((start + 7 * week))
    "$gen" next "$previous" Demo "$day" "$week" 8 "$demo/work/NODELIST.$(ext $day)" \
        "$demo/work/NODEDIFF.$(ext $day)"
    previous="$demo/work/NODELIST.$(ext $day)"
done
# Week 1 and 3 arrive plain, week 2 ZIP-packed (NODEDIFF.Zdd holds NODEDIFF.ddd).
cp "$demo/work/NODEDIFF.$(ext $((start + 7)))" "$demo/inbound/"
cp "$demo/work/NODEDIFF.$(ext $((start + 21)))" "$demo/inbound/"
week2=$(ext $((start + 14)))
(cd "$demo/work" && zip -q "$demo/inbound/NODEDIFF.Z${week2:1}" "NODEDIFF.$week2")

# The second nodelist's full list of three days ago, ZIP-packed under a lower-case name.
region=$((today - 3))
"$gen" list Region "$region" 150 42 "$demo/work/region.$(ext $region)"
(cd "$demo/work" && zip -q "$demo/fulls/REGION.Z$(ext $region | cut -c2-)" "region.$(ext $region)")

echo "demo laid out in $demo (today is day $(ext "$today"))"
