#!/bin/bash
# The tournament's screen follows the terminal's size: from 25 rows on the
# standings' layout (title, columns, up to 21 robots, the progress line on
# row 23, the time row on row 24); on a shorter terminal the progress line
# and the time row take its last two rows and the standings give up robot
# rows; under 80 columns every row is cut at the edge, not wrapped, and one
# warning line goes to standard error. A change of size while a run plays
# draws the screen again. 22 robots, a refresh after every combination; the
# engine waits at a gate during run 2, while the screen is read.
. "$(dirname "$0")/lib.sh"

PLAIN_PATH=$PATH
PACE=' Trascorso [0-9]+:[0-9]{2}:[0-9]{2}.*'
ENTRIES=7315  # 22 robots, four at a time
COLUMNS_LINE="Pos -   Robot - partite - vinte - patte - perse -    punti -   eff.%"

# start_at COLS ROWS: the tournament on a COLSxROWS terminal, past the
# banner, run 1 played and the standings drawn, run 2 waiting.
start_at() {
  in_case "size-$1x$2"
  # shellcheck disable=SC2046
  command_file torneo.rob 22 1 $(robots 22) -- M=1
  PATH=$PLAIN_PATH
  gated_engine
  TMUX_COLS=$1 TMUX_ROWS=$2 tmux_start_in "$PWD" sh -c 'exec "$@" 2>"$0"' "$SCRATCH/captured/stderr-$1x$2" "$QZL"
  tmux_wait_for "Premi un tasto" && tmux_keys x
  gate_release 1
  gate_wait_run 2
  tmux_wait_for "In corso: Match 2 su $ENTRIES"
  tmux_wait_row_match 0 " Risultati dopo 1 incontri su $ENTRIES( \(0 %\):?)?"
}

# expect_layout WHAT COLS ROWS PROGRESS-ROW LAST-ROBOT: the screen as it
# must be: columns line on row 1, robots 1..LAST-ROBOT on rows 2.., the
# progress line and the time row, nothing else, no row wider than COLS.
expect_layout() {
  local what=$1 cols=$2 rows=$3 progress=$4 last=$5 r
  tmux_wait_row_match $((progress + 1)) "$PACE" || return
  expect_eq "$(tmux_row 1)" "$(printf '%s' "$COLUMNS_LINE" | cut -c "1-$cols" | sed 's/ *$//')" "$what: the columns line"
  for ((r = 2; r < last + 2; r++)); do
    [[ $(tmux_row "$r") =~ ^\ *$((r - 1))\ +r[0-9]+\.r ]] || fail "$what: row $r is [$(tmux_row "$r")]"
  done
  for ((r = last + 2; r < progress; r++)); do
    [ -z "$(tmux_row "$r")" ] || fail "$what: row $r should be empty: [$(tmux_row "$r")]"
  done
  expect_eq "$(tmux_row "$progress")" " In corso: Match 2 su $ENTRIES" "$what: the progress line"
  for ((r = progress + 2; r < rows; r++)); do
    [ -z "$(tmux_row "$r")" ] || fail "$what: row $r should be empty: [$(tmux_row "$r")]"
  done
  [ "$(tmux_lines | wc -l)" -eq "$rows" ] || fail "$what: $(tmux_lines | wc -l) rows"
  awk -v c="$cols" 'length > c { exit 1 }' <(tmux_lines) || fail "$what: a row wider than $cols"
}

# finish_run WHAT: Q, every run let go, status 0.
finish_run() {
  tmux_keys q
  gate_release all
  tmux_wait_exit
  expect_eq "$RC" 0 "$1: status"
  tmux_end
}

# --- 80x25 and 120x40: the layout as it always was -----------------------------
for size in "80 25" "120 40"; do
  read -r cols rows <<<"$size"
  start_at "$cols" "$rows"
  expect_layout "${cols}x$rows" "$cols" "$rows" 23 21
  finish_run "${cols}x$rows"
  [ -s "$SCRATCH/captured/stderr-${cols}x$rows" ] &&
    fail "${cols}x$rows: error output: $(cat "$SCRATCH/captured/stderr-${cols}x$rows")"
done

# --- 80x24: the two bottom rows move up, one robot row less --------------------
start_at 80 24
expect_layout "80x24" 80 24 22 20
finish_run "80x24"
[ -s "$SCRATCH/captured/stderr-80x24" ] && fail "80x24: error output: $(cat "$SCRATCH/captured/stderr-80x24")"

# --- 40x12: rows cut at the edge, one warning --------------------------------
start_at 40 12
expect_layout "40x12" 40 12 10 8
finish_run "40x12"
expect_eq "$(cat "$SCRATCH/captured/stderr-40x12")" \
  "qzl: il terminale ha 40 colonne: le righe della classifica (80) sono tagliate" "40x12: the warning"

# --- a terminal made smaller while a run plays: drawn again to the new size ---
start_at 80 25
tmux_wait_row_match 24 "$PACE"
tm resize-window -t qzl -x 80 -y 20
expect_layout "25 rows, then 20" 80 20 18 16
expect_eq "$(gate_runs)" 2 "resized: run 2 still in flight"
finish_run "resized"
finish
