#!/bin/bash
# The end of a tournament, attacked: a kill at each step of its closing
# leaves either the finished tournament or its last checkpoint, so that the
# next start plays nothing and writes the same standings; a command sent as
# the directory is being emptied does not keep the directory.
. "$(dirname "$0")/lib.sh"
. "$E2E_DIR/fault_lib.sh"
need_strace

ARGS=(-q -t)
NAMES="r1.r r2.r r3.r r4.r r5.r r6.r"
in_case reference
command_file torneo.rob 6 2 $(robots 6)
quiet_tournament reference "${ARGS[@]}"
REFERENCE=$(cat torneo.sco)
in_case count-unlink
command_file torneo.rob 6 2 $(robots 6)
UNLINKS=$(count_calls unlink "${ARGS[@]}")
# What lies in the tournament directory is removed through its descriptor.
in_case count-unlinkat
command_file torneo.rob 6 2 $(robots 6)
INSIDE=$(count_calls unlinkat "${ARGS[@]}")
in_case count-rename
command_file torneo.rob 6 2 $(robots 6)
RENAMES=$(count_calls rename "${ARGS[@]}")

# A kill at call N of SYSCALL, then a plain start: nothing is played again,
# the standings are those of the tournament, nothing is left behind.
killed_at_end() {
  local call=$1 n=$2 what="kill at $1 $2"
  in_case "$call-$n"
  command_file torneo.rob 6 2 $(robots 6)
  qzl_killed_at "$call" "$n" "${ARGS[@]}"
  quiet_tournament "$what: restart" "${ARGS[@]}"
  expect_eq "$(lines_of "$ARGV_LOG")" 0 "$what: engine runs played again"
  expect_eq "$(cat torneo.sco 2>/dev/null)" "$REFERENCE" "$what: standings"
  expect_absent torneo.dat "$what: save file"
  expect_absent torneo.lck "$what: lock file"
  # shellcheck disable=SC2086
  expect_eq "$(standings_from_log torneo.log 3 1 $NAMES)" "$REFERENCE" "$what: every report in the log once"
}

# The end's removals: the report and six robots inside the directory, the
# directory, its lock, the journal, the save file; its last rename: the
# results file, after the last checkpoint.
for ((n = INSIDE - 6; n <= INSIDE; n++)); do killed_at_end unlinkat "$n"; done
for ((n = UNLINKS - 2; n <= UNLINKS; n++)); do killed_at_end unlink "$n"; done
killed_at_end rmdir 1
killed_at_end rename "$RENAMES"

# A save sent while the emptied directory is about to go: the late command
# file is the tournament's, removed with it. The last robot's removal is
# held for a while; the command is sent once the final standings are written
# and the robot before it is gone.
in_case late-command
command_file torneo.rob 6 2 $(robots 6)
strace -qq -o /dev/null -e trace=unlinkat -e inject="unlinkat:delay_enter=3000000:when=$INSIDE" \
  "$QZL" "${ARGS[@]}" </dev/null >"$SCRATCH/captured/stdout" 2>"$SCRATCH/captured/stderr" &
BG_PID=$!
deadline=$((SECONDS + 60))
while [ ! -e torneo.sco ] || [ -e torneo/r5.r ]; do
  kill -0 "$BG_PID" 2>/dev/null && [ $SECONDS -lt $deadline ] || { fail "late command: the end never came"; break; }
  sleep 0.02
done
"$QZL" save torneo >/dev/null 2>&1 || fail "late command: not sent"
bg_wait 60
expect_eq "$RC" 0 "late command: status"
expect_absent torneo "late command: directory"
expect_absent torneo.lck "late command: lock file"
expect_absent torneo.dat "late command: save file"
expect_eq "$(cat torneo.sco)" "$REFERENCE" "late command: standings"

finish
