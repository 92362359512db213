#!/usr/bin/env bash
# Builds everything, lays out the demo (dated relative to today), runs lrenew on it, and shows the
# log and lcheck's verdict on the lists it produced.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=$(pwd)/build/demo
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLKIT_TESTS=OFF -DLKIT_TOOLS=ON >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
examples/make_demo.sh "$build" demo
demo=$(pwd)/demo

echo "== before: $(cd demo/nodelist && echo *)"
set +e
MESHRC="$demo/meshrc" "$build/lrenew" >/dev/null
code=$?
set -e
echo "== lrenew exit code: $code"
echo "== log ($demo/log/lkit.log):"
cat demo/log/lkit.log
echo "== after: $(cd demo/nodelist && echo *)"
for list in demo/nodelist/*.[0-9][0-9][0-9]; do
    set +e
    "$build/lcheck" "$list"
    verdict=$?
    set -e
    echo "lcheck $(basename "$list"): exit $verdict $([ $verdict -eq 0 ] && echo '(CRC good)')"
done
