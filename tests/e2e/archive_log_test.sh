#!/bin/bash
# The results archive and the log across starts: a start that credits from
# the archive keeps the log its rows point into, and an X-mode combination
# cut short leaves no rows. After each case every row points at its own
# report, the log holds every counted report once, and the archive, the log
# and the standings agree.
. "$(dirname "$0")/lib.sh"
. "$E2E_DIR/fault_lib.sh"
need_strace

CHECK="python3 $E2E_DIR/archive_check.py"
NAMES="r1.r r2.r r3.r r4.r r5.r r6.r"

# agree WHAT [NAMES]: the archive's rows and the log's reports make the
# standings of the results file, and every row points at its own report.
agree() {
  local what=$1 names=${2:-$NAMES}
  $CHECK log arch.csv torneo.log || fail "$what: archive rows and log"
  # shellcheck disable=SC2086
  expect_eq "$($CHECK standings arch.csv 3 1 $names)" "$(cat torneo.sco)" "$what: the archive totals to the standings"
  # shellcheck disable=SC2086
  expect_eq "$(standings_from_log torneo.log 3 1 $names)" "$(cat torneo.sco)" "$what: every report in the log once"
}

declare -A REFERENCE
for mode in plain x; do
  in_case "reference-$mode"
  command_file torneo.rob 6 2 $(robots 6)
  args=(-t -a=arch.csv)
  [ $mode = x ] && args+=(-x)
  quiet_tournament "reference $mode" "${args[@]}"
  REFERENCE[$mode]=$(cat torneo.sco)
  agree "reference $mode"
  # Started again, it plays nothing and keeps its log.
  run_qzl_split -q "${args[@]}"
  expect_eq "$RC" 0 "$mode again: status"
  expect_eq "$(cat torneo.sco)" "${REFERENCE[$mode]}" "$mode again: standings"
  agree "$mode again"
  expect_contains torneo.log "Log continuato: le righe dell'archivio arch.csv" "$mode again: the log says it goes on"
done

# A kill, then a plain start that credits what the archive holds.
# killed CASE MODE HOW...: HOW is "run N" (killed while engine run N waits,
# no checkpoints) or "rename N" (killed at the Nth rename: the first is the
# first save file's).
killed() {
  local what=$1 mode=$2 how=$3 n=$4 args=(-q -t -a=arch.csv)
  [ "$mode" = x ] && args+=(-x)
  in_case "$what"
  command_file torneo.rob 6 2 $(robots 6)
  if [ "$how" = run ]; then
    qzl_held_at "$n" "${args[@]}" -k=0 && kill -9 "$BG_PID"
    gate_release all
    wait "$BG_PID" 2>/dev/null
  else
    qzl_killed_at rename "$n" "${args[@]}"
  fi
  run_qzl_split "${args[@]}"
  expect_eq "$RC" 0 "$what: restart status"
  expect_contains "$STDOUT_FILE" "Dall'archivio arch.csv" "$what: credited from the archive"
  expect_eq "$(cat torneo.sco)" "${REFERENCE[$mode]}" "$what: standings"
  agree "$what"
}
killed "no checkpoints" plain run 6
killed "before the first save file" plain rename 1
# X mode: 2 single-match runs per combination; killed in the fourth
# combination's second run, and between the first combination and its save.
killed "X mode, inside a combination" x run 8
killed "X mode, before the first save file" x rename 1

# A robot added to a finished tournament: only its combinations are played,
# and the log holds the reports of both starts.
in_case added-robot
command_file torneo.rob 5 2 $(robots 5)
quiet_tournament "five robots" -t -a=arch.csv
command_file torneo.rob 6 2 $(robots 6)
run_qzl_split -q -t -a=arch.csv
expect_contains "$STDOUT_FILE" "5 combinazioni gia' giocate, 10 da giocare" "added robot: credited"
agree "added robot"

finish
