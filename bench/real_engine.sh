#!/usr/bin/env bash
# Parallel runs of the real engine, whose runs differ in length: qzl -q -j=N
# against the floor, the same engine command lines run by xargs -P N, each
# in a work directory of its own. Both sides have time() pinned (the engine
# seeds itself from it), so every command line plays the same matches on
# both sides and the two do the same work.
#
#   real_engine.sh QZL STAND_INS SCRATCH [N...]     (default N: 4 8 15)
#
# STAND_INS is the build's stand-ins folder (the stand-in engine lists the
# command lines qzl runs, libfixed_time.so pins the time). The engine is
# built from $QZL_ENGINE_SOURCE (default: ../shared/crobots beside the
# sources) into SCRATCH. Prints one line per N, "N FLOOR QZL" in seconds,
# each the best of two; or a single "skip: REASON" line when there is no
# engine to play.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
qzl=${1:?usage: real_engine.sh QZL STAND_INS SCRATCH [N...]}
stand_ins=${2?usage: real_engine.sh QZL STAND_INS SCRATCH [N...]}
scratch=${3:?usage: real_engine.sh QZL STAND_INS SCRATCH [N...]}
shift 3
jobs=("$@")
[ ${#jobs[@]} -gt 0 ] || jobs=(4 8 15)
source=${QZL_ENGINE_SOURCE:-$here/../../shared/crobots}

skip() {
  echo "skip: $*"
  exit 0
}
die() {
  echo "real_engine.sh: $*" >&2
  exit 1
}

[ -x "$source/build" ] || skip "no engine source in $source"
[ -n "$stand_ins" ] || skip "no stand-ins built (QZL_BUILD_TESTS=OFF)"
absolute() { case $1 in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
qzl=$(absolute "$qzl")
stand_ins=$(absolute "$stand_ins")
[ -x "$stand_ins/crobots" ] && [ -f "$stand_ins/libfixed_time.so" ] || skip "no stand-ins in $stand_ins"
mkdir -p "$scratch" && scratch=$(cd "$scratch" && pwd) || die "cannot make $scratch"
engine=$scratch/engine start=$scratch/start floor=$scratch/floor
rm -rf "$engine" "$start" "$floor"
"$source/build" "$engine" --classic >"$scratch/build.log" 2>&1 ||
  skip "the engine cannot be built from $source ($(tail -n 1 "$scratch/build.log"))"

# The ten robots: the six sample robots that compile and four renamed copies.
mkdir -p "$start/robots"
robots=()
for r in counter ksnipper rabbit rook sniper target; do
  cp "$engine/examples/$r.r" "$start/robots/" || skip "no sample robot $r.r in $engine/examples"
  robots+=("robots/$r.r")
done
for r in counter ksnipper rabbit rook; do
  cp "$engine/examples/$r.r" "$start/robots/${r}2.r"
  robots+=("robots/${r}2.r")
done
printf '%s\n' 10 10 "${robots[@]}" >"$start/torneo.rob"

export FIXED_TIME=4242
export LD_PRELOAD="$stand_ins/libfixed_time.so${LD_PRELOAD:+:$LD_PRELOAD}"

# The command lines, in qzl's order: one quick tournament with the stand-in.
argv_log=$scratch/argv
rm -f "$argv_log"
(cd "$start" && PATH="$stand_ins:$PATH" ENGINE_ARGV_LOG="$argv_log" "$qzl" -q torneo.rob >/dev/null 2>&1) ||
  die "qzl failed with the stand-in engine"
lines=$scratch/lines
cut -f 2- "$argv_log" | tr '\t' ' ' >"$lines"
[ "$(wc -l <"$lines")" = 210 ] || die "qzl ran $(wc -l <"$lines") engine runs, not 210"
rm -f "$start/torneo.sco"
export PATH="$engine:$PATH"

for n in "${jobs[@]}"; do
  for ((s = 0; s < n; s++)); do
    mkdir -p "$floor/w$s" && cp "$start"/robots/*.r "$floor/w$s/"
  done
done

now() { echo "$EPOCHREALTIME"; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
least() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b < a) ? b : a }'; }

time_floor() {
  local t0
  t0=$(now)
  (cd "$floor" && xargs -a "$lines" -L 1 -P "$1" --process-slot-var=QZL_SLOT \
    sh -c 'cd "w$QZL_SLOT" && exec crobots "$@" </dev/null >L 2>/dev/null' sh) || die "an engine run of the floor failed"
  elapsed "$t0" "$(now)"
}

time_qzl() {
  local t0
  t0=$(now)
  (cd "$start" && "$qzl" -q -j="$1" torneo.rob >/dev/null 2>&1) || die "qzl -j=$1 failed"
  [ -f "$start/torneo.sco" ] || die "qzl -j=$1 wrote no results"
  rm -f "$start/torneo.sco"
  elapsed "$t0" "$(now)"
}

# A first tournament warms the caches; it is not counted.
time_qzl "${jobs[-1]}" >/dev/null
for n in "${jobs[@]}"; do
  best_floor="" best_qzl=""
  # The side that goes first alternates.
  for rep in 1 2; do
    if [ $rep = 1 ]; then
      f=$(time_floor "$n") && q=$(time_qzl "$n") || exit 1
    else
      q=$(time_qzl "$n") && f=$(time_floor "$n") || exit 1
    fi
    echo "  -j=$n: floor $f s, qzl $q s" >&2
    best_floor=$(least "$best_floor" "$f")
    best_qzl=$(least "$best_qzl" "$q")
  done
  echo "$n $best_floor $best_qzl"
done
