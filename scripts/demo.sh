#!/usr/bin/env bash
# Builds the programs, generates a sample nodelist and checks it with lcheck, then checks a copy
# with one changed byte.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DLKIT_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
demo=$(mktemp -d) && trap 'rm -rf "$demo"' EXIT
build/release/make_nodelist "$demo/NODELIST.262" 200000
head -n 2 "$demo/NODELIST.262"
verdict() { local rc=0; build/release/lcheck "$1" 2>&1 || rc=$?; echo "lcheck ${1##*/}: exit $rc"; }
verdict "$demo/NODELIST.262"
sed '4s/Zone/Xone/' "$demo/NODELIST.262" >"$demo/CHANGED.262"
verdict "$demo/CHANGED.262"
