#!/bin/bash
# The results page of a tournament of the real CROBOTS engine, when
# QZL_REAL_ENGINE names its binary (skipped otherwise, and without the
# browser tools): the six sample robots that compile, plain and X mode, each
# page in headless Chromium with the results file's standings, an interval
# for every robot and how each robot stands against the next; and a
# Face2Face tournament played in rounds until its ranking is settled (-s),
# whose page shows the round and agrees with what qzl says of its end. The
# engine seeds itself from the clock, so nothing expects fixed numbers. The
# screenshots stay in $PAGE_ARTIFACTS.
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/real_engine_lib.sh"

. "$HERE/lib.sh"
PIECE=${1:-}
. "$HERE/page_lib.sh"

[ -f "$SAMPLES/rook.r" ] || { echo "FAIL: no sample robots in $SAMPLES" >&2; exit 1; }
mkdir -p "$SCRATCH/engine"
ln -s "$REAL" "$SCRATCH/engine/crobots"
export PATH="$SCRATCH/engine:$PATH"

# Parts 1 and 2: plain and X mode; part 3: in rounds.
part=0
for mode in plain x; do
  part_of $((part += 1)) || continue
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

part_of 3 || finish
# In rounds: the six samples in Face2Face, rounds of 10 matches, at most
# 20; it has settled after 9 to 19 rounds (rabbit.r and target.r, which lose
# nearly every duel, stand closest), or it says that the limit came first.
in_case real-rounds
mkdir robots
for s in counter.r ksnipper.r rabbit.r rook.r sniper.r target.r; do cp "$SAMPLES/$s" robots/; done
command_file t.rob 6 10 robots/counter.r robots/ksnipper.r robots/rabbit.r robots/rook.r robots/sniper.r \
  robots/target.r
quiet_tournament "real engine, rounds" -f -j=4 -s=95 -n=20 -a=t.csv -g=t.html t
valid_html t.html "real engine, rounds"
text=$(page_text "$PWD/t.html")
printf '%s\n' "$text" >"$ARTIFACTS/real-engine-rounds.txt"
expect_standings "$text" t.sco "real engine, rounds"
[ "$(interval_widths "$text" | wc -l)" = 6 ] || fail "real engine, rounds: not six intervals"
expect_separation "$text" "real engine, rounds"
told=$(cat "$STDERR_FILE")
rounds=$(printf '%s\n' "$told" | sed -n 's/^qzl: classifica stabilita al 95 % dopo \([0-9]*\) giri\?$/\1/p')
least=$(printf '%s\n' "$told" | sed -n "s/^qzl: limite di 20 giri raggiunto dopo 20 giri: .*la meno separata lo e' al \([0-9,]*\) %)$/\1/p")
if [ -n "$rounds" ]; then
  # Settled: every robot apart from the next at more than 95 %.
  expect_eq "$SEPARATED" 5 "real engine, rounds: pairs apart when settled"
elif [ -n "$least" ]; then
  rounds=20
  expect_contains "$(squeezed "$text")" "Coppia vicina meno separata al $least %" "real engine, rounds: least pair as told"
else
  fail "real engine, rounds: the end is not told: $told"
fi
# Whole rounds: each robot plays its 5 duels of 10 matches a round.
if [ -n "$rounds" ]; then
  expect_contains "$(squeezed "$text")" "Giro $rounds di 20 al massimo" "real engine, rounds: the round"
  expect_eq "$(awk 'NR > 2 && NF >= 8 { print $3 }' t.sco | sort -u)" $((rounds * 50)) "real engine, rounds: matches"
fi
screenshot "$PWD/t.html" "real-engine-rounds" 1100

finish
