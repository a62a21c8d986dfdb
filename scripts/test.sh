#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the plain build, the
# whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and a bounded run of every fuzz target (FUZZ_SECONDS each, default 60).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/scripts/install-deps.sh"

BUILD_DIR="$root/build" "$root/scripts/build.sh"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

# A sanitizer finding aborts the program under test, which fails its test.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-}${UBSAN_OPTIONS:+:}print_stacktrace=1:halt_on_error=1"
BUILD_DIR="$root/build-asan" "$root/scripts/build.sh" -DQZL_SANITIZE=ON
ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"

# Fuzzing: the targets alone, with clang; the seeds and the kept findings
# are replayed by ctest first, then each target runs for a bounded time.
fuzz_build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$fuzz_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQZL_FUZZ=ON >/dev/null
cmake --build "$fuzz_build" --target qzl_fuzz -j "$jobs"
ctest --test-dir "$fuzz_build" -R '^fuzz\.' --output-on-failure -j "$jobs"
work=$(mktemp -d "${TMPDIR:-/tmp}/qzl-fuzzrun.XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
for target in command_file save_file report switches remote_word patch_list; do
  [ -x "$fuzz_build/tests/fuzz/fuzz_$target" ] || continue  # patch_list comes with the DOS build
  mkdir -p "$work/$target"
  seeds=("$root/tests/fuzz/corpus/$target")
  [ -d "$root/tests/fuzz/regressions/$target" ] && seeds+=("$root/tests/fuzz/regressions/$target")
  echo "fuzzing $target for ${FUZZ_SECONDS:-60} s"
  if ! "$fuzz_build/tests/fuzz/fuzz_$target" -max_total_time="${FUZZ_SECONDS:-60}" -close_fd_mask=1 \
      -artifact_prefix="$work/$target-" "$work/$target" "${seeds[@]}" >"$work/$target.log" 2>&1; then
    tail -60 "$work/$target.log" >&2
    # The input that failed, for a regression case in tests/fuzz/regressions/.
    mkdir -p "$fuzz_build/findings"
    for crash in "$work/$target"-*; do
      [ -e "$crash" ] && cp "$crash" "$fuzz_build/findings/" && echo "finding kept: $fuzz_build/findings/${crash##*/}" >&2
    done
    status=1
  else
    grep -E '^Done [0-9]+ runs' "$work/$target.log" || true
  fi
done
exit "$status"
