#!/bin/sh
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UBSan) and runs each for
# SECONDS seconds, starting from its seed corpus. Exits non-zero when a target fails.
# Usage: scripts/fuzz.sh SECONDS [JOBS]
set -eu

seconds=${1:?usage: scripts/fuzz.sh SECONDS [JOBS]}
jobs=${2:-4}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORV_FUZZ_BUILD:-$root/build-fuzz}
CXX=${CXX:-clang++} cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKORV_FUZZ=ON -DKORV_SANITIZE=ON -DKORV_SDL=OFF -DKORV_TESTS=OFF -DKORV_BENCH=OFF >/dev/null
# Every target CMake builds from fuzz/*.cpp, as it listed them.
targets=$(cat "$build/fuzz_targets.txt")
if [ -z "$targets" ]; then
    echo "fuzz.sh: no fuzz targets in $build/fuzz_targets.txt" >&2
    exit 1
fi
# shellcheck disable=SC2086  # one target a word
cmake --build "$build" -j "$jobs" --target $targets >/dev/null

status=0
for t in $targets; do
    # The run works on a copy, so that the seeds in the tree stay as they are.
    work="$build/corpus/$t"
    mkdir -p "$work"
    # A target without seeds starts from an empty corpus.
    if [ -d "$root/fuzz/corpus/$t" ]; then cp "$root/fuzz/corpus/$t/"* "$work/"; fi
    echo "== $t: $seconds s"
    if ! "$build/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -artifact_prefix="$build/$t-" -print_final_stats=1 "$work" \
            >"$build/$t.log" 2>&1; then
        echo "FAILED: $t (see $build/$t.log)"
        tail -n 30 "$build/$t.log"
        status=1
    else
        grep -E 'stat::number_of_executed_units' "$build/$t.log" || true
    fi
done
exit $status
