#!/usr/bin/env bash
# Builds the programs, generates a sample nodelist and checks it with lcheck.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DLKIT_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc 2>/dev/null || echo 2)"
echo "demo: not yet available"
