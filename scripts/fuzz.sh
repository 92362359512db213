#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer),
# writes their seed corpora, replays every kept regression input and then fuzzes each target for
# the given number of seconds. A crash stops the script with the input under build/fuzz/artifacts.
#   scripts/fuzz.sh [SECONDS] [TARGET...]     (default: 60 seconds, every target)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(config_reader_fuzzer nodediff_fuzzer header_crc_fuzzer wildmatch_fuzzer
                                    unpack_matcher_fuzzer shell_template_fuzzer show_round_trip_fuzzer
                                    nodelist_entries_fuzzer)
build=build/fuzz
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DLKIT_FUZZ=ON -DLKIT_TESTS=OFF -DLKIT_WERROR=ON \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
real=../shared/data/realworld
if [ ! -d "$real" ]; then
    [[ ",${LKIT_REQUIRE:-}," == *,realdata,* ]] && { echo "no real-world data at $real (LKIT_REQUIRE names realdata)" >&2; exit 1; }
    real=
fi
rm -rf "$build/seeds"
"$build/fuzz/make_seed_corpora" "$build/seeds" "$(pwd)" $real >/dev/null
mkdir -p "$build/artifacts"
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in "${targets[@]}"; do
    binary="$build/fuzz/$target"
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    regressions=(fuzz/regressions/"$target"/*)
    if [ -e "${regressions[0]}" ]; then
        "$binary" -close_fd_mask=3 "${regressions[@]}" >/dev/null 2>&1 ||
            { echo "$target: a kept regression input fails again"; "$binary" "${regressions[@]}"; exit 1; }
    fi
    log="$build/$target.log"
    if ! "$binary" -max_total_time="$seconds" -close_fd_mask=3 -print_final_stats=1 -timeout=20 \
            -rss_limit_mb=2048 -artifact_prefix="$build/artifacts/$target-" \
            "$corpus" "$build/seeds/$target" >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "$target: FAILED (input in $build/artifacts/)"
        exit 1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "$target: ${runs:-?} executions in ${seconds} s, corpus $(find "$corpus" -mindepth 1 -maxdepth 1 | wc -l) inputs, no failure"
done
