#!/bin/bash
# Before the first match every robot is compiled once by the engine alone
# (crobots -c NAME), all at once with -j: a robot the engine refuses stops
# the start with the compile message, the robot and the engine's own words
# on standard error, before anything is played and with nothing of the
# tournament left; a resume checks the robots again.
. "$(dirname "$0")/lib.sh"

COMPILE=$'\n\nErrore nella compilazione di un robot!\n'
ARGS=(-q -a=arch.csv -g=page.html)

# broken PATH: a robot whose braces do not pair up (the stand-in's syntax error).
broken() { printf 'main() {\n  while (1) { drive(0, 50); }\n' > "$1"; }

# start_case NAME N: N robots robots/r1.r..rN.r and a command file that
# keeps the log and writes the results to ris.sco.
start_case() {
  in_case "$1"
  command_file torneo.rob "$2" 2 $(robots "$2") -- T D=ris.sco
}

# refused WHAT WORDS ARGS...: qzl ARGS stops with the compile message and
# the one line WORDS on standard error, after no match run, and leaves the
# case directory as it found it.
refused() {
  local what=$1 words=$2 before
  shift 2
  before=$(tree_listing)
  rm -f "$SCRATCH/argv"
  ENGINE_ARGV_LOG="$SCRATCH/argv" run_qzl_split "$@"
  expect_eq "$RC" 255 "$what: status"
  expect_file_eq "$STDOUT_FILE" "$COMPILE" "$what: message"
  expect_file_eq "$STDERR_FILE" "qzl: $words
" "$what: the robot and the engine's words"
  expect_absent "$SCRATCH/argv" "$what: no match played"
  expect_tree "$before" "$what: nothing of the tournament left"
}

# plays WHAT ARGS...: qzl ARGS plays the whole tournament, silently, and
# leaves nothing of its own but its outputs.
plays() {
  local what=$1
  shift
  run_qzl_split "$@"
  expect_eq "$RC" 0 "$what: status"
  expect_eq "$(cat "$STDOUT_FILE" "$STDERR_FILE")" "" "$what: output"
  for left in torneo torneo.lck torneo.dat; do expect_absent "$left" "$what: $left"; done
  expect_exists ris.sco "$what: results"
}

# --- a robot that does not compile --------------------------------------------
# One at a time and with -j, the first refused robot in the list's order is
# named; the corrected robot then starts cleanly, with nothing to recover.
for j in 1 3; do
  start_case "syntax-j$j" 6
  broken robots/r4.r
  broken robots/r6.r
  refused "syntax error, -j=$j" "robots/r4.r: ** Error line 1 ** syntax error" "${ARGS[@]}" -j=$j
  robots 6 >/dev/null
  plays "corrected, -j=$j" "${ARGS[@]}" -j=$j
  expect_eq "$(played_total ris.sco)" $((15 * 4 * 2)) "corrected, -j=$j: every combination played"
done

# All at once, the runs end in any order: still the first in the list's
# order is named.
start_case all-at-once 6
broken robots/r2.r
broken robots/r5.r
mkdir "$SCRATCH/room6"
ENGINE_COMPILE_ROOM="$SCRATCH/room6" ENGINE_COMPILE_MEET=6 refused "two refused at once, -j=6" \
  "robots/r2.r: ** Error line 1 ** syntax error" "${ARGS[@]}" -j=6
expect_eq "$(grep -c '^start' "$SCRATCH/room6/log")" 6 "two refused at once, -j=6: every robot compiled"

# The stand-in's disqualified robot, in its words, Face2Face too.
start_case disqualified 4
ENGINE_DISQUALIFY=r2.r refused "disqualified" \
  "robots/r2.r: ** Error: instruction space exceeded! ** Robot disqualified!" "${ARGS[@]}" -f

# A .pr robot is compiled as the preprocessor made it.
start_case preprocessed 4
printf 'main() {\n  while (1) { drive(0, 50); }\n' > robots/p.pr
command_file torneo.rob 5 2 robots/r1.r robots/r2.r robots/p.pr robots/r3.r robots/r4.r -- T D=ris.sco
refused ".pr robot" "robots/p.pr (p.r dal preprocessore): ** Error line 1 ** syntax error" "${ARGS[@]}"
printf '#define SPEED 50\nmain() { while (1) { drive(0, SPEED); } }\n' > robots/p.pr
plays ".pr robot corrected" "${ARGS[@]}"

# What the engine says on its error output is its word too: a robot it
# cannot open (here a wrapper removes the link first).
start_case vanished 4
mkdir wrap
printf '#!/bin/sh\nfor a; do last=$a; done\n[ "$1" = -c ] && [ "$last" = r3.r ] && rm -f r3.r\nexec "%s/crobots" "$@"\n' \
  "$STANDINS" > wrap/crobots
chmod +x wrap/crobots
PATH="$PWD/wrap:$PATH" refused "robot the engine cannot open" \
  "robots/r3.r: crobots: robot 'r3.r' not found, skipping ..." "${ARGS[@]}"

# A listing that cannot be read is a report that cannot be loaded.
start_case spoiled 4
printf '#!/bin/sh\n"%s/crobots" "$@"\nrc=$?\n[ "$1" = -c ] && { rm -f L; ln -s nowhere L; }\nexit $rc\n' "$STANDINS" > wrap
mkdir bin && mv wrap bin/crobots && chmod +x bin/crobots
PATH="$PWD/bin:$PATH" run_qzl_split "${ARGS[@]}"
expect_eq "$RC" 255 "listing spoiled: status"
expect_file_eq "$STDOUT_FILE" "Errore nel caricamento di L
" "listing spoiled: message"
expect_file_eq "$STDERR_FILE" "qzl: torneo/L: Too many levels of symbolic links
" "listing spoiled: cause"
expect_absent torneo "listing spoiled: tournament directory"

# A compile run that fails is an engine run that fails: its command line.
start_case failing 4
ENGINE_COMPILE_MODE=exit run_qzl_split "${ARGS[@]}"
expect_eq "$RC" 255 "compile run exits 3: status"
expect_file_eq "$STDOUT_FILE" $'\nCMDLINE=crobots </dev/null >L 2>&1 -c r1.r \n\nProgramma interrotto\n' \
  "compile run exits 3: message"
expect_file_eq "$STDERR_FILE" "qzl: crobots uscito con stato 3
" "compile run exits 3: cause"
expect_tree "$(printf '%s\n' robots/ robots/r1.r robots/r2.r robots/r3.r robots/r4.r torneo.rob)" \
  "compile run exits 3: nothing of the tournament left"
# ... and one past the time limit is stopped there.
ENGINE_COMPILE_MODE=hang QZL=$QZL_SHORT_LIMITS run_qzl_split "${ARGS[@]}" -u=1
expect_eq "$RC" 255 "compile run past -u: status"
expect_contains "$STDERR_FILE" "qzl: esecuzione fermata dopo 1 s, il limite di un'esecuzione (-u o U=): crobots </dev/null >L 2>&1 -c r1.r" \
  "compile run past -u: cause"
expect_absent torneo "compile run past -u: tournament directory"

# --- a resume checks the robots again -------------------------------------------
# A robot changed since the save stops the resume; the save file stays as
# it was, and the corrected robot lets the tournament go on.
start_case resume 5
run_qzl_saved_at 3 torneo "${ARGS[@]}"
expect_eq "$RC" 0 "save: status"
cp torneo.dat saved.dat
broken robots/r2.r
refused "resumed with a broken robot" "robots/r2.r: ** Error line 1 ** syntax error" "${ARGS[@]}"
cmp -s torneo.dat saved.dat || fail "resumed with a broken robot: the save file changed"
robots 5 >/dev/null
plays "resumed, corrected" "${ARGS[@]}"
expect_eq "$(played_total ris.sco)" $((5 * 4 * 2)) "resumed, corrected: every combination played"

# --- -j compiles at once ------------------------------------------------------------
# The stand-in notes each compile run's start and end in the room's log, in
# the order they happen; with ENGINE_COMPILE_MEET=N a run waits until N
# have started, which N runs started one after another never do.
# most_at_once LOG: the largest number of runs between their start and end.
most_at_once() { awk '$1 == "start" { n++; if (n > m) m = n } $1 == "end" { n-- } END { print m + 0 }' "$1"; }
for c in "1||" "4|4|" "3|3|" "8|8|-f"; do
  IFS='|' read -r j meet switches <<<"$c"
  start_case "room-j$j" 8
  mkdir room
  # shellcheck disable=SC2086
  ENGINE_COMPILE_ROOM="$PWD/room" ENGINE_COMPILE_MEET=$meet plays "-j=$j $switches" "${ARGS[@]}" -j=$j $switches
  expect_eq "$(most_at_once room/log)" "$j" "-j=$j: compile runs at once"
  expect_eq "$(awk '$1 == "start" { print $2 }' room/log | LC_ALL=C sort | paste -sd' ')" \
    "r1.r r2.r r3.r r4.r r5.r r6.r r7.r r8.r" "-j=$j: each robot compiled once"
done

# --- a robot the user may not read -----------------------------------------------
# Refused before the directory is made, as a robot that is not there.
second_user_or_finish
in_case unreadable
chmod 755 "$CASE_DIR"
command_file torneo.rob 4 2 $(robots 4)
chmod 000 robots/r3.r
chown -R nobody "$CASE_DIR"
STDOUT_FILE="$SCRATCH/captured/stdout"
as_nobody "$QZL" -q </dev/null >"$STDOUT_FILE" 2>"$SCRATCH/captured/stderr"
expect_eq "$?" 255 "unreadable robot: status"
expect_file_eq "$STDOUT_FILE" $'\nErrore nella compilazione di un robot\n' "unreadable robot: message"
expect_file_eq "$SCRATCH/captured/stderr" "qzl: robots/r3.r: Permission denied
" "unreadable robot: cause"
expect_absent torneo.sco "unreadable robot: nothing played"

finish
