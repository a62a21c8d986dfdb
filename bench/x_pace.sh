#!/usr/bin/env bash
# X mode against plain mode with the real engine: wall time per match of a
# quiet tournament of five sample robots, 20 matches per combination (100
# matches), at -j=1 and -j=8. X mode starts one engine run per match and
# paces a combination's runs across the clock's seconds (the engine seeds
# itself from the second); plain mode plays each combination's matches in
# one run.
#
#   x_pace.sh QZL SCRATCH
#
# The engine is built from $QZL_ENGINE_SOURCE (default: ../shared/crobots
# beside the sources) into SCRATCH. Prints "MODE JOBS SECONDS MS_PER_MATCH"
# per line, or "skip: REASON".
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
qzl=${1:?usage: x_pace.sh QZL SCRATCH}
scratch=${2:?usage: x_pace.sh QZL SCRATCH}
source=${QZL_ENGINE_SOURCE:-$here/../../shared/crobots}
[ -x "$source/build" ] || { echo "skip: no engine source in $source"; exit 0; }
case $qzl in /*) ;; *) qzl=$PWD/$qzl ;; esac
mkdir -p "$scratch" && scratch=$(cd "$scratch" && pwd) || exit 1
"$source/build" "$scratch/engine" >"$scratch/build.log" 2>&1 || { echo "skip: engine not built"; exit 0; }
export PATH="$scratch/engine:$PATH"
for mode in plain X; do
  for jobs in 1 8; do
    dir=$scratch/$mode-$jobs
    rm -rf "$dir" && mkdir -p "$dir" && cd "$dir" || exit 1
    for r in counter ksnipper rabbit rook sniper; do cp "$scratch/engine/examples/$r.r" .; done
    { printf '5\n20\n'; ls ./*.r; [ $mode = X ] && echo X; } >torneo.rob
    start=$(date +%s.%N)
    "$qzl" -q -j=$jobs </dev/null >/dev/null 2>&1 || echo "note: $mode -j=$jobs status $?" >&2
    end=$(date +%s.%N)
    awk -v m=$mode -v j=$jobs -v a="$start" -v b="$end" 'BEGIN { printf "%s %d %.2f %.1f\n", m, j, b - a, (b - a) * 1000 / 100 }'
  done
done
