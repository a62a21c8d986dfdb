#!/bin/bash
# The match log: a two-line header, then every engine report byte for byte;
# continued by a resumed tournament; its set-up failures.
. "$(dirname "$0")/lib.sh"

HEADER='Torneo gestito da QUARZEL v1.5 di Orzalmi
Numero incontri='

# expect_log TOTAL REPORTS-DIR WHAT: torneo.log is the header with TOTAL,
# then the captured reports.
expect_log() {
  { printf '%s%s' "$HEADER" "$1"; captured_reports "$2"; } > "$SCRATCH/expected.log"
  cmp -s torneo.log "$SCRATCH/expected.log" || {
    fail "$3: log differs from header and reports"
    cmp torneo.log "$SCRATCH/expected.log" >&2
  }
}

# --- 10 Face2Face entries of 5 matches ------------------------------------------
in_case one-run-per-entry
command_file torneo.rob 5 5 $(robots 5)
capture_reports "$SCRATCH/reports-1"
run_qzl -q -f -t
expect_eq "$RC" 0 "log: status"
expect_eq "$(cat "$SCRATCH/reports-1/count")" 10 "log: engine runs"
expect_log 50 "$SCRATCH/reports-1" "log"
expect_eq "$(head -c 66 torneo.log)" "${HEADER}50"$'\nMatch' "log: first report right after the total"

# The same in X mode: 50 single-match runs, each report in the log.
in_case x-mode
command_file torneo.rob 5 5 $(robots 5)
capture_reports "$SCRATCH/reports-x"
run_qzl -q -f -t -x
expect_eq "$RC" 0 "X mode log: status"
expect_eq "$(cat "$SCRATCH/reports-x/count")" 50 "X mode log: engine runs"
expect_log 50 "$SCRATCH/reports-x" "X mode log"

# --- a resumed tournament continues its log -------------------------------------
in_case resumed
command_file torneo.rob 5 2 $(robots 5)
printf '#!/bin/sh\necho run >> count.rec\n' > count.sh
chmod +x count.sh
capture_reports "$SCRATCH/reports-r"
run_qzl_saved_at 4 torneo -q -f -t -c=./count.sh
expect_eq "$RC" 0 "resumed log: saved run status"
expect_contains torneo.dat $'\nT\n' "resumed log: T line"
cp torneo.dat saved.dat
cp torneo.log saved.log
cp count.rec saved.rec
run_qzl -q -f
expect_eq "$RC" 0 "resumed log: status"
expect_eq "$(cat "$SCRATCH/reports-r/count")" 10 "resumed log: engine runs"
expect_log 20 "$SCRATCH/reports-r" "resumed log"
expect_eq "$(grep -c 'Torneo gestito' torneo.log)" 1 "resumed log: header lines"

# Continued log missing, quiet mode.
cp saved.dat torneo.dat
rm torneo.log
run_qzl_split -q -f
expect_eq "$RC" 255 "missing log, quiet: status"
expect_file_eq "$STDOUT_FILE" $'File di log non trovato\n' "missing log, quiet: message"
cmp -s torneo.dat saved.dat || fail "missing log, quiet: save file changed"
expect_absent torneo.log "missing log, quiet: log"
rm -rf torneo

# The continued log cannot be opened for appending.
mkdir torneo.log
run_qzl_split -q -f
expect_eq "$RC" 255 "log not openable, resumed: status"
expect_file_eq "$STDOUT_FILE" $'\n\nNon riesco a creare il file di log.\n' "log not openable, resumed: message"
cmp -s torneo.dat saved.dat || fail "log not openable, resumed: save file changed"
rm -rf torneo torneo.log

# The first report cannot be appended: abort exit, past the log set-up.
ln -s /dev/full torneo.log
run_qzl_split -q -f
expect_eq "$RC" 255 "log write fails: status"
expect_file_eq "$STDOUT_FILE" $'Errore nella scrittura del log\n' "log write fails: message"
# Nothing was completed in this session: the save file stays as it was.
cmp -s torneo.dat saved.dat || fail "log write fails: save file kept as it was"
rm -rf torneo torneo.log

# Continued log missing, in a terminal: s goes on without log and counting
# program; a later save carries neither T nor C=.
cp saved.dat torneo.dat
cp saved.rec count.rec
make_gate
tmux_start_in "$CASE_DIR" env PATH="$GATE/bin:$PATH" "$QZL" -f
tmux_wait_for "Premi un tasto"
tmux_keys x
tmux_wait_for "Ho trovato un salvataggio precedente !"
tmux_keys x
tmux_wait_for "Il file torneo.log non e' stato trovato"
tmux_lines | grep -qx " Digitare S per continuare senza il log degli incontri" ||
  fail "missing log, terminal: prompt"
tmux_keys s
gate_wait_run 1
tmux_wait_row 23 " In corso: Match 5 su 10"
tmux_keys S
gate_release all
tmux_wait_exit
expect_eq "$RC" 0 "missing log, s: status"
expect_exists torneo.dat "missing log, s: new save file"
expect_eq "$(grep -c '^[TC]' torneo.dat)" 0 "missing log, s: T and C= lines"
expect_absent torneo.log "missing log, s: log"
cmp -s count.rec saved.rec || fail "missing log, s: the counting program ran"
tmux_end

# n ends the program and keeps the save file.
cp saved.dat torneo.dat
tmux_start_in "$CASE_DIR" "$QZL" -f
tmux_wait_for "Premi un tasto"
tmux_keys x
tmux_wait_for "Ho trovato un salvataggio precedente !"
tmux_keys x
tmux_wait_for "Il file torneo.log non e' stato trovato"
tmux_keys n
tmux_wait_exit
expect_eq "$RC" 255 "missing log, n: status"
cmp -s torneo.dat saved.dat || fail "missing log, n: save file changed"
tmux_end
rm -rf torneo

# --- a new log that cannot be created ---------------------------------------------
in_case not-creatable
command_file torneo.rob 5 2 $(robots 5)
mkdir torneo.log
run_qzl_split -q -t
expect_eq "$RC" 255 "log not creatable: status"
expect_file_eq "$STDOUT_FILE" $'\n\nNon riesco a creare il file di log.\n' "log not creatable: message"

finish
