#!/bin/bash
# kill -9 at random instants of a tournament at -j=8 with the results
# archive, the page and the log, in four-robot, X and Face2Face modes: one
# plain restart ends with the standings of an uninterrupted run, every
# counted report in the log once, every archive row pointing at its own
# report and the archive totalling to the standings.
# Trials cycle through the modes (1: four-robot, 2: X, 3: Face2Face); each
# prints its kill delay. A failed trial is replayed by its number, from the
# source folder:
#   QZL=$PWD/build/qzl STANDINS=$PWD/build/stand-ins bash tests/e2e/kill_modes_test.sh 17
. "$(dirname "$0")/lib.sh"
. "$E2E_DIR/fault_lib.sh"

TRIALS=${QZL_KILL_TRIALS:-90}
DELAY_MS=20
MODES=(four x f2f)

mode_args() {
  case $1 in
    x) echo -x ;;
    f2f) echo -f ;;
  esac
}

declare -A REFERENCE
for mode in "${MODES[@]}"; do
  in_case "reference-$mode"
  command_file torneo.rob 6 2 $(robots 6)
  # shellcheck disable=SC2046
  quiet_tournament "reference $mode" -j=8 -t -a=arch.csv -g=page.html $(mode_args $mode)
  REFERENCE[$mode]=$(cat torneo.sco)
done

credited=0 resumed=0
for t in $(trial_numbers $TRIALS "$@"); do
  mode=${MODES[$(( (t - 1) % 3 ))]}
  delay=$(trial_delay "$t" 500)
  what="trial $t ($mode, killed after $delay s)"
  echo "$what" >&2
  in_case "trial-$t"
  command_file torneo.rob 6 2 $(robots 6)
  # shellcheck disable=SC2046
  args=(-q -j=8 -t -a=arch.csv -g=page.html $(mode_args $mode))
  ENGINE_DELAY_MS=$DELAY_MS qzl_bg "${args[@]}"
  sleep "$delay"
  kill -9 "$BG_PID" 2>/dev/null
  wait "$BG_PID" 2>/dev/null
  [ -e torneo.dat ] && resumed=$((resumed + 1))
  restart_agrees "$what" "${REFERENCE[$mode]}" "${args[@]}" || continue
  grep -q "^Dall'archivio" "$STDOUT_FILE" && credited=$((credited + 1))
  cd "$SCRATCH" && rm -rf "$CASE_DIR"
done
echo "$credited restarts credited from the archive, $resumed resumed a save file" >&2

finish
