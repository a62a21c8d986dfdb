#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the plain build, the
# whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and a bounded run of every fuzz target (FUZZ_SECONDS each, default 60).
# Build folders: BUILD_DIR (default build), BUILD_DIR-asan, BUILD_DIR-fuzz.
# Warnings are errors in all three. The plain build is of the type BUILD_TYPE
# (default RelWithDebInfo); the other two keep RelWithDebInfo.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
jobs=$(nproc)
"$root/scripts/install-deps.sh"

BUILD_DIR="$build" "$root/scripts/build.sh" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
ctest --test-dir "$build" --output-on-failure -j "$jobs"

# A sanitizer finding aborts the program under test, which fails its test.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-}${UBSAN_OPTIONS:+:}print_stacktrace=1:halt_on_error=1"
BUILD_DIR="$build-asan" BUILD_TYPE=RelWithDebInfo "$root/scripts/build.sh" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DQZL_SANITIZE=ON
ctest --test-dir "$build-asan" --output-on-failure -j "$jobs"

# Fuzzing: the targets alone, with clang; the seeds and the kept findings
# are replayed by ctest first, then every target runs for a bounded time,
# as many at once as there are cores.
fuzz_build="$build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$fuzz_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DQZL_FUZZ=ON -DQZL_BUILD_TESTS=OFF -DQZL_BUILD_BENCH=OFF >/dev/null
cmake --build "$fuzz_build" --target qzl_fuzz -j "$jobs"
ctest --test-dir "$fuzz_build" -R '^fuzz\.' --output-on-failure -j "$jobs"
work=$(mktemp -d "${TMPDIR:-/tmp}/qzl-fuzzrun.XXXXXX")
trap 'rm -rf "$work"' EXIT

# fuzz TARGET: one bounded run; its output in $work/TARGET.log, its exit
# status in $work/TARGET.status.
fuzz() {
  local target=$1 status=0
  local seeds=("$root/tests/fuzz/corpus/$target")
  [ -d "$root/tests/fuzz/regressions/$target" ] && seeds+=("$root/tests/fuzz/regressions/$target")
  mkdir -p "$work/$target"
  "$fuzz_build/tests/fuzz/fuzz_$target" -max_total_time="${FUZZ_SECONDS:-60}" -close_fd_mask=1 \
    -artifact_prefix="$work/$target-" "$work/$target" "${seeds[@]}" >"$work/$target.log" 2>&1 || status=$?
  echo "$status" >"$work/$target.status"
}

targets=(command_file save_file report switches remote_word patch_list archive)
echo "fuzzing ${targets[*]}: ${FUZZ_SECONDS:-60} s each, at most $jobs at once"
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  fuzz "$target" &
done
wait

status=0
for target in "${targets[@]}"; do
  if [ "$(cat "$work/$target.status")" = 0 ]; then
    echo "$target: $(grep -E '^Done [0-9]+ runs' "$work/$target.log" || echo done)"
    continue
  fi
  echo "fuzz_$target failed:" >&2
  tail -60 "$work/$target.log" >&2
  # The input that failed, for a regression case in tests/fuzz/regressions/.
  mkdir -p "$fuzz_build/findings"
  for crash in "$work/$target"-*; do
    [ -e "$crash" ] && cp "$crash" "$fuzz_build/findings/" && echo "finding kept: $fuzz_build/findings/${crash##*/}" >&2
  done
  status=1
done
exit "$status"
