#!/bin/bash
# The results page of a tournament of the real CROBOTS engine, when
# QZL_REAL_ENGINE names its binary (skipped otherwise, and without the
# browser tools): the six sample robots that compile, plain and X mode, each
# page in headless Chromium with the results file's standings, an interval
# for every robot and how each robot stands against the next. The engine
# seeds itself from the clock, so nothing expects fixed numbers. The
# screenshots stay in $PAGE_ARTIFACTS.
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/real_engine_lib.sh"

. "$HERE/lib.sh"
. "$HERE/page_lib.sh"

[ -f "$SAMPLES/rook.r" ] || { echo "FAIL: no sample robots in $SAMPLES" >&2; exit 1; }
mkdir -p "$SCRATCH/engine"
ln -s "$REAL" "$SCRATCH/engine/crobots"
export PATH="$SCRATCH/engine:$PATH"

for mode in plain x; do
  in_case "real-$mode"
  mkdir robots
  for s in counter.r ksnipper.r rabbit.r rook.r sniper.r target.r; do cp "$SAMPLES/$s" robots/; done
  options=()
  [ "$mode" = x ] && options=(X)
  command_file t.rob 6 20 robots/counter.r robots/ksnipper.r robots/rabbit.r robots/rook.r robots/sniper.r \
    robots/target.r -- "${options[@]}"
  quiet_tournament "real engine, $mode" -j=4 -a=t.csv -g=t.html t
  valid_html t.html "real engine, $mode"
  text=$(page_text "$PWD/t.html")
  printf '%s\n' "$text" >"$ARTIFACTS/real-engine-$mode.txt"
  expect_standings "$text" t.sco "real engine, $mode"
  if grep -q "non corrisponde" t.html; then
    fail "real engine, $mode: the page says: $(grep -o 'non corrisponde[^<]*' t.html)"
  fi
  [ "$(interval_widths "$text" | wc -l)" = 6 ] || fail "real engine, $mode: not six intervals"
  expect_separation "$text" "real engine, $mode"
  screenshot "$PWD/t.html" "real-engine-$mode" 1100
done

finish
