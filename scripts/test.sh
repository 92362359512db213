#!/usr/bin/env bash
# Configures, builds and runs the whole test suite twice: a normal build, then one under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
for variant in plain asan; do
  dir=build/test-$variant
  opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DLKIT_TESTS=ON)
  [ "$variant" = asan ] && opts+=(-DLKIT_SANITIZE=ON)
  echo "== $variant build =="
  cmake -S . -B "$dir" "${opts[@]}" >/dev/null
  cmake --build "$dir" -j "$jobs"
  echo "== $variant tests =="
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
done
