#!/bin/bash
# The outside counting program: its command line, directory and moments,
# seen by a counting script that records every run.
. "$(dirname "$0")/lib.sh"

HEADER_BYTES=$(printf 'Torneo gestito da QUARZEL v1.5 di Orzalmi\nNumero incontri=' | wc -c)

# counting_script FILE RESULTS [STATUS]: a counting program that appends
# "directory|arguments|log size|results file's first line or -|open or
# closed" to count.rec (the last field tells whether the script's parent
# or grandparent, the shell or the tournament, holds the log open), writes
# one line to each output stream and ends with STATUS.
counting_script() {
  cat > "$1" <<SCRIPT
#!/bin/sh
size=\$(wc -c < torneo.log 2>/dev/null || echo none)
results=\$(head -n 1 '$2' 2>/dev/null || echo -)
log=\$(pwd -P)/torneo.log
state=closed
p=\$PPID
for level in 1 2; do
  for fd in /proc/\$p/fd/*; do [ "\$(readlink "\$fd")" = "\$log" ] && state=open; done
  p=\$(cut -d' ' -f4 /proc/\$p/stat)
done
echo "\$(pwd -P)|\$*|\$size|\${results:--}|\$state" >> '$CASE_DIR/count.rec'
echo COUNTER-STDOUT
echo COUNTER-STDERR >&2
exit ${3:-0}
SCRIPT
  chmod +x "$1"
}

# log_size TOTAL RUNS: the log's size after the header with TOTAL and the
# first RUNS captured reports.
log_size() {
  local size=$((HEADER_BYTES + ${#1})) i
  for i in $(seq 1 "$2"); do size=$((size + $(wc -c < "$REPORTS/$(printf %03d "$i")"))); done
  echo "$size"
}

# --- -c with a log: every refresh and the end -------------------------------------
in_case switch
here=$(pwd -P)
command_file torneo.rob 5 1 $(robots 5) -- M=2
counting_script count.sh torneo.sco 7
REPORTS="$SCRATCH/reports-switch"
capture_reports "$REPORTS"
run_qzl_split -q -f -t "-c=./count.sh torneo -a"
expect_eq "$RC" 0 "-c: status (the counting program's failure is ignored)"
expected=""
for runs in 2 4 6 8 10; do expected+="$here|torneo -a|$(log_size 10 $runs)|-|open"$'\n'; done
expected+="$here|torneo -a|$(log_size 10 10)|-|closed"$'\n'
expect_file_eq count.rec "$expected" "-c: runs of the counting program"
expect_eq "$(cat "$STDOUT_FILE" "$STDERR_FILE" | grep -c COUNTER-STDOUT)" 0 "-c: its output goes nowhere"
expect_eq "$(grep -c COUNTER-STDERR "$STDERR_FILE")" 6 "-c: its error output reaches the terminal"

# --- C= line of the command file, with D=: the results file it finds --------
in_case option-line
here=$(pwd -P)
command_file torneo.rob 5 1 $(robots 5) -- T M=5 "C=./count.sh torneo -a" D=res.sco
counting_script count.sh res.sco
REPORTS="$SCRATCH/reports-line"
capture_reports "$REPORTS"
run_qzl_split -q -f
expect_eq "$RC" 0 "C= line: status"
expected="$here|torneo -a|$(log_size 10 5)|-|open
$here|torneo -a|$(log_size 10 10)| Risultati dopo 5 incontri su 10 (50 %):|open
$here|torneo -a|$(log_size 10 10)| Risultati dopo 10 incontri su 10 (100 %):|closed
"
expect_file_eq count.rec "$expected" "C= line: runs of the counting program"
expect_eq "$(grep -c COUNTER-STDOUT "$STDOUT_FILE")" 0 "C= line: its output goes nowhere"
expect_eq "$(grep -c COUNTER-STDERR "$STDERR_FILE")" 3 "C= line: its error output"
expect_contains res.sco " Risultati finali:" "C= line: final results after the last run"

# -c wins over a C= line of the command file.
in_case switch-wins
command_file torneo.rob 5 1 $(robots 5) -- T "C=./other.sh"
printf '#!/bin/sh\necho run >> other.rec\n' > other.sh
chmod +x other.sh
counting_script count.sh torneo.sco
run_qzl_split -q -f -c=./count.sh
expect_eq "$RC" 0 "-c over C=: status"
expect_absent other.rec "-c over C=: the command file's program"
expect_eq "$(wc -l < count.rec)" 1 "-c over C=: runs of the switch's program"

# --- no log, no counting program -------------------------------------------------
in_case no-log
command_file torneo.rob 5 1 $(robots 5) -- "C=./count.sh torneo -a"
counting_script count.sh torneo.sco
run_qzl_saved_at 2 torneo -q -f -c=./count.sh
expect_eq "$RC" 0 "no log: saved run status"
expect_absent count.rec "no log: runs of the counting program"
expect_eq "$(grep -c '^[TC]' torneo.dat)" 0 "no log: T and C= lines of the save file"
run_qzl -q -f
expect_eq "$RC" 0 "no log: resumed run status"
expect_absent count.rec "no log: runs after the resume"

# --- a command reloaded from a save file is saved as the user wrote it -------------
in_case reloaded
here=$(pwd -P)
command_file torneo.rob 5 1 $(robots 5)
counting_script count.sh torneo.sco
run_qzl_saved_at 3 torneo -q -f -t "-c=./count.sh torneo -a"
expect_eq "$RC" 0 "reloaded: first save"
expect_eq "$(grep '^C=' torneo.dat)" "C=./count.sh torneo -a" "reloaded: saved command"
run_qzl_saved_at 2 torneo -q -f
expect_eq "$RC" 0 "reloaded: second save"
expect_eq "$(grep '^C=' torneo.dat)" "C=./count.sh torneo -a" "reloaded: command saved again"
: > count.rec
run_qzl_split -q -f
expect_eq "$RC" 0 "reloaded: resumed to the end"
expect_eq "$(cut -d'|' -f1,2 count.rec)" "$here|torneo -a" "reloaded: command line of the final run"
expect_eq "$(grep -c COUNTER-STDOUT "$STDOUT_FILE")" 0 "reloaded: its output goes nowhere"

finish
