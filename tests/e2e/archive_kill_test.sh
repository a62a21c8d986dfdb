#!/bin/bash
# kill -9 at random instants of a tournament with the results archive and
# checkpoints on, one run at a time and several at once, in both run modes:
# one plain restart finishes it with the results of an uninterrupted run and
# every combination in the archive once, as a complete set of runs.
# Trials 1-30 play -j=1, 31-60 -j=4, the even ones with -x; each prints its
# kill delay. CTest plays them in pieces at once (arguments K/N); a failed
# trial is replayed by its number, from the source folder:
#   QZL=$PWD/build/qzl STANDINS=$PWD/build/stand-ins bash tests/e2e/archive_kill_test.sh 42
. "$(dirname "$0")/lib.sh"

TRIALS=60
DELAY_MS=10
CHECK="python3 $E2E_DIR/archive_check.py"

declare -A REFERENCE
for mode in plain x; do
  in_case "reference-$mode"
  command_file torneo.rob 6 2 $(robots 6)
  args=(-a=arch.csv)
  [ $mode = x ] && args+=(-x)
  "$QZL" -q "${args[@]}" </dev/null >/dev/null 2>&1 || fail "$mode: reference tournament failed"
  REFERENCE[$mode]=$(cat torneo.sco)
done

credited=0 cut=0 played=0
for t in $(trial_numbers $TRIALS "$@"); do
  jobs=1
  [ "$t" -gt $((TRIALS / 2)) ] && jobs=4
  mode=plain
  [ $((t % 2)) = 0 ] && mode=x
  delay=$(trial_delay "$t" 250)
  what="trial $t (-j=$jobs, $mode, killed after $delay s)"
  echo "$what" >&2
  in_case "trial-$t"
  command_file torneo.rob 6 2 $(robots 6)
  args=(-q -j=$jobs -a=arch.csv)
  [ $mode = x ] && args+=(-x)
  ENGINE_DELAY_MS=$DELAY_MS qzl_bg "${args[@]}"
  sleep "$delay"
  kill -9 "$BG_PID" 2>/dev/null
  wait "$BG_PID" 2>/dev/null
  run_qzl_split "${args[@]}"
  played=$((played + 1))
  [ "$RC" = 0 ] || { fail "$what: restart status $RC"; cat "$STDOUT_FILE" "$STDERR_FILE" >&2; continue; }
  grep -q "^Dall'archivio" "$STDOUT_FILE" && credited=$((credited + 1))
  grep -q "scritti dopo il salvataggio" "$STDERR_FILE" && cut=$((cut + 1))
  [ "$(cat torneo.sco)" = "${REFERENCE[$mode]}" ] || fail "$what: results differ from an uninterrupted run"
  sets=$($CHECK sets arch.csv) || { fail "$what: archive not whole"; continue; }
  expect_eq "$(echo "$sets" | grep -c .)" 15 "$what: combinations in the archive"
  [ -z "$(echo "$sets" | awk '$NF != 1')" ] || fail "$what: combinations archived more than once"
  [ -e torneo ] && fail "$what: directory left"
  [ -e torneo.dat ] && fail "$what: save file left"
  cd "$SCRATCH" && rm -rf "$CASE_DIR"
done
echo "$played trials; $credited restarts credited from the archive, $cut resumes cut it back" >&2

finish
