# Quiet mode: no output at all, the same results as on a terminal, and the
# remote commands that drive a tournament with no keyboard. The engine
# waits for the test before each run, so a command always arrives while a
# known run is in progress.
. "$(dirname "$0")/lib.sh"

PLAIN_PATH=$PATH

# quiet_case NAME [OPTION-LINE...]: a case of 6 robots, 3 matches (15
# entries) started in quiet mode in the background, engine run 1 waiting.
quiet_case() {
  local name=$1
  shift
  in_case "$name"
  # shellcheck disable=SC2046
  command_file torneo.rob 6 3 $(robots 6) -- "$@"
  PATH=$PLAIN_PATH
  gated_engine
  qzl_bg -q
  gate_wait_run 1
}

# expect_silent WHAT: the quiet tournament wrote nothing to either stream.
expect_silent() {
  [ -s "$STDOUT_FILE" ] && { fail "$1: standard output not empty"; head -c 300 "$STDOUT_FILE" >&2; }
  [ -s "$STDERR_FILE" ] && { fail "$1: error output not empty"; head -c 300 "$STDERR_FILE" >&2; }
}

# send WORD [NAME]: a second qzl sends the remote command.
send() {
  local out
  out=$("$QZL" "$@" </dev/null 2>&1)
  local rc=$?
  expect_eq "$rc" 0 "qzl $*: status"
  expect_contains "$out" "Inviato comando " "qzl $*"
}

# --- a whole tournament ------------------------------------------------------
in_case whole
# shellcheck disable=SC2046
command_file torneo.rob 6 3 $(robots 6)
run_qzl_split -q
expect_eq "$RC" 0 "quiet tournament: status"
expect_silent "quiet tournament"
expect_absent torneo "quiet tournament: tournament directory"
expect_eq "$(played_total torneo.sco)" 180 "quiet tournament: matches"
mv torneo.sco quiet.sco

tmux_start_in "$PWD" "$QZL"
tmux_wait_for "Premi un tasto" && tmux_keys x
tmux_wait_for " I risultati sono stati salvati nel file torneo.sco"
tmux_wait_exit
expect_eq "$RC" 0 "terminal tournament: status"
cmp -s quiet.sco torneo.sco || { fail "quiet and terminal results differ"; diff quiet.sco torneo.sco >&2; }
tmux_end

# --- remote save and quit ----------------------------------------------------
quiet_case save
send save torneo
gate_release 1
bg_wait
expect_eq "$RC" 0 "remote save: status"
expect_eq "$(gate_runs)" 1 "remote save: engine runs"
expect_silent "remote save"
expect_exists torneo.dat "remote save: save file"
expect_eq "$(save_field torneo.dat 10)" 14 "remote save: entries left"
expect_absent torneo "remote save: tournament directory"
expect_eq "$(head -n 1 torneo.sco)" " Risultati dopo 1 incontri su 15 (6 %):" "remote save: results file"
expect_eq "$(played_total torneo.sco)" 12 "remote save: matches"

quiet_case quit
send quit torneo
gate_release 1
bg_wait
expect_eq "$RC" 0 "remote quit: status"
expect_eq "$(gate_runs)" 1 "remote quit: engine runs"
expect_silent "remote quit"
expect_absent torneo.dat "remote quit: save file"
expect_absent torneo "remote quit: tournament directory"
expect_eq "$(head -n 1 torneo.sco)" " Risultati dopo 1 incontri su 15 (6 %):" "remote quit: results file"
expect_eq "$(played_total torneo.sco)" 12 "remote quit: matches"

# --- remote refresh: the named results file is rewritten, play goes on -------
quiet_case agg D=ris.txt
send agg torneo
gate_release 1
gate_wait_run 2
expect_eq "$(sed -n 1p ris.txt)" " Risultati dopo 1 incontri su 15 (6 %):" "remote refresh: title"
expect_eq "$(sed -n 2p ris.txt)" "Pos -   Robot - partite - vinte - patte - perse -    punti -   eff.%" \
  "remote refresh: column line"
expect_eq "$(played_total ris.txt)" 12 "remote refresh: matches so far"
expect_absent torneo/cmnd "remote refresh: command file"
gate_release all
bg_wait
expect_eq "$RC" 0 "remote refresh: status"
expect_eq "$(gate_runs)" 15 "remote refresh: engine runs"
expect_silent "remote refresh"
expect_eq "$(sed -n 1p ris.txt)" " Risultati finali:" "remote refresh: final results"
expect_eq "$(played_total ris.txt)" 180 "remote refresh: all matches"
expect_absent torneo.sco "remote refresh: default results file"
expect_absent torneo.dat "remote refresh: save file"

# --- a command left in the start directory -----------------------------------
quiet_case parent
send quit
expect_file_eq cmnd $'quit\n' "start-directory command"
gate_release 1
bg_wait
expect_eq "$RC" 0 "start-directory quit: status"
expect_eq "$(gate_runs)" 1 "start-directory quit: engine runs"
expect_silent "start-directory quit"
expect_file_eq cmnd $'quit\n' "start-directory quit: command file kept"
expect_absent torneo.dat "start-directory quit: save file"
expect_absent torneo "start-directory quit: tournament directory"

# --- unreadable commands only refresh ----------------------------------------
quiet_case garbage D=ris.txt
head -c 1048576 /dev/zero | tr '\0' w > torneo/cmnd
gate_release 1
gate_wait_run 2
expect_absent torneo/cmnd "1 MB word: command file"
expect_eq "$(sed -n 1p ris.txt)" " Risultati dopo 1 incontri su 15 (6 %):" "1 MB word: refresh"
printf '\001\002\377\376\000\200\033[2J\r\n\000' > torneo/cmnd
gate_release 2
gate_wait_run 3
expect_absent torneo/cmnd "binary bytes: command file"
expect_eq "$(sed -n 1p ris.txt)" " Risultati dopo 2 incontri su 15 (13 %):" "binary bytes: refresh"
gate_release all
bg_wait
expect_eq "$RC" 0 "unreadable commands: status"
expect_eq "$(gate_runs)" 15 "unreadable commands: engine runs"
expect_silent "unreadable commands"
expect_eq "$(sed -n 1p ris.txt)" " Risultati finali:" "unreadable commands: final results"
expect_absent torneo.dat "unreadable commands: save file"
expect_absent torneo "unreadable commands: tournament directory"

finish
