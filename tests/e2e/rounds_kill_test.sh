#!/bin/bash
# A tournament in rounds killed anywhere, then one plain restart: at the
# start of engine run N (its entries before are all in the journal; the six
# robots' compile-only runs start before run 1), the restart plays the same
# runs and ends as an uninterrupted tournament of the same seeds (the
# schedule's too: a fixed time); at every rename (the save file's, and the
# results file's) and every cut of the journal (after each new save file,
# and each new round writes one), it still ends with three whole rounds
# (runs in flight are played again, so only the matches are compared).
# A failed trial is replayed by its number, from the source folder:
#   QZL=$PWD/build/qzl STANDINS=$PWD/build/stand-ins bash tests/e2e/rounds_kill_test.sh 5
. "$(dirname "$0")/lib.sh"
. "$E2E_DIR/fault_lib.sh"
. "$E2E_DIR/rounds_lib.sh"
need_strace

in_case reference
strength_robots 5 1 1 2 2 3 3
with_fixed_time 1000 counted -s=95 -n=3 torneo.rob
REFERENCE=$CASE_DIR/ref.sco
POINTS=()
for n in 2 15 16 17 31 44 45; do POINTS+=("vfork $n"); done
for call in rename ftruncate; do
  calls=$(ENGINE_COUNTER=/dev/null count_calls $call -s=95 -n=3 torneo.rob)
  [ "$calls" -ge 3 ] || fail "only $calls calls of $call"
  for ((n = 1; n <= calls; n++)); do POINTS+=("$call $n"); done
done

for t in $(trial_numbers ${#POINTS[@]} "$@"); do
  read -r call n <<<"${POINTS[t - 1]}"
  in_case "trial-$t"
  strength_robots 5 1 1 2 2 3 3
  if [ "$call" = vfork ]; then
    rm -f "$RUNS_FILE"
    ENGINE_COUNTER="$RUNS_FILE" with_fixed_time 1000 qzl_killed_at vfork "$((n + 6))" -q -s=95 -n=3 torneo.rob
    expect_exists torneo.dat "kill at run $n: save file"
    ENGINE_COUNTER="$RUNS_FILE" with_fixed_time 1000 run_qzl_split -q -s=95 -n=3 torneo.rob
    expect_eq "$RC" 0 "kill at run $n: restart status"
    cmp -s torneo.sco "$REFERENCE" || { fail "kill at run $n: results differ"; diff "$REFERENCE" torneo.sco >&2; }
    expect_eq "$(cat "$RUNS_FILE")" 45 "kill at run $n: engine runs"
  else
    qzl_killed_at "$call" "$n" -q -s=95 -n=3 torneo.rob
    run_qzl_split -q -s=95 -n=3 torneo.rob
    expect_eq "$RC" 0 "kill at $call $n: restart status"
    for r in r1.r r2.r r3.r r4.r r5.r r6.r; do expect_eq "$(played $r)" 150 "kill at $call $n: $r's matches"; done
  fi
  for left in torneo torneo.dat torneo.jnl; do [ -e "$left" ] && fail "kill at $call $n: $left left"; done
done
finish
