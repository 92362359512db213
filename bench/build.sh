# shellcheck shell=bash
# The build of the benchmark scripts (sourced): every script measures the same Release build in
# build/bench (or the folder given), configured with that build type on every run, so no figure
# depends on which script configured the folder first.
#   bench_build DIR TARGET...
bench_build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DLKIT_TESTS=OFF -DLKIT_TOOLS=ON >/dev/null
    cmake --build "$dir" -j "$(nproc 2>/dev/null || echo 2)" --target "$@" >/dev/null
}
