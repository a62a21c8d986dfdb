#!/bin/bash
# Checkpoints between two save files go to the journal beside them: a kill
# after many such checkpoints is finished by one plain restart that plays
# only what the journal does not hold; a journal of another save file, or
# one that counts more than the log holds, is followed only as far as it is
# true; a save request leaves the save file alone.
. "$(dirname "$0")/lib.sh"

NAMES="r1.r r2.r r3.r r4.r r5.r r6.r r7.r r8.r"
ENTRIES=70

# A tournament of 70 entries with standings after each one (so a checkpoint
# after each one too) and a log.
setup() {
  in_case "$1"
  command_file torneo.rob 8 2 $(robots 8) -- M=1 T
}

in_case reference
command_file torneo.rob 8 2 $(robots 8) -- T
quiet_tournament reference
REFERENCE=$(cat torneo.sco)

# killed_after LINES ARGS...: qzl -q ARGS with slow runs, killed while the
# journal holds LINES entries or more (it is stopped to look, as the save
# file takes the journal's entries in now and then).
killed_after() {
  local lines=$1 deadline=$((SECONDS + 60))
  shift
  ENGINE_DELAY_MS=20 ENGINE_ARGV_LOG="$CASE_DIR/argv" qzl_bg -q "$@"
  while [ $SECONDS -lt $deadline ]; do
    if [ "$(lines_of torneo.jnl)" -gt "$lines" ]; then
      kill -STOP "$BG_PID"
      [ "$(lines_of torneo.jnl)" -gt "$lines" ] && break
      kill -CONT "$BG_PID"
    fi
    sleep 0.005
  done
  [ "$(lines_of torneo.jnl)" -gt "$lines" ] || fail "$CASE_DIR: the journal never held $lines entries"
  kill -9 "$BG_PID" 2>/dev/null
  wait "$BG_PID" 2>/dev/null
  cp torneo.jnl journal.kept
  SAVED_LEFT=$(save_field torneo.dat 12)
}

# finished WHAT LEAST MOST: one plain restart finishes the tournament as if
# it had never stopped, playing between LEAST and MOST entries again.
finished() {
  local what=$1 least=$2 most=$3 runs again
  ENGINE_ARGV_LOG="$CASE_DIR/argv" run_qzl_split -q
  [ "$RC" = 0 ] || { fail "$what: restart status $RC"; cat "$STDERR_FILE" >&2; return; }
  expect_eq "$(cat torneo.sco)" "$REFERENCE" "$what: standings"
  # shellcheck disable=SC2086
  expect_eq "$(standings_from_log torneo.log 3 1 $NAMES)" "$REFERENCE" "$what: every report in the log once"
  expect_absent torneo.dat "$what: save file"
  expect_absent torneo.jnl "$what: journal"
  runs=$(lines_of argv)
  again=$((runs - ENTRIES))
  [ "$again" -ge "$least" ] && [ "$again" -le "$most" ] ||
    fail "$what: $again entries played again, not $least to $most"
}

# The journal's entries are not played again: only the runs in flight, as
# many as the window of -j has places (four a job).
for jobs in 1 4; do
  setup "killed-j$jobs"
  killed_after 5 -j=$jobs
  finished "-j=$jobs" 0 $((jobs == 1 ? 2 : 4 * jobs + 1))
done

# A save file that is not the one the journal names: the journal is passed
# over and its entries are played again.
setup other-save-file
killed_after 5
echo "Z" >> torneo.dat
finished "other save file" 5 $ENTRIES

# A log cut short behind the journal's third entry: the journal is followed
# up to it, the entries after it are played again.
setup short-log
killed_after 5
truncate -s "$(sed -n 4p torneo.jnl | cut -d' ' -f2)" torneo.log
finished "short log" 2 $ENTRIES
expect_eq "$(sed -n 4p journal.kept | cut -d' ' -f1)" $((ENTRIES - SAVED_LEFT + 3)) "short log: third line's count"

# A line torn by a power cut ends the journal.
setup torn-line
killed_after 5
head -c -3 journal.kept > torneo.jnl
finished "torn line" 1 $ENTRIES

# A save request writes the whole save file and no journal is left.
setup save-request
ENGINE_DELAY_MS=20 ENGINE_ARGV_LOG="$CASE_DIR/argv" qzl_bg -q
wait_lines torneo.jnl 3 60
"$QZL" save torneo >/dev/null
bg_wait 60
expect_eq "$RC" 0 "save request: status"
expect_absent torneo.jnl "save request: journal"
finished "save request" 0 0

finish
