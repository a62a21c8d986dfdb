#!/usr/bin/env bash
# Builds the benchmarks if needed and prints one table of the manager's costs
# measured side by side (see bench/README.md). Extra arguments go to the
# driver, e.g. --tournament-reps 3 --report-mb 50.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target bench_driver >/dev/null
exec "$build/bench/bench_driver" "$@"
