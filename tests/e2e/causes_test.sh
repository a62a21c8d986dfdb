#!/bin/bash
# Dead ends that name their cause: standard output and the status stay as
# they always were, one line on standard error says what stopped the start.
# A directory in the way that no tournament left (no lock file beside it),
# a .pr robot whose preprocessor is missing or fails, a command file that
# cannot be opened (quiet, with no terminal, on the screen).
. "$(dirname "$0")/lib.sh"

TAKEN="

E' in corso un'altro torneo nella directory torneo !

Se la directory torneo e' stata creata da una esecuzione non andata a buon fine,
 eliminarla prima di lanciare QUARZEL v1.5


Altrimenti utilizzare -d=xxxx per cambiare directory di destinazione
"
HINT=$'Errore - digitare qzl ? per ottenere l\'aiuto\n'

# expect_outcome WHAT STDOUT STDERR: status 255, both outputs exact.
expect_outcome() {
  expect_eq "$RC" 255 "$1: status"
  expect_file_eq "$STDOUT_FILE" "$2" "$1: standard output"
  expect_file_eq "$STDERR_FILE" "$3"$'\n' "$1: the cause"
}

# --- something in the way that no tournament left ------------------------------
in_case dir-in-the-way
command_file torneo.rob 5 1 $(robots 5)
mkdir torneo && echo mine > torneo/notes.txt
run_qzl_split -q
expect_outcome "a directory" "$TAKEN" "qzl: torneo: la directory c'era gia' senza torneo.lck: non l'ha fatta qzl, resta com'e'"
expect_tree "robots/
robots/r1.r
robots/r2.r
robots/r3.r
robots/r4.r
robots/r5.r
torneo.rob
torneo/
torneo/notes.txt" "a directory: left as it was, no lock file"
rm -r torneo && echo mine > torneo
run_qzl_split -q
expect_outcome "a file" "$TAKEN" "qzl: torneo: c'e' gia' un file con questo nome, resta com'e'"
expect_eq "$(cat torneo)" mine "a file: left as it was"

# --- a .pr robot and its preprocessor --------------------------------------------
PREPROCESSOR_FAULT=$'\nErrore nel file torneo.rob\no nell\'utilizzo del preprocessore\n'
in_case preprocessor
mkdir -p bin none
ln -s "$STANDINS/crobots" none/crobots
printf '#!/bin/sh\nexit 3\n' > bin/ppc && chmod +x bin/ppc
robots 4 >/dev/null
make_robot robots/alfa.pr
command_file torneo.rob 5 1 robots/alfa.pr robots/r1.r robots/r2.r robots/r3.r robots/r4.r
PATH="$PWD/none:/usr/bin:/bin" run_qzl_split -q
expect_outcome "no ppc" "$PREPROCESSOR_FAULT" "qzl: robots/alfa.pr: ppc non trovato nel PATH"
rm -rf torneo torneo.lck
PATH="$PWD/bin:$PATH" run_qzl_split -q
expect_outcome "ppc fails" "$PREPROCESSOR_FAULT" "qzl: robots/alfa.pr: ppc uscito con stato 3"

# --- a command file that cannot be opened ---------------------------------------
in_case misspelt
command_file torneo.rob 5 1 $(robots 5)
NOT_THERE="qzl: file di comando tornoe.rob: No such file or directory"
run_qzl_split -q tornoe
expect_outcome "quiet" "$HINT" "$NOT_THERE"
run_qzl_split tornoe
expect_eq "$RC" 255 "no terminal: status"
expect_contains "$STDOUT_FILE" "Il file di comando deve contenere:" "no terminal: the help"
expect_file_eq "$STDERR_FILE" "$NOT_THERE"$'\n' "no terminal: the cause after the help"
# On the screen the line waits for the end of the screen.
tmux_start_in "$PWD" sh -c 'exec "$@" 2>"$0"' "$SCRATCH/captured/screen-stderr" "$QZL" tornoe
if tmux_wait_for " Premi un tasto"; then
  tmux_keys x
  for first in "Uso: qzl" "Altri switches:" "Il file di comando deve contenere:"; do
    tmux_wait_for "$first" || break
    expect_eq "$(cat "$SCRATCH/captured/screen-stderr")" "" "on the screen: nothing written over it"
    tmux_keys x
  done
  tmux_wait_exit
  expect_eq "$RC" 255 "on the screen: status"
  expect_eq "$(cat "$SCRATCH/captured/screen-stderr")" "$NOT_THERE" "on the screen: the cause at the end"
fi
tmux_end
# Asked for, the help names nothing.
run_qzl_split -q ?
expect_eq "$RC" 255 "-q ?: status"
expect_file_eq "$STDERR_FILE" "" "-q ?: no cause"
finish
