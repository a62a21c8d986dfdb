#!/bin/bash
# Nothing played is lost: checkpoints, a directory left by a run that died,
# failures that keep what was played, and nothing touched outside the
# tournament's own places.
. "$(dirname "$0")/lib.sh"

# reference NAME ROBOTS MATCHES [OPTION-LINE...]: the results file of the
# uninterrupted tournament, as $REFERENCE.
reference() {
  local count=$1 matches=$2
  shift 2
  in_case "reference-$count-$matches"
  command_file torneo.rob "$count" "$matches" $(robots "$count") -- "$@"
  "$QZL" -q </dev/null >/dev/null 2>&1 || fail "reference tournament failed"
  REFERENCE=$(cat torneo.sco)
}

# --- a kill during an engine run: the restart finishes the tournament ----------
reference 6 2 T
in_case killed
command_file torneo.rob 6 2 $(robots 6) -- T
qzl_held_at 6 -q
kill -9 "$BG_PID"
wait "$BG_PID" 2>/dev/null
gate_release all
expect_exists torneo.dat "killed: checkpoint"
expect_exists torneo.lck "killed: directory left with its lock file"
# What a sender killed before its rename leaves of a command file.
echo save > torneo/cmnd.k3Pq9Z
run_qzl_split -q
expect_eq "$RC" 0 "killed: restart status"
expect_eq "$(cat torneo.sco)" "$REFERENCE" "killed: results as if never interrupted"
expect_contains "$STDERR_FILE" "qzl: torneo: directory lasciata da un'esecuzione interrotta, ripulita" \
  "killed: the left directory is cleaned"
expect_absent torneo "killed: directory removed at the end"
expect_absent torneo.dat "killed: checkpoint removed at the end"
expect_eq "$(grep -c '^Match      1:' torneo.log)" 15 "killed: every entry's report in the log once"

# --- a kill while a checkpoint is written: its temporary goes at the restart ----
in_case killed-saving
command_file torneo.rob 6 2 $(robots 6) -- T
STALL_RENAME_TO=torneo.dat STALL_RENAME_AT=2 STALL_RENAME_MARK="$SCRATCH/captured/stalled" \
  LD_PRELOAD="$STANDINS/libstall_rename.so" ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}verify_asan_link_order=0" \
  qzl_bg -q
wait_for_path "$SCRATCH/captured/stalled"
kill -9 "$BG_PID"
wait "$BG_PID" 2>/dev/null
[ -n "$(ls torneo.dat.?????? 2>/dev/null)" ] || fail "killed while saving: the temporary was written"
run_qzl_split -q
expect_eq "$RC" 0 "killed while saving: restart status"
expect_eq "$(cat torneo.sco)" "$REFERENCE" "killed while saving: results as if never interrupted"
expect_eq "$(ls torneo.dat.?????? 2>/dev/null)" "" "killed while saving: the temporary removed"

# --- a sender's leftover in a tournament that plays on: removed at the end ------
in_case leftover
command_file torneo.rob 5 1 $(robots 5)
qzl_held_at 1 -q
echo quit > torneo/cmnd.Zz81aB
gate_release all
bg_wait
expect_eq "$RC" 0 "sender's leftover: status"
expect_absent torneo "sender's leftover: directory removed at the end"

# --- the log fills its file system midway: the save file keeps what was played --
# As root, the log is a link to a file on a small file system of its own (a
# tmpfs in a mount namespace of this case only), which fills up while the
# tournament plays; the save file beside the link has room. With room again,
# the resume ends as if the tournament had never stopped, its log cut back to
# the save file's length and every entry's report in it once.
reference 8 3 T
reference_log=$(wc -c <torneo.log)
in_case log-fills
command_file torneo.rob 8 3 $(robots 8) -- T
if [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; then
  mkdir small
  ln -s small/torneo.log torneo.log
  # Half the whole log, in pages.
  unshare -m bash -c '
    mount -t tmpfs -o size=$(( ($1 / 2 / 4096 + 1) * 4096 )) tmpfs small || exit 1
    "$QZL" -q </dev/null >out1.txt 2>err1.txt; echo $? >rc1
    cp torneo.dat saved.dat 2>/dev/null
    wc -c <small/torneo.log >log1
    mount -o remount,size=16m small || exit 1
    "$QZL" -q </dev/null >out2.txt 2>err2.txt; echo $? >rc2
    cp small/torneo.log whole.log' _ "$reference_log" || fail "log fills: no small file system"
  expect_eq "$(cat rc1)" 255 "log fills: status"
  expect_file_eq out1.txt $'Errore nella scrittura del log\n' "log fills: message"
  expect_contains err1.txt "qzl: torneo.log: No space left on device" "log fills: cause"
  expect_contains err1.txt "qzl: gli incontri completati sono salvati nel file torneo.dat" "log fills: kept"
  saved_log=$(sed -n 's/^L=//p' saved.dat)
  [ -n "$saved_log" ] && [ "$saved_log" -le "$(cat log1)" ] && [ "$saved_log" -gt 0 ] ||
    fail "log fills: the save file counts $saved_log bytes of a log of $(cat log1)"
  expect_eq "$(cat rc2)" 0 "log fills: resumed status"
  expect_eq "$(cat torneo.sco)" "$REFERENCE" "log fills: results as if never interrupted"
  expect_eq "$(grep -c '^Match      3:' whole.log)" 70 "log fills: every entry's report in the log once"
  expect_eq "$(standings_from_log whole.log 3 1 r1.r r2.r r3.r r4.r r5.r r6.r r7.r r8.r)" "$REFERENCE" \
    "log fills: the log makes the results"
else
  echo "not root, or no mount namespaces: the log that fills its file system is skipped" >&2
fi

# --- a resumed tournament keeps its save file until a newer one replaces it ----
reference 6 1
in_case resumed
command_file torneo.rob 6 1 $(robots 6)
run_qzl_saved_at 3 torneo -q
cp torneo.dat saved.dat
qzl_held_at 1 -q
cmp -s torneo.dat saved.dat || fail "resumed: the save file is there while the first run plays"
kill -9 "$BG_PID"
wait "$BG_PID" 2>/dev/null
gate_release all
cmp -s torneo.dat saved.dat || fail "resumed: a kill before any entry keeps the save file"
run_qzl_split -q
expect_eq "$RC" 0 "resumed: restart status"
expect_eq "$(cat torneo.sco)" "$REFERENCE" "resumed: results"

# --- with -k=0 the save file is the save request's only ------------------------
in_case no-checkpoints
command_file torneo.rob 5 1 $(robots 5)
ENGINE_MODE=exit ENGINE_FAIL_AT=3 ENGINE_COUNTER="$CASE_DIR/count" run_qzl_split -q -k=0
expect_eq "$RC" 255 "-k=0: failing run"
expect_absent torneo.dat "-k=0: no checkpoint"
rm -rf torneo "$CASE_DIR/count"
command_file torneo.rob 5 1 $(robots 5) -- K=0
ENGINE_MODE=exit ENGINE_FAIL_AT=3 ENGINE_COUNTER="$CASE_DIR/count" run_qzl_split -q
expect_eq "$RC" 255 "K=0: failing run"
expect_absent torneo.dat "K=0: no checkpoint"

# A resumed tournament with -k=0 deletes its save file at the start, as a
# quit deletes the checkpoint of one that plays with them.
in_case no-checkpoints-resume
command_file torneo.rob 6 1 $(robots 6)
run_qzl_saved_at 3 torneo -q -k=0
expect_exists torneo.dat "-k=0: saved on request"
qzl_held_at 1 -q -k=0
expect_absent torneo.dat "-k=0: the resume deleted the save file"
gate_release all
bg_wait
in_case quit
command_file torneo.rob 6 1 $(robots 6)
qzl_held_at 4 -q
expect_exists torneo.dat "quit: a checkpoint while it plays"
"$QZL" quit torneo >/dev/null
gate_release all
bg_wait
expect_eq "$RC" 0 "quit: status"
expect_absent torneo.dat "quit: the checkpoint goes with the tournament"
expect_absent torneo "quit: directory removed"

# --- the log holds what the save file saw -------------------------------------
in_case log-cut
command_file torneo.rob 6 1 $(robots 6) -- T
run_qzl_saved_at 2 torneo -q
saved=$(sed -n 's/^L=//p' torneo.dat)
expect_eq "$saved" "$(stat -c %s torneo.log)" "log length: recorded at the save"
printf 'reports of runs the save never saw\n' >> torneo.log
run_qzl_split -q
expect_eq "$RC" 0 "log longer than saved: status"
expect_eq "$(grep -c 'never saw' torneo.log)" 0 "log longer than saved: cut back"
expect_contains "$STDERR_FILE" "qzl: torneo.log: tolti 35 byte scritti dopo il salvataggio" "log longer than saved: said"

in_case log-short
command_file torneo.rob 6 1 $(robots 6) -- T
run_qzl_saved_at 2 torneo -q
truncate -s 10 torneo.log
cp torneo.dat saved.dat
run_qzl_split -q
expect_eq "$RC" 255 "log shorter than saved: status"
expect_file_eq "$STDOUT_FILE" $'\nIl file di log torneo.log e\' piu\' corto del salvataggio\n' "log shorter than saved: message"
expect_contains "$STDERR_FILE" "qzl: torneo.log: 10 byte, il salvataggio ne conta" "log shorter than saved: cause"
cmp -s torneo.dat saved.dat || fail "log shorter than saved: save file kept"

# --- a directory left behind --------------------------------------------------
TAKEN=$'\n\nE\' in corso un\'altro torneo nella directory torneo !\n'
# Something that is not the tournament's: nothing is removed.
in_case stray
command_file torneo.rob 5 1 $(robots 5)
ENGINE_MODE=exit run_qzl_split -q
echo mine > torneo/notes.txt
before=$(tree_listing)
run_qzl_split -q
expect_eq "$RC" 255 "stray file: status"
expect_contains "$STDOUT_FILE" "$TAKEN" "stray file: message"
expect_file_eq "$STDERR_FILE" "qzl: torneo/notes.txt: non e' un file del torneo, la directory resta com'e'
" "stray file: cause"
expect_tree "$before" "stray file: nothing removed"

# A directory whose lock is held is a tournament being played.
in_case running
command_file torneo.rob 5 1 $(robots 5)
qzl_held_at 1 -q
before=$(tree_listing)
"$QZL" -q </dev/null >"$SCRATCH/out2" 2>"$SCRATCH/err2"
expect_eq "$?" 255 "running: second start status"
expect_contains "$SCRATCH/out2" "$TAKEN" "running: message"
expect_file_eq "$SCRATCH/err2" "qzl: torneo: il torneo e' in corso, un altro processo lo gioca (torneo.lck: lo tiene il processo $BG_PID)
" "running: cause, with the process that plays it"
expect_tree "$before" "running: nothing touched"
gate_release all
bg_wait
expect_eq "$RC" 0 "running: the first one ends"

# A directory without the lock file is not one this program left.
in_case no-lock
command_file torneo.rob 5 1 $(robots 5)
mkdir torneo
run_qzl_split -q
expect_eq "$RC" 255 "directory without a lock: status"
expect_contains "$STDOUT_FILE" "$TAKEN" "directory without a lock: message"
expect_file_eq "$STDERR_FILE" "qzl: torneo: la directory c'era gia' senza torneo.lck: non l'ha fatta qzl, resta com'e'
" "directory without a lock: the cause"

# --- failures keep what was played ---------------------------------------------
# A hung engine and two Ctrl-C: the entries before it are kept.
reference 5 1
in_case hung
command_file torneo.rob 5 1 $(robots 5)
ENGINE_MODE=hang ENGINE_FAIL_AT=3 ENGINE_COUNTER="$CASE_DIR/count" qzl_bg -q
wait_for_run "$CASE_DIR/count" 3
kill -INT "$BG_PID"
sleep 0.2
kill -INT "$BG_PID"
bg_wait
expect_eq "$RC" 255 "two signals: status"
expect_contains "$STDOUT_FILE" "torneo non salvato" "two signals: message as before"
expect_contains "$STDERR_FILE" "qzl: gli incontri completati sono salvati nel file torneo.dat" "two signals: said"
expect_eq "$(save_field torneo.dat 9)" 3 "two signals: the two entries before it kept"
run_qzl_split -q
expect_eq "$(cat torneo.sco)" "$REFERENCE" "two signals: the restart ends as if never stopped"

# A results file that cannot be written at the end: everything is kept.
in_case full-results
command_file torneo.rob 5 1 $(robots 5) -- D=/dev/full
run_qzl_split -q
expect_eq "$RC" 255 "D=/dev/full: status"
expect_file_eq "$STDOUT_FILE" $'\nRisultati non salvati!\n' "D=/dev/full: message"
expect_eq "$(save_field torneo.dat 9)" 0 "D=/dev/full: every entry kept"
command_file torneo.rob 5 1 $(robots 5)
sed -i '/^D=/d' torneo.dat
run_qzl_split -q
expect_eq "$RC" 0 "D=/dev/full: a restart writes the results"
expect_eq "$(cat torneo.sco)" "$REFERENCE" "D=/dev/full: the results"

# A results file that cannot be made (here its directory is a file, which
# stops root as well): found before any engine run.
in_case unwritable-results
command_file torneo.rob 5 1 $(robots 5) -- D=torneo.rob/ris.sco
ENGINE_ARGV_LOG="$CASE_DIR/argv" run_qzl_split -q
expect_eq "$RC" 255 "unwritable results: status"
expect_file_eq "$STDOUT_FILE" $'Errore nella scrittura dei risultati\n' "unwritable results: message"
expect_file_eq "$STDERR_FILE" "qzl: torneo.rob/ris.sco: Not a directory
" "unwritable results: cause"
expect_absent argv "unwritable results: no engine run"

# --- nothing outside the tournament's places ------------------------------------
# The directory renamed while a run plays: stopped, every source kept.
in_case renamed
command_file torneo.rob 5 1 $(robots 5) -- D=ris.sco M=1
qzl_held_at 3 -q
mv torneo torneo.old
gate_release all
bg_wait
expect_eq "$RC" 255 "renamed: status"
expect_file_eq "$STDOUT_FILE" $'\nLa directory torneo del torneo e\' stata spostata o sostituita\n' "renamed: message"
for r in 1 2 3 4 5; do expect_exists "robots/r$r.r" "renamed: robot r$r.r kept"; done
expect_exists torneo.dat "renamed: checkpoint in the start directory"
expect_absent torneo "renamed: nothing made under the old name"

# A save request that comes during the final count is cleaned up with the rest.
in_case late-save
printf '#!/bin/sh\n[ -d torneo ] && echo save > torneo/cmnd\nexit 0\n' > count.sh
chmod +x count.sh
command_file torneo.rob 4 1 $(robots 4) -- T "C=./count.sh"
run_qzl_split -q
expect_eq "$RC" 0 "save during the final count: status"
expect_absent torneo "save during the final count: directory removed"

# --- no engine outlives the program ---------------------------------------------
in_case orphans
command_file torneo.rob 8 1 $(robots 8)
mkdir noted
{ printf '#!/bin/sh\n'; pass_compile_runs "$STANDINS/crobots"
  printf 'echo $$ >> "%s/pids"\nexec "%s/crobots" "$@"\n' "$CASE_DIR" "$STANDINS"; } > noted/crobots
chmod +x noted/crobots
PATH="$CASE_DIR/noted:$PATH" ENGINE_MODE=hang qzl_bg -q -j=4
for _ in $(seq 100); do [ "$(cat pids 2>/dev/null | wc -l)" -ge 4 ] && break; sleep 0.05; done
expect_eq "$(wc -l < pids)" 4 "kill -9: four engine runs in flight"
kill -9 "$BG_PID"
wait "$BG_PID" 2>/dev/null
# A killed run may stay a zombie until it is reaped: only a running one counts.
alive() {
  local pid state
  for pid in $(cat pids); do
    state=$(awk '/^State:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
    [ -n "$state" ] && [ "$state" != Z ] && echo "$pid"
  done
}
for _ in $(seq 20); do [ -z "$(alive)" ] && break; sleep 0.05; done
expect_eq "$(alive)" "" "kill -9: no engine run left within a second"

finish
