#!/bin/bash
# Tournaments played in rounds with -s=95 until their ranking is settled,
# by the built qzl with the stand-in engine's known strengths, through
# bench/settle_sim.sh (which plays 200 a case as the benchmark). Seeds 1 to
# 20, every qzl at -j=1 and in order: the same tournaments each time.
# - Robots of strengths far apart: most tournaments settle, and at least
#   95 % of the adjacent orders they declare settled are the true order.
# - The same with two robots of equal strength: their order is never true,
#   so a tournament may settle only by the chance the rule allows, 5 % over
#   all its looks; looking at 95 % after every round would settle about a
#   quarter of them (tests/chance's model: 46 and 53 of 200).
. "$(dirname "$0")/lib.sh"
PIECE=${1:-}

SIM="$QZL_SOURCE/bench/settle_sim.sh"
# The build as settle_sim reads it, with the program under test as its qzl.
BUILD="$SCRATCH/build"
mkdir -p "$BUILD/tests"
ln -s "$(dirname "$STANDINS")/tests/chance" "$BUILD/tests/chance"
ln -s "$STANDINS" "$BUILD/stand-ins"
ln -s "$QZL" "$BUILD/qzl"

# settle WHAT MATCHES WORD...: settle_sim's figures for 20 tournaments in
# rounds of MATCHES, at most 6, as "SETTLED DECLARED RIGHT".
settle() {
  local what=$1 matches=$2 out
  shift 2
  out=$("$SIM" "$BUILD" 20 matches="$matches" nofixed "$@" -- -s=95 -n=6 2>"$SCRATCH/captured/sim.err") ||
    { fail "$what: settle_sim failed: $(cat "$SCRATCH/captured/sim.err")"; echo "0 0 0"; return; }
  printf '%s\n' "$out" >&2
  printf '%s\n' "$out" | sed -n 's/^settled: \([0-9]*\) of [0-9]*; adjacent orders declared settled: \([0-9]*\), true: \([0-9]*\) .*/\1 \2 \3/p'
}

# Four robots in rounds of 20 matches, opponents that matter; Face2Face in
# rounds of 40, opponents alike (where opponents matter, its pairs stand too
# close to settle within a test's rounds).
# Parts 1 and 2 are four robots', 3 and 4 Face2Face.
part=0
for mode in four -f; do
  words=() matches=20
  [ "$mode" = -f ] && words=(-f) matches=40
  apart=("${words[@]}")
  [ "$mode" = -f ] && apart+=(alike)
  if part_of $((part += 1)); then
    read -r settled declared right < <(settle "apart, $mode" "$matches" "${apart[@]}")
    [ "${settled:-0}" -ge 15 ] || fail "apart, $mode: only ${settled:-0} of 20 settled within 6 rounds"
    [ "${declared:-0}" -gt 0 ] && [ $((100 * right)) -ge $((95 * declared)) ] ||
      fail "apart, $mode: $right of $declared declared orders true, under 95 %"
  fi

  # A rule that kept its 5 % over all the looks settles at most 1 in 20 on
  # the even pair (1 in 40 measured); at 95 % a look, about 1 in 4.
  if part_of $((part += 1)); then
    read -r settled declared right < <(settle "even pair, $mode" "$matches" "${words[@]}" alike even)
    [ "${settled:-99}" -le 2 ] || fail "even pair, $mode: ${settled:-?} of 20 settled on a pair of equal strength"
  fi
done

finish
