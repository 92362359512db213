#!/usr/bin/env bash
# Builds and runs the whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer
# (leak checks included), then runs every test of the programs again against a plain optimised
# build of the programs, the build that gets installed.
#   build/test-asan     everything, sanitized, with the tests
#   build/test-release  the six programs only, as shipped
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1

start=$(date +%s)
step() { printf '== %s (at %s s) ==\n' "$1" "$(($(date +%s) - start))"; }

step "configure"
cmake -S . -B build/test-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLKIT_TESTS=ON -DLKIT_SANITIZE=ON -DLKIT_WERROR=ON >/dev/null
# The installed build's flags without -g: debug information does not change the code generated.
cmake -S . -B build/test-release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLKIT_TESTS=OFF -DLKIT_WERROR=ON \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" >/dev/null
step "sanitized build"
cmake --build build/test-asan -j "$jobs"
step "plain build of the programs"
cmake --build build/test-release -j "$jobs" --target lcheck lpatch ldiff lrenew meshconfig lnode
step "all tests, sanitized"
ctest --test-dir build/test-asan --output-on-failure -j "$jobs"
step "tests of the programs, plain build"
LKIT_PROGRAM_DIR="$(pwd)/build/test-release" \
  ctest --test-dir build/test-asan --output-on-failure -j "$jobs" -L programs
step "done"
