#!/bin/bash
# Saving a tournament part-way and resuming it: the resumed tournament ends
# with the same standings as one played without a stop.
. "$(dirname "$0")/lib.sh"

# play ARGS...: a whole tournament with no terminal and a fixed time;
# status in $RC, engine runs in $RUNS_FILE.
play() {
  RUNS_FILE="$SCRATCH/captured/runs"
  mkdir -p "$SCRATCH/captured"
  rm -f "$RUNS_FILE"
  ENGINE_COUNTER="$RUNS_FILE" with_fixed_time 1000 "$QZL" "$@" </dev/null >/dev/null 2>&1
  RC=$?
}

runs() { cat "$RUNS_FILE" 2>/dev/null || echo 0; }

# round_trip WHAT SAVE-AT "ARGS" "RESUME-ARGS" [REFERENCE-ARGS]: plays the
# tournament without a stop (ref.sco), then saved during engine run SAVE-AT
# (the save file is kept as saved.dat) and resumed to the end.
round_trip() {
  local what=$1 at=$2 args=$3 resume_args=$4 ref_args=${5:-$3}
  # shellcheck disable=SC2086
  play $ref_args
  expect_eq "$RC" 0 "$what: reference run"
  mv torneo.sco ref.sco
  # shellcheck disable=SC2086
  run_qzl_saved_at "$at" torneo $args
  expect_eq "$RC" 0 "$what: saved run status"
  expect_exists torneo.dat "$what: save file"
  expect_absent torneo "$what: tournament directory after the save"
  expect_exists torneo.sco "$what: standings so far"
  cp torneo.dat saved.dat 2>/dev/null
  # shellcheck disable=SC2086
  play $resume_args
  expect_eq "$RC" 0 "$what: resumed run status"
  expect_absent torneo.dat "$what: save file after the resume"
  expect_absent torneo "$what: tournament directory after the resume"
  cmp -s torneo.sco ref.sco || { fail "$what: results differ from the run without a stop"; diff ref.sco torneo.sco >&2; }
}

# --- four-robot tournament: 6 robots, 15 entries, saved after entry 5 ------
in_case four
command_file torneo.rob 6 3 $(robots 6)
round_trip "four-robot" 5 "-q" "-q"
# lines: type, count, matches, 6 paths, remaining (10), 40 entry lines,
# 18 counters, done count
expect_eq "$(save_field saved.dat 1)" 0 "four-robot: type"
expect_eq "$(save_field saved.dat 10)" 10 "four-robot: remaining entries"
expect_eq "$(save_field saved.dat 69)" 5 "four-robot: done count"
expect_eq "$(wc -l < saved.dat)" 69 "four-robot: save file length"
expect_eq "$(runs)" 10 "four-robot: engine runs of the resume"

# A four-robot save resumed with -f.
cp saved.dat torneo.dat
run_qzl_split -q -f
expect_eq "$RC" 255 "four-robot save with -f: status"
expect_file_eq "$STDOUT_FILE" $'Il torneo in corso e\' di tipo diverso!\n' "four-robot save with -f: message"
cmp -s torneo.dat saved.dat || fail "four-robot save with -f: save file changed"
expect_absent torneo "four-robot save with -f: tournament directory"
rm -f torneo.dat

# --- robots added to the command file after the save -------------------------
# The resumed tournament plays the saved robots; the error output names the
# ones it leaves out, and standard output stays as it was (empty, quiet).
for count in 7 8; do
  in_case "added-$count"
  command_file torneo.rob 6 3 $(robots 6)
  run_qzl_saved_at 5 torneo -q
  command_file torneo.rob "$count" 3 $(robots "$count")
  run_qzl_split -q
  expect_eq "$RC" 0 "$count robots listed on resume: status"
  expect_file_eq "$STDOUT_FILE" "" "$count robots listed on resume: output"
  if [ "$count" = 7 ]; then
    cause="robot non presente nel torneo salvato, ignorato: robots/r7.r"
  else
    cause="robot non presenti nel torneo salvato, ignorati: robots/r7.r robots/r8.r"
  fi
  expect_file_eq "$STDERR_FILE" "qzl: torneo.rob: $cause"$'\n' "$count robots listed on resume: the robots left out"
  expect_eq "$(grep -c ' r[0-9]\.r ' torneo.sco)" 6 "$count robots listed on resume: the saved robots played"
done

# --- Face2Face: 6 robots, 15 pairs, saved after entry 4 ---------------------
in_case f2f
command_file torneo.rob 6 3 $(robots 6)
round_trip "face2face" 4 "-q -f" "-q -f"
# lines: type, count, matches, 6 paths, remaining (11), 22 entry lines,
# 18 counters, done count
expect_eq "$(save_field saved.dat 1)" 1 "face2face: type"
expect_eq "$(save_field saved.dat 10)" 11 "face2face: remaining entries"
expect_eq "$(save_field saved.dat 51)" 4 "face2face: done count"
expect_eq "$(runs)" 11 "face2face: engine runs of the resume"

# A Face2Face save resumed without -f.
cp saved.dat torneo.dat
run_qzl_split -q
expect_eq "$RC" 255 "face2face save without -f: status"
expect_file_eq "$STDOUT_FILE" $'Il torneo in corso e\' di tipo diverso!\n' "face2face save without -f: message"
cmp -s torneo.dat saved.dat || fail "face2face save without -f: save file changed"
expect_absent torneo "face2face save without -f: tournament directory"

# --- X mode: 5 robots, 5 entries of 3 single-match runs -----------------------
# The save is asked for during run 4 (entry 2); runs 5 and 6 complete the
# entry, then the save holds 3 remaining entries.
for variant in switch line; do
  in_case "x-$variant"
  if [ "$variant" = switch ]; then
    command_file torneo.rob 5 3 $(robots 5)
    args="-q -x"
  else
    command_file torneo.rob 5 3 $(robots 5) -- X
    args="-q"
  fi
  round_trip "X mode ($variant)" 4 "$args" "-q"
  expect_eq "$(save_field saved.dat 3)" 3 "X mode ($variant): matches per combination"
  expect_eq "$(save_field saved.dat 9)" 3 "X mode ($variant): remaining entries"
  expect_eq "$(save_field saved.dat 37)" 2 "X mode ($variant): done count"
  expect_eq "$(sed -n '38,$p' saved.dat)" "X" "X mode ($variant): option lines"
  expect_eq "$(runs)" 9 "X mode ($variant): engine runs of the resume"
done

# X mode with one match per combination: no X line, the same results.
in_case x-one
command_file torneo.rob 5 1 $(robots 5)
round_trip "X mode, one match" 2 "-q -x" "-q"
expect_eq "$(save_field saved.dat 3)" 1 "X mode, one match: matches per combination"
expect_eq "$(wc -l < saved.dat)" 37 "X mode, one match: no X line"

# --- a save during the last entry --------------------------------------------
in_case last
command_file torneo.rob 5 2 $(robots 5)
round_trip "last entry" 5 "-q" "-q"
expect_eq "$(save_field saved.dat 9)" 0 "last entry: remaining entries"
# no entry lines: the 15 counters follow, then the done count
expect_eq "$(wc -l < saved.dat)" 25 "last entry: save file length"
expect_eq "$(save_field saved.dat 25)" 5 "last entry: done count"
expect_eq "$(runs)" 0 "last entry: engine runs of the resume"
expect_contains torneo.sco " Risultati finali:" "last entry: final standings"

# --- switches of the resuming command line -----------------------------------
# -m, -r, -x and -t are ignored, -w and -p apply.
in_case switches
command_file torneo.rob 6 3 $(robots 6)
make_robot robots/extra.r
round_trip "switches" 5 "-q" "-q -m=9 -r=robots/extra.r -x -t -w=2 -p=0" "-q -w=2 -p=0"
expect_eq "$(runs)" 10 "switches: engine runs of the resume"
expect_absent torneo.log "switches: log of -t"

# -c on the resuming command line replaces the saved counting command.
in_case counter
command_file torneo.rob 6 3 $(robots 6)
printf '#!/bin/sh\necho run >> a.rec\n' > a.sh
printf '#!/bin/sh\necho run >> b.rec\n' > b.sh
chmod +x a.sh b.sh
run_qzl_saved_at 5 torneo -q -t -c=./a.sh
expect_eq "$RC" 0 "-c on resume: saved run status"
expect_eq "$(grep '^C=' torneo.dat)" "C=./a.sh" "-c on resume: saved command"
before=$(wc -l < a.rec)
play -q -c=./b.sh
expect_eq "$RC" 0 "-c on resume: status"
expect_eq "$(wc -l < a.rec)" "$before" "-c on resume: saved command run again"
expect_eq "$(cat b.rec 2>/dev/null)" "run" "-c on resume: new command at the end"

# --- in a terminal -------------------------------------------------------------
in_case terminal
command_file torneo.rob 6 3 $(robots 6)
play -q
mv torneo.sco ref.sco
make_gate
tmux_start_in "$CASE_DIR" env PATH="$GATE/bin:$PATH" "$QZL"
tmux_wait_for "Premi un tasto"
tmux_keys x
gate_release 1
gate_wait_run 2
tmux_wait_for "In corso: Match 2 su 15"
tmux_keys S
gate_release all
tmux_wait_exit
expect_eq "$RC" 0 "terminal save: status"
expect_exists torneo.dat "terminal save: save file"
tmux_history | grep -qxF " Situazione salvata nel file  torneo.dat" || fail "terminal save: confirmation not on the terminal"
# Type, count, matches, 6 robots, remaining R, 4R entry lines, 18 counters, done count.
done_count=$(save_field torneo.dat $((10 + 4 * $(save_field torneo.dat 10) + 18 + 1)))
tmux_end

make_gate
tmux_start_in "$CASE_DIR" env PATH="$GATE/bin:$PATH" "$QZL"
tmux_wait_for "Premi un tasto"
tmux_keys x
tmux_wait_for "Ho trovato un salvataggio precedente !"
tmux_wait_for "Digitare N se si vuole iniziare un nuovo torneo (i vecchi dati saranno persi)"
tmux_keys y
tmux_wait_for "Continuo il torneo salvato in precedenza"
gate_wait_run 1
tmux_wait_row 23 " In corso: Match $((done_count + 1)) su 15"
gate_release all
tmux_wait_exit
expect_eq "$RC" 0 "terminal resume: status"
expect_absent torneo.dat "terminal resume: save file"
cmp -s torneo.sco ref.sco || fail "terminal resume: results differ from the run without a stop"
tmux_end

finish
