# The tournament on the screen: the progress line, the standings shown on
# a key and every M= entries, and the keys that stop it (Q) or save it (S).
# The engine waits for the test before each run, so every screen is seen
# between two known runs.
. "$(dirname "$0")/lib.sh"

PLAIN_PATH=$PATH
COLUMNS_LINE='Pos -   Robot - partite - vinte - patte - perse -    punti -   eff.%'

# start_tournament ROBOTS MATCHES ENTRIES QZL-ARGS... [-- OPTION-LINE...]: a
# new case with ROBOTS robots, started on the terminal past the banner,
# with engine run 1 waiting.
start_tournament() {
  local robots=$1 matches=$2 entries=$3 args=()
  shift 3
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do args+=("$1"); shift; done
  # shellcheck disable=SC2046
  command_file torneo.rob "$robots" "$matches" $(robots "$robots") "$@"
  PATH=$PLAIN_PATH
  gated_engine
  tmux_start_in "$PWD" "$QZL" "${args[@]}"
  tmux_wait_for "Premi un tasto" && tmux_keys x
  gate_wait_run 1
  tmux_wait_for "In corso: Match 1 su $entries"
}

# check_closed WHAT RUNS PLAYED TITLE: the tournament ended with status 0
# after RUNS engine runs, its directory removed, the standings with PLAYED
# matches in all under TITLE (a stopped tournament's running title) in the
# results file and on the normal terminal.
check_closed() {
  tmux_wait_for " I risultati sono stati salvati nel file torneo.sco"
  tmux_wait_exit
  expect_eq "$RC" 0 "$1: status"
  expect_eq "$(gate_runs)" "$2" "$1: engine runs"
  expect_absent torneo "$1: tournament directory"
  expect_eq "$(head -n 1 torneo.sco 2>/dev/null)" "$4" "$1: results file"
  expect_eq "$(played_total torneo.sco)" "$3" "$1: matches in the results file"
  tmux_history | grep -qxF -- "$4" || fail "$1: standings under [$4] not on the terminal"
}

# --- progress, refresh on a key, periodic refresh, Q ---------------------------
in_case keys
start_tournament 8 2 70 -- M=3
expect_eq "$(tmux_row 23)" " In corso: Match 1 su 70" "progress line of entry 1 (row 23, column 1)"
case $(tmux_row 0) in " Risultati"*) fail "standings shown before any request" ;; esac

# Any key other than S and Q: the standings after the run, then entry 2.
tmux_keys y
gate_release 1
gate_wait_run 2
tmux_wait_for "In corso: Match 2 su 70"
expect_eq "$(tmux_row 0)" " Risultati dopo 1 incontri su 70 (1 %):" "standings title on row 0"
expect_eq "$(tmux_row 1)" "$COLUMNS_LINE" "column line on row 1"
played_rows=$(for r in 2 3 4 5; do tmux_row $r; done |
  grep -cE '^ [1-4] +r[1-8]\.r +2 +[0-9]+ +[0-9]+ +[0-9]+ +[0-9]+ +[0-9]+\.[0-9][0-9]$')
expect_eq "$played_rows" 4 "rows 2 to 5: the four robots that played"
unplayed_rows=$(for r in 6 7 8 9; do tmux_row $r; done | grep -cE '^ [5-8] +r[1-8]\.r$')
expect_eq "$unplayed_rows" 4 "rows 6 to 9: the four robots that did not"
expect_eq "$(tmux_row 10)" "" "row 10 after eight robots"
expect_eq "$(tmux_row 23)" " In corso: Match 2 su 70" "progress line of entry 2"

# No key: entry 2 leaves the standings as they were.
gate_release 2
gate_wait_run 3
tmux_wait_for "In corso: Match 3 su 70"
expect_eq "$(tmux_row 0)" " Risultati dopo 1 incontri su 70 (1 %):" "no refresh after entry 2"

# Entry 3 is the M=3rd: the standings are drawn without a key.
gate_release 3
gate_wait_run 4
tmux_wait_for "In corso: Match 4 su 70"
expect_eq "$(tmux_row 0)" " Risultati dopo 3 incontri su 70 (4 %):" "periodic refresh after entry 3"
expect_eq "$(tmux_row 23)" " In corso: Match 4 su 70" "progress line of entry 4"

# q: the tournament ends after the run in progress, without a save.
tmux_keys q
gate_release 4
check_closed "q" 4 32 " Risultati dopo 4 incontri su 70 (5 %):"
expect_absent torneo.dat "q: save file"
tmux_end

# --- 25 robots: the screen shows the first 21 -------------------------------
in_case many
make_robot robots/x0.r
start_tournament 24 1 24 -f -r=robots/x0.r -- L=1
tmux_keys y
gate_release 1
gate_wait_run 2
tmux_wait_for "In corso: Match 2 su 24"
expect_eq "$(tmux_row 0)" " Risultati dopo 1 incontri su 24 (4 %):" "25 robots: standings title"
positions=$(for r in $(seq 2 22); do tmux_row "$r" | cut -c1-2; done | paste -sd' ')
expect_eq "$positions" "$(printf '%2d\n' $(seq 1 21) | paste -sd' ')" "25 robots: positions 1 to 21 on rows 2 to 22"
expect_eq "$(tmux_row 23)" " In corso: Match 2 su 24" "25 robots: progress line below the standings"
tmux_keys q
gate_release 2
check_closed "25 robots" 2 4 " Risultati dopo 2 incontri su 24 (8 %):"
tmux_end

# --- X mode: Q ends the entry at once, S finishes it and saves ---------------
in_case xquit
start_tournament 6 3 15 -x
tmux_keys Q
gate_release 1 2 3
check_closed "Q in X mode" 1 4 " Risultati dopo 1 incontri su 15 (6 %):"
expect_absent torneo.dat "Q in X mode: save file"
tmux_end

in_case xsave
start_tournament 6 3 15 -x
tmux_keys S
gate_release 1 2 3
check_closed "S in X mode" 3 12 " Risultati dopo 1 incontri su 15 (6 %):"
expect_exists torneo.dat "S in X mode: save file"
expect_eq "$(save_field torneo.dat 3)" 3 "S in X mode: saved match count"
expect_eq "$(save_field torneo.dat 10)" 14 "S in X mode: entries left"
grep -qx X torneo.dat || fail "S in X mode: no X line in the save file"
tmux_end

# S in a slowed-down tournament of one run per entry.
in_case slow
# shellcheck disable=SC2046
command_file torneo.rob 6 2 $(robots 6)
PATH=$PLAIN_PATH
tmux_start_in "$PWD" env ENGINE_DELAY_MS=300 ENGINE_COUNTER="$PWD/runs" "$QZL"
tmux_wait_for "Premi un tasto" && tmux_keys x
wait_for_run "$PWD/runs" 2
tmux_keys s
tmux_wait_for " I risultati sono stati salvati nel file torneo.sco"
tmux_wait_exit
expect_eq "$RC" 0 "s while slow: status"
expect_exists torneo.dat "s while slow: save file"
expect_absent torneo "s while slow: tournament directory"
runs=$(cat runs)
expect_eq "$(save_field torneo.dat 10)" $((15 - runs)) "s while slow: entries left after $runs runs"
expect_eq "$(played_total torneo.sco)" $((8 * runs)) "s while slow: matches in the results file"
expect_eq "$(head -n 1 torneo.sco)" " Risultati dopo $runs incontri su 15 ($((runs * 100 / 15)) %):" \
  "s while slow: the running title"
tmux_end

finish
