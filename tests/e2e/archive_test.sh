#!/bin/bash
# The results archive (-a, A=): one row per engine run, read back with
# Python's csv module; a new tournament credits the combinations the archive
# holds and plays only the others; a resumed one cuts it back to its save.
. "$(dirname "$0")/lib.sh"

CHECK="python3 $(dirname "$0")/archive_check.py"
if ! python3 -c 'import csv' 2>/dev/null; then
  echo "python3 is needed to read the archive" >&2
  exit 1
fi

NAMES6="r1.r r2.r r3.r r4.r r5.r r6.r"
NAMES7="$NAMES6 r7.r"

# from_archive WHAT ARCHIVE RESULTS NAMES...: the standings worked out from
# the archive's rows alone equal the results file.
from_archive() {
  local what=$1 archive=$2 results=$3
  shift 3
  local worked
  worked=$($CHECK standings "$archive" 3 1 "$@") || { fail "$what: archive unreadable"; return; }
  [ "$worked" = "$(cat "$results")" ] || { fail "$what: standings from the archive differ"; diff <(echo "$worked") "$results" >&2; }
}

# each_once WHAT ARCHIVE COUNT: the archive is whole and holds COUNT
# combinations, each as one complete set of runs.
each_once() {
  local sets
  sets=$($CHECK sets "$2") || { fail "$1: archive not whole"; return; }
  expect_eq "$(echo "$sets" | grep -c .)" "$3" "$1: combinations in the archive"
  [ -z "$(echo "$sets" | awk '$NF != 1')" ] || fail "$1: a combination more than once: $(echo "$sets" | awk '$NF != 1')"
}

runs() { [ -f "$ARGV_LOG" ] && wc -l < "$ARGV_LOG" || echo 0; }

# counted ARGS...: run_qzl_split -q ARGS, its engine runs counted by runs.
counted() {
  rm -f "$ARGV_LOG"
  ENGINE_ARGV_LOG="$ARGV_LOG" run_qzl_split -q "$@"
}

# --- one row per run; the standings from the rows equal the results file ---
for mode in "four:15:15" "face2face:15:15:-f" "x-mode:15:45:-x -m=3" "jobs:15:15:-j=8"; do
  IFS=: read -r what combos rows args <<< "$mode"
  in_case "$what"
  command_file torneo.rob 6 2 $(robots 6) -- T
  # shellcheck disable=SC2086
  with_fixed_time 1000 quiet_tournament "$what" -a=arch.csv $args
  expect_eq "$(($(wc -l < arch.csv) - 1))" "$rows" "$what: one row per engine run"
  expect_eq "$(head -1 arch.csv)" "$(printf '%s\r' "time,mode,matches_per_run,matches_per_combination,entry,run,robot_1,source_1,wins_1,ties_1,robot_2,source_2,wins_2,ties_2,robot_3,source_3,wins_3,ties_3,robot_4,source_4,wins_4,ties_4,log_offset,log_length")" "$what: header row"
  from_archive "$what" arch.csv torneo.sco $NAMES6
  each_once "$what" arch.csv "$combos"
  $CHECK log arch.csv torneo.log || fail "$what: log places"
  expect_contains "$(sed -n 2p arch.csv)" "1970-01-01T00:16:40Z," "$what: time in UTC"
  expect_contains "$(sed -n 2p arch.csv)" ",\"r" "$what: names quoted"
  expect_contains arch.csv ",\"r1.r\",$(sha256sum robots/r1.r | cut -c1-64)," "$what: fingerprint of r1.r"
done
# The rows of -j=8 are those of one run at a time, byte for byte.
in_case jobs-one
command_file torneo.rob 6 2 $(robots 6) -- T
with_fixed_time 1000 quiet_tournament "jobs, -j=1" -a=arch.csv
cmp -s arch.csv ../jobs/arch.csv || fail "-j=8: archive differs from -j=1"
# Face2Face rows leave groups 3 and 4 empty.
expect_contains "$(sed -n 2p ../face2face/arch.csv)" ",,,,,,,,," "face2face: empty groups"
# A preprocessed robot is fingerprinted as the engine compiles it.
in_case pr
robots 3 >/dev/null
make_robot robots/p.pr "#define SPEED 50
main() { while (1) { drive(0, SPEED); } }"
command_file torneo.rob 4 1 robots/r1.r robots/r2.r robots/r3.r robots/p.pr
ppc_probe=$(mktemp -d) && cp robots/p.pr "$ppc_probe/" && ppc "$ppc_probe/p.pr" && expected=$(sha256sum "$ppc_probe/p.r" | cut -c1-64)
rm -rf "$ppc_probe"
quiet_tournament "pr" -a=arch.csv
expect_contains "$(sed -n 2p arch.csv)" "\"p.r\",$expected," "pr: fingerprint of the preprocessed source"

# --- a seventh robot: only its 20 combinations are played -------------------
in_case seven-whole
command_file torneo.rob 7 2 $(robots 7)
quiet_tournament "seven whole"
in_case seven
command_file torneo.rob 6 2 $(robots 6) -- A=arch.csv
quiet_tournament "six"
robots 7 >/dev/null
command_file torneo.rob 7 2 $(robots 7) -- A=arch.csv
counted
expect_eq "$RC" 0 "seven: status"
expect_file_eq "$STDOUT_FILE" $'Dall\'archivio arch.csv: 15 combinazioni gia\' giocate, 20 da giocare\n' "seven: what was credited"
expect_eq "$(runs)" 20 "seven: engine runs"
expect_eq "$(grep -c 'r7\.r' "$ARGV_LOG")" 20 "seven: every run holds r7.r"
cmp -s torneo.sco ../seven-whole/torneo.sco || { fail "seven: results differ from a whole tournament"; diff ../seven-whole/torneo.sco torneo.sco >&2; }
from_archive "seven" arch.csv torneo.sco $NAMES7
each_once "seven" arch.csv 35

# --- a repeated start plays nothing and writes the same results -------------
cp torneo.sco finished.sco
cp arch.csv finished.csv
counted
expect_eq "$RC" 0 "repeated: status"
expect_file_eq "$STDOUT_FILE" $'Dall\'archivio arch.csv: 35 combinazioni gia\' giocate, 0 da giocare\n' "repeated: what was credited"
expect_eq "$(runs)" 0 "repeated: engine runs"
cmp -s torneo.sco finished.sco || fail "repeated: results file changed"
cmp -s arch.csv finished.csv || fail "repeated: archive changed"

# --- a changed robot: every combination holding it, and only those ---------
make_robot robots/r3.r "main() { int x; x = 3 * 7; while (x) { x = x - 2; } } /* changed */"
counted
expect_eq "$RC" 0 "changed: status"
expect_eq "$(runs)" 20 "changed: engine runs"
expect_eq "$(grep -c 'r3\.r' "$ARGV_LOG")" 20 "changed: every run holds r3.r"
mkdir ../changed-whole && cp -r robots torneo.rob ../changed-whole/ && sed -i '/^A=/d' ../changed-whole/torneo.rob
(cd ../changed-whole && quiet_tournament "changed whole")
cmp -s torneo.sco ../changed-whole/torneo.sco || { fail "changed: results differ from a whole tournament"; diff ../changed-whole/torneo.sco torneo.sco >&2; }
expect_eq "$(($(wc -l < arch.csv) - 1))" 55 "changed: the old rows stay"

# --- a torn last row is never counted ---------------------------------------
in_case torn
command_file torneo.rob 6 2 $(robots 6)
quiet_tournament "torn" -a=arch.csv
cp torneo.sco whole.sco
cp arch.csv whole.csv
last=$(tail -1 whole.csv | wc -c)
size=$(wc -c < whole.csv)
# Cut inside the row's first quoted name, inside a number, before its LF.
for cut in $((last - 24)) 12 1; do
  head -c $((size - cut)) whole.csv > arch.csv
  counted -a=arch.csv
  expect_eq "$RC" 0 "torn $cut: status"
  expect_eq "$(runs)" 1 "torn $cut: the torn row's combination played again"
  expect_contains "$(cat "$STDERR_FILE")" "qzl: arch.csv: tolti $((last - cut)) byte di una riga incompleta" "torn $cut: said on standard error"
  cmp -s torneo.sco whole.sco || fail "torn $cut: results differ"
  each_once "torn $cut" arch.csv 15
done

# --- X mode: a partly archived combination is played whole ------------------
in_case partial
command_file torneo.rob 6 3 $(robots 6) -- X
quiet_tournament "partial" -a=arch.csv
cp torneo.sco whole.sco
head -n -1 arch.csv > cut.csv && mv cut.csv arch.csv
counted -a=arch.csv
expect_eq "$RC" 0 "partial: status"
expect_file_eq "$STDOUT_FILE" $'Dall\'archivio arch.csv: 14 combinazioni gia\' giocate, 1 da giocare\n' "partial: what was credited"
expect_eq "$(runs)" 3 "partial: its three runs"
cmp -s torneo.sco whole.sco || fail "partial: results differ"
each_once "partial" arch.csv 15
# Other matches per combination, or no X mode: nothing fits.
counted -a=arch.csv -m=2
expect_file_eq "$STDOUT_FILE" $'Dall\'archivio arch.csv: 0 combinazioni gia\' giocate, 15 da giocare\n' "other matches: nothing credited"
expect_eq "$(runs)" 30 "other matches: every combination played"
rm -f torneo.rob && command_file torneo.rob 6 3 $(robots 6)
counted -a=arch.csv
expect_file_eq "$STDOUT_FILE" $'Dall\'archivio arch.csv: 0 combinazioni gia\' giocate, 15 da giocare\n' "no X mode: nothing credited"

# --- a file that is not an archive is left alone ----------------------------
in_case foreign
command_file torneo.rob 4 1 $(robots 4)
printf 'name,score\r\nalfa,3\r\n' > arch.csv
run_qzl_split -q -a=arch.csv
expect_eq "$RC" 255 "foreign: status"
expect_file_eq "$STDOUT_FILE" $'\nIl file arch.csv non e\' un archivio dei risultati\n' "foreign: message"
expect_file_eq arch.csv $'name,score\r\nalfa,3\r\n' "foreign: file untouched"

# --- save and resume: the archive follows the save file ----------------------
in_case resume
command_file torneo.rob 6 2 $(robots 6)
quiet_tournament "resume reference" -a=arch.csv
mv torneo.sco whole.sco && rm arch.csv
run_qzl_saved_at 5 torneo -q -a=arch.csv
expect_eq "$RC" 0 "resume: saved"
expect_contains torneo.dat $'\nR=arch.csv\n' "resume: archive named in the save file"
grep -qx "A=$(wc -c < arch.csv)" torneo.dat || fail "resume: archive length in the save file"
cp torneo.dat saved.dat && cp arch.csv saved.csv
# A row written after the save, as by a run killed before its checkpoint.
python3 "$E2E_DIR/archive_check.py" next-row arch.csv torneo.dat > next.csv && cat next.csv >> arch.csv
counted -a=other.csv
expect_eq "$RC" 0 "resume: status"
expect_contains "$(cat "$STDERR_FILE")" "qzl: arch.csv: tolti $(wc -c < next.csv) byte scritti dopo il salvataggio (quelle righe si rigiocano)" "resume: cut back"
expect_absent other.csv "resume: -a of a resume ignored"
cmp -s torneo.sco whole.sco || fail "resume: results differ"
each_once "resume" arch.csv 15
from_archive "resume" arch.csv torneo.sco $NAMES6
# An archive shorter than its save file says stops the resume.
cp saved.dat torneo.dat && head -n -1 saved.csv > arch.csv
run_qzl_split -q
expect_eq "$RC" 255 "shorter: status"
expect_file_eq "$STDOUT_FILE" $'\nIl file arch.csv e\' piu\' corto del salvataggio\n' "shorter: message"
expect_exists torneo.dat "shorter: save file kept"
# An archive gone: the tournament goes on with a new one, saying what it lacks.
rm arch.csv
cp saved.dat torneo.dat
run_qzl_split -q
expect_eq "$RC" 0 "missing: status"
expect_contains "$STDERR_FILE" "qzl: arch.csv: archivio non trovato: ne comincia uno nuovo, senza le righe delle 5 combinazioni gia' giocate" "missing: what is lost"
cmp -s torneo.sco whole.sco || fail "missing: results differ"
each_once "missing" arch.csv 10

# --- on the screen: the line among the first messages, and the progress -----
in_case screen
command_file torneo.rob 6 1 $(robots 6) -- A=arch.csv
quiet_tournament "screen, six"
command_file torneo.rob 7 1 $(robots 7) -- A=arch.csv
gated_engine
tmux_start_in "$PWD" "$QZL"
tmux_wait_for "Premi un tasto" && tmux_keys x
gate_wait_run 1
tmux_wait_for "Dall'archivio arch.csv: 15 combinazioni gia' giocate, 20 da giocare"
tmux_wait_for "In corso: Match 16 su 35"
tmux_keys q
gate_release all
tmux_wait_exit
expect_eq "$RC" 0 "screen: status"
expect_eq "$(played_total torneo.sco)" $((15 * 4 + 4)) "screen: credited and played matches in the results"

finish
