#!/bin/bash
# A save that cannot be written, and save files that cannot be resumed.
. "$(dirname "$0")/lib.sh"

# --- the save file cannot be written -------------------------------------------
# failing_temporary STEP CMD...: CMD with the save file's temporary failing
# at STEP (make or sync; tests/support/fail_temporary.c).
failing_temporary() {
  local step=$1
  shift
  FAIL_TEMPORARY=$step FAIL_TEMPORARY_OF=torneo.dat LD_PRELOAD="$STANDINS/libfail_temporary.so" \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}verify_asan_link_order=0" "$@"
}

# The new file cannot be made. Without checkpoints, the save request finds it.
in_case new-not-made
command_file torneo.rob 5 2 $(robots 5)
failing_temporary make run_qzl_saved_at 2 torneo -q -k=0
expect_eq "$RC" 255 "save file not created: status"
expect_file_eq "$STDOUT_FILE" $'Errore nel salvataggio!\n' "save file not created: message"
expect_eq "$(cat "$STDERR_FILE")" "qzl: torneo.dat.XXXXXX: No space left on device" "save file not created: cause"
expect_absent torneo.dat "save file not created: save file"
expect_exists torneo/r1.r "save file not created: tournament directory with its links"

# The new file does not reach the disk: a save file that was already there
# stays as it was, and no temporary is left.
in_case not-synced
command_file torneo.rob 5 2 $(robots 5)
printf 'an earlier save\n' > earlier.dat
failing_temporary sync qzl_held_at 2 -q -k=0
cp earlier.dat torneo.dat
"$QZL" save torneo >/dev/null
gate_release all
bg_wait
expect_eq "$RC" 255 "sync fails: status"
expect_file_eq "$STDOUT_FILE" $'Errore nel salvataggio!\n' "sync fails: message"
case $(cat "$STDERR_FILE") in
  "qzl: torneo.dat."??????": No space left on device") ;;
  *) fail "sync fails: cause [$(cat "$STDERR_FILE")]" ;;
esac
cmp -s torneo.dat earlier.dat || fail "sync fails: the earlier save file changed"
expect_eq "$(ls torneo.dat.?????? 2>/dev/null)" "" "sync fails: no temporary left"
expect_exists torneo/r1.r "sync fails: tournament directory with its links"

# With checkpoints, the first one finds it, right after the first entry.
in_case checkpoint-fails
command_file torneo.rob 5 2 $(robots 5)
ENGINE_ARGV_LOG="$SCRATCH/argv" failing_temporary make run_qzl_split -q
expect_eq "$RC" 255 "checkpoint not written: status"
expect_file_eq "$STDOUT_FILE" $'Errore nel salvataggio!\n' "checkpoint not written: message"
expect_eq "$(head -n 1 "$STDERR_FILE")" "qzl: torneo.dat.XXXXXX: No space left on device" "checkpoint not written: cause"
expect_eq "$(wc -l < "$SCRATCH/argv")" 1 "checkpoint not written: after the first entry"
expect_absent torneo.dat "checkpoint not written: save file"

# --- save files that are refused ------------------------------------------------
# Five robots, two matches: the list and a valid rest, put together per case.
ROBOT_LIST="0
5
2
robots/r1.r
robots/r2.r
robots/r3.r
robots/r4.r
robots/r5.r
"
ZEROS=$(printf '0\n%.0s' $(seq 1 15))
ENTRIES="0
1
2
3
0
1
2
4"

# check_refused WHAT TEXT [MESSAGE]: a save file with TEXT is refused with
# MESSAGE (default the save file's) and stays as it was; CAUSE, when set,
# is what standard error says of it. A refused save file
# builds nothing; a robot that is missing is found while the directory is built.
check_refused() {
  local what=$1 message=${3:-$'\nErrore nel file .dat\n'}
  in_case refused
  robots 5 > /dev/null
  printf '%s' "$2" > torneo.dat
  cp torneo.dat expected.dat
  run_qzl_split -q
  expect_eq "$RC" 255 "$what: status"
  expect_file_eq "$STDOUT_FILE" "$message" "$what: message"
  [ -z "${CAUSE:-}" ] || expect_contains "$STDERR_FILE" "qzl: $CAUSE" "$what: cause"
  cmp -s torneo.dat expected.dat || fail "$what: save file changed"
  if [ $# -lt 3 ]; then
    expect_absent torneo "$what: tournament directory"
  else
    expect_exists torneo "$what: tournament directory"
  fi
}

CAUSE="torneo.dat:2: 0 non va bene come numero dei robot (da 1 a 25)" check_refused "robot count 0" "0
0
2
"
check_refused "robot count not a number" "0
five
2
robots/r1.r
"
check_refused "match count 0" "0
5
0
robots/r1.r
robots/r2.r
robots/r3.r
robots/r4.r
robots/r5.r
0
$ZEROS
0
"
check_refused "match count missing" "0
5
"
check_refused "robot list too short" "0
5
2
robots/r1.r
robots/r2.r
"
CAUSE="torneo.dat:1: \"four\" non e' il tipo del torneo" check_refused "type not a number" "four
5
2
"
check_refused "remaining count larger than every combination" "${ROBOT_LIST}6
$(printf '0\n1\n2\n3\n%.0s' 1 2 3 4 5 6)
$ZEROS
0
"
check_refused "remaining count negative" "${ROBOT_LIST}-1
$ZEROS
0
"
check_refused "remaining count not a number" "${ROBOT_LIST}two
$ENTRIES
$ZEROS
0
"
CAUSE="torneo.dat:13: 5 non va bene per un robot di un incontro (da 0 a 4)" \
  check_refused "robot index out of range" "${ROBOT_LIST}2
0
1
2
5
0
1
2
4
$ZEROS
0
"
check_refused "negative robot index" "${ROBOT_LIST}1
-1
1
2
3
$ZEROS
0
"
check_refused "entry repeating a robot" "${ROBOT_LIST}2
0
1
2
3
0
1
1
4
$ZEROS
0
"
check_refused "counter not a number" "${ROBOT_LIST}2
$ENTRIES
$(printf '0\n%.0s' $(seq 1 7))x
$(printf '0\n%.0s' $(seq 1 7))
0
"
check_refused "done count not a number" "${ROBOT_LIST}2
$ENTRIES
$ZEROS
many
"
check_refused "file ending before the remaining count" "$ROBOT_LIST"
check_refused "file ending inside the entries" "${ROBOT_LIST}2
0
1
2
3
0
"
check_refused "file ending inside the counters" "${ROBOT_LIST}2
$ENTRIES
$(printf '0\n%.0s' $(seq 1 14))"

# The robot files must still be where the saved paths point.
check_refused "robot missing" "0
5
2
robots/r1.r
robots/r2.r
robots/r3.r
robots/r4.r
robots/gone.r
0
$ZEROS
0
" $'\nErrore nella compilazione di un robot\n'

# The tournament directory is there already.
in_case directory-taken
robots 5 > /dev/null
printf '%s0\n%s\n0\n' "$ROBOT_LIST" "$ZEROS" > torneo.dat
cp torneo.dat expected.dat
mkdir torneo
run_qzl_split -q
expect_eq "$RC" 255 "directory taken: status"
expect_contains "$(cat "$STDOUT_FILE")" "E' in corso un'altro torneo nella directory torneo !" "directory taken: message"
cmp -s torneo.dat expected.dat || fail "directory taken: save file changed"

# --- a file that ends right before the done count is played ----------------------
in_case no-done-count
robots 5 > /dev/null
printf '%s2\n%s\n10\n5\n1\n%s' "$ROBOT_LIST" "$ENTRIES" "$(printf '0\n%.0s' $(seq 1 12))" > torneo.dat
echo >> torneo.dat
RUNS_FILE="$SCRATCH/captured/runs"
rm -f "$RUNS_FILE"
ENGINE_COUNTER="$RUNS_FILE" run_qzl -q
expect_eq "$RC" 0 "no done count: status"
expect_eq "$(cat "$RUNS_FILE" 2>/dev/null)" 2 "no done count: engine runs"
expect_absent torneo.dat "no done count: save file after the resume"
expect_absent torneo "no done count: tournament directory"
expect_contains torneo.sco " Risultati finali:" "no done count: final standings"
# the saved 10 matches of r1 and the 2 entries of 4 robots by 2 matches
expect_eq "$(played_total torneo.sco)" 26 "no done count: matches in the standings"
expect_eq "$(awk '$2 == "r1.r" { print $3 }' torneo.sco)" 14 "no done count: matches of r1"

finish
