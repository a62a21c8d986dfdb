#!/bin/bash
# The DOS build on an 80x25 terminal: help pages, no quiet mode, the
# progress line of an unpatched engine, the cursor of a patched one, and a
# save by key that a later start resumes.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/dos_lib.sh"

# quarzel_in DIR [VAR=VALUE...] -- [ARGS...]: Quarzel in $SCRATCH/DIR on the terminal.
quarzel_in() {
  local dir=$1 vars=()
  shift
  while [ "$1" != -- ]; do vars+=("$1"); shift; done
  shift
  tmux_end
  tmux_start_in "$SCRATCH/$dir" env COMSPEC="$COMSPEC" STANDINS="$STANDINS" "${vars[@]}" "$QUARZEL" "$@"
}

# wait_cursor ROW: waits until the cursor stands at column 1 of ROW (from 1).
wait_cursor() {
  local deadline=$((SECONDS + 20)) at
  while [ $SECONDS -lt $deadline ]; do
    at=$(tm display-message -p -t qzl '#{cursor_y},#{cursor_x}')
    [ "$at" = "$(($1 - 1)),0" ] && return 0
    sleep 0.05
  done
  fail "cursor never at row $1, column 1 (last at $at, from 0)"
}

# --- help pages: no command file ---
mkdir help
quarzel_in help --
tmux_wait_for "Premi un tasto"
tmux_keys x
tmux_wait_for "Uso: Quarzel"
expect_eq "$(tmux_row 0)" "Uso: Quarzel [switches] [file di comando[.rob]]" "help line 1"
expect_eq "$(tmux_row 1)" "     Quarzel save|quit|agg [nometorneo]" "help line 2"
page=$(tmux_screen)
expect_contains "$page" "\"-c=x\": esegue il prog. esterno di conteggio (p.es. \"-c=tallyx torneo /a\")" "counting example"
case "$page" in *"-q    :"*) fail "help page shows the -q line" ;; esac
expect_contains "$page" "-l=x  : torneo completato dai primi x robots" "line before the left-out -q line"
tmux_keys x
tmux_wait_for "Altri switches:"
page=$(tmux_screen)
case "$page" in *"-j=x  :"* | *"-e=x"*) fail "help page shows a -j or -e line" ;; esac
expect_contains "$page" "-a=x  : archivio dei risultati x" "the archive switch"
tmux_keys x
tmux_wait_for "Il file di comando deve contenere:"
tmux_keys x
tmux_wait_exit
expect_eq "$RC" 255 "help status"
expect_contains "$(tmux_screen)" "C=fileconteggio" "second page stays on the screen"

# --- "-q" changes nothing: banner, save-file question, keys ---
mkdir quiet && cd quiet || exit 1
dos_unpatched
command_file torneo.rob 5 1 $(dos_robots 5)
echo stale > torneo.dat
cd "$SCRATCH"
quarzel_in quiet -- -q
tmux_wait_for "Premi un tasto"
tmux_keys x
tmux_wait_for "Ho trovato un salvataggio precedente !"
tmux_keys N
tmux_wait_exit
expect_eq "$RC" 0 "-q run status"
expect_absent quiet/torneo.dat "save file discarded with N"
expect_exists quiet/torneo.sco "results of the -q run"

# --- unpatched engine: progress line on row 21; S saves ---
mkdir ref && cd ref || exit 1
command_file torneo.rob 6 2 $(robots 6)
run_qzl -q
cd "$SCRATCH" && mkdir save && cd save || exit 1
dos_unpatched
# crobots.exe waits at a gate (make_gate), so the key comes during run 1.
make_gate
cp "$GATE/bin/crobots" crobots.exe
command_file torneo.rob 6 2 $(dos_robots 6)
cd "$SCRATCH"
quarzel_in save --
tmux_wait_for "Premi un tasto"
tmux_keys x
gate_wait_run 1
tmux_wait_for "In corso: Match 1 su 15"
expect_eq "$(tmux_row 20)" "In corso: Match 1 su 15" "progress line on row 21"
expect_exists save/torneo/c.exe "engine copy in the tournament directory during the run"
expect_absent save/c.exe "no engine copy in the start directory"
tmux_keys S
# The DOS screen stays as it is drawn: no time row, no request line.
sleep 1.2
case "$(tmux_screen)" in *Trascorso* | *richiesto*) fail "DOS screen: a time row or a request line" ;; esac
gate_release all
tmux_wait_exit
expect_eq "$RC" 0 "saved run status"
expect_absent save/torneo "tournament directory after the save"
expect_exists save/torneo.dat "save file"
if [ -f save/torneo.dat ]; then
  expect_eq "$(grep -c $'\r$' save/torneo.dat)" "$(wc -l < save/torneo.dat)" "save file lines end in CR LF"
  left=$(sed -n 10p save/torneo.dat | tr -d '\r')
  cd save || exit 1
  run_quarzel
  cd "$SCRATCH"
  expect_eq "$RC" 0 "resumed run status"
  next=$((15 - left + 1))
  expect_contains "$OUT" "In corso: Match $next su 15" "progress of the resumed run"
  case "$OUT" in *"In corso: Match $((next - 1)) su 15"*) fail "resumed run replays an entry" ;; esac
  expect_eq "$(crlf_to_lf save/torneo.sco)" "$(cat ref/torneo.sco)" "saved and resumed results equal one uninterrupted run"
  expect_absent save/torneo.dat "save file after the resume"
  expect_absent save/torneo "tournament directory after the resume"
fi

# --- patched engine: the cursor waits at column 1, row 16; no progress line ---
mkdir patched && cd patched || exit 1
dos_patched
command_file torneo.rob 5 1 $(dos_robots 5)
cd "$SCRATCH"
quarzel_in patched ENGINE_DELAY_MS=400 PATCH_LOG="$PATCH_LOG" --
tmux_wait_for "Premi un tasto"
tmux_keys x
tmux_wait_for "Altro tasto: aggiorna la classifica"
wait_cursor 16
case "$(tmux_screen)" in *"In corso"*) fail "progress line with the patched engine" ;; esac
tmux_wait_exit
expect_eq "$RC" 0 "patched run status"
expect_eq "$(sort -u "$PATCH_LOG")" "MARK=Y" "the patched copy ran"

# Face2Face: row 17.
cd patched && command_file duel.rob 3 1 $(dos_robots 3) && cd "$SCRATCH"
quarzel_in patched ENGINE_DELAY_MS=400 PATCH_LOG="$PATCH_LOG" -- -f duel
tmux_wait_for "Premi un tasto"
tmux_keys x
tmux_wait_for "Altro tasto: aggiorna la classifica"
wait_cursor 17
tmux_wait_exit
expect_eq "$RC" 0 "Face2Face run status"

finish
