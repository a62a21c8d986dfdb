#!/bin/bash
# The help: the one-line hint in quiet mode, the banner screen and the help
# pages on the terminal or as plain text, the version, and the question about
# an earlier save file.
. "$(dirname "$0")/lib.sh"

HINT=$'Errore - digitare qzl ? per ottenere l\'aiuto\n'

# Page 1 and the head of the last page are fixed texts, byte for byte; the
# rest of the help is checked for what a user looks for in it: a line for
# every switch and command-file option that the manual page describes.
PAGE_ONE_TEXT="Uso: qzl [switches] [file di comando[.rob]]
     qzl save|quit|agg [nometorneo]
Per default il file di comando e' torneo.rob

Switches:

-d=x  : files di output del tipo x.sco
-r=x.r: aggiunge x.r come primo robot
-f    : attiva modalita' Face2Face
-x    : avvia piu' volte crobots
-m=x  : x partite per incontro
-t    : crea il file di log  
\"-c=x\": esegue il prog. esterno di conteggio (p.es. \"-c=tallyx torneo -a\")
-o    : torneo ordinato
-l=x  : torneo completato dai primi x robots
-q    : modalita' 'QUIET' per i batch
-w=x  : assegna x punti per vittoria (default=3)
-p=x  : assegna x punti per il pareggio (default=1)


Questi switches hanno la priorita' su quelli inseriti nel file di comando
"
COMMAND_FILE_TEXT="
Il file di comando deve contenere:
numero robot
numero partite per incontro
robot del torneo (max 24, comprensivi di path)

Opzioni da inserire dopo l'ultimo robot, obbligatoriamente senza spazi:
L=n (con n <=numero robot)
     per far giocare solo gli incontri dei primi n robots
O    per avere il torneo in ordine
M=n  per avere l'aggiornamento della situazione ogni n incontri (default 100)
X    per avviare piu' volte crobots col parametro -m1
D=fileoutput
     per avere l'aggiornamento su un file diverso dal default (.sco)
T    per conservare il log completo degli incontri (.log)
C=fileconteggio (da usare in congiunzione all'opzione T - creazione log)
     per usare un programma esterno per l'analisi
"
# The first line of each page.
PAGE_HEADS=("Uso: qzl [switches] [file di comando[.rob]]" "Altri switches:" "Il file di comando deve contenere:")

# manual_items SECTION: the switches (-x) or command-file options (X) that
# the manual page describes in SECTION, one a line, sorted.
manual_items() {
  awk -v section="$1" '
    /^\.SH/ { inside = substr($0, 5) == section; next }
    inside && prev == ".TP" { item = $2; gsub(/\\/, "", item); print substr(item, 1, item ~ /^-/ ? 2 : 1) }
    { prev = $0 }' "$QZL_SOURCE/qzl.1" | LC_ALL=C sort -u
}

# help_items TEXT: the switches (-x) and options (X) that lines of the help
# TEXT begin with, one a line, sorted.
help_items() {
  printf '%s\n' "$1" | sed -n -E 's/^"?(-[a-z]).*/\1/p; s/^([A-Z])[= ].*/\1/p' | LC_ALL=C sort -u
}

# check_help TEXT WHAT: the help as plain text: page 1 first, the command file
# described, and a line for every switch and option of the manual, and none
# that it does not describe.
check_help() {
  local text=$1 what=$2 manual
  case $text in
    "$PAGE_ONE_TEXT"*) ;;
    *) fail "$what: page 1 differs"; diff <(printf '%s' "$PAGE_ONE_TEXT") <(printf '%s' "$text" | head -n "$(printf '%s' "$PAGE_ONE_TEXT" | wc -l)") >&2 ;;
  esac
  expect_contains "$text" "$COMMAND_FILE_TEXT" "$what: the command file"
  manual=$( (manual_items SWITCHES; manual_items "IL FILE DI COMANDO") | LC_ALL=C sort -u)
  expect_eq "$(help_items "$text" | paste -sd' ')" "$(echo "$manual" | paste -sd' ')" \
    "$what: switches and options in the help, against the manual page"
}

# --- quiet mode: the hint, status 255, nothing created ------------------------
for args in "-q nonexistent" "-q" "-Q" "-quiet nonexistent" "nonexistent -q" "-q -d=altro nonexistent"; do
  in_case "quiet"
  # shellcheck disable=SC2086
  run_qzl_split $args
  expect_eq "$RC" 255 "qzl $args: status"
  expect_file_eq "$STDOUT_FILE" "$HINT" "qzl $args: hint"
  expect_tree "" "qzl $args: nothing created"
done

# --- the help as plain text: asked for in quiet mode, or with no terminal ----
# "qzl -q ?", as the hint says: the pages and nothing else.
HELP_TEXT=
for args in "-q ?" "-quiet ?" "? -q"; do
  in_case "quiet-help"
  # shellcheck disable=SC2086
  run_qzl_split $args
  expect_eq "$RC" 255 "qzl $args: status"
  if [ -z "$HELP_TEXT" ]; then
    HELP_TEXT=$(cat "$STDOUT_FILE"; echo .)
    HELP_TEXT=${HELP_TEXT%.}
    check_help "$HELP_TEXT" "qzl $args"
  fi
  expect_file_eq "$STDOUT_FILE" "$HELP_TEXT" "qzl $args: the help pages"
  [ -s "$STDERR_FILE" ] && fail "qzl $args: error output: $(cat "$STDERR_FILE")"
  expect_tree "" "qzl $args: nothing created"
done

# "qzl ? | cat": no screen library, no escape byte; the start-up texts come
# first, as on the screen, then the pages with no key to wait for.
in_case "piped-help"
"$QZL" ? </dev/null 2>"$SCRATCH/captured/stderr" | cat >"$SCRATCH/captured/stdout"
expect_eq "${PIPESTATUS[0]}" 255 "qzl ? | cat: status"
grep -q $'\x1b' "$SCRATCH/captured/stdout" && fail "qzl ? | cat: an escape byte in the output"
grep -q -- '^-j=x  : ' "$SCRATCH/captured/stdout" || fail "qzl ? | cat: -j not named"
expect_eq "$(head -c 5 "$SCRATCH/captured/stdout" | od -An -c | tr -d ' ')" '\n\n\n\n\n' "qzl ? | cat: the console banner first"
for text in "CROBOTS QUARZEL v1.5" "Inizio un nuovo torneo" "Altro tasto: aggiorna la classifica"; do
  expect_contains "$SCRATCH/captured/stdout" "$text" "qzl ? | cat: start-up text"
done
tail_bytes=$(printf '%s' "$HELP_TEXT" | wc -c)
expect_eq "$(tail -c "$tail_bytes" "$SCRATCH/captured/stdout")" "$(printf '%s' "$HELP_TEXT")" \
  "qzl ? | cat: the help pages at the end"
case $(cat "$SCRATCH/captured/stdout") in *"Premi un tasto"*) fail "qzl ? | cat: a key prompt with no key to wait for" ;; esac
expect_tree "" "qzl ? | cat: nothing created"

# A stale remote command is the only thing removed before the command file
# is looked for.
in_case "quiet-stale-cmnd"
printf 'quit\n' > cmnd
run_qzl_split -q nonexistent
expect_eq "$RC" 255 "stale cmnd: status"
expect_file_eq "$STDOUT_FILE" "$HINT" "stale cmnd: hint"
expect_tree "" "stale cmnd: deleted, nothing created"

# --- the screen ---------------------------------------------------------------
# expect_rows FIRST EXPECTED WHAT: screen rows from FIRST on (counted from 0)
# are the lines of EXPECTED, trailing blanks removed.
expect_rows() {
  local first=$1 expected=$2 what=$3 count actual
  count=$(printf '%s\n' "$expected" | wc -l)
  # Each line marked at its end, so that empty rows at the bottom count too;
  # the screen keeps no trailing blanks.
  expected=$(printf '%s\n' "$expected" | sed 's/[[:space:]]*$/|/')
  actual=$(tmux_lines | sed -n "$((first + 1)),$((first + count))p" | sed 's/$/|/')
  if [ "$actual" != "$expected" ]; then
    fail "$what: screen rows differ"
    diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") >&2
  fi
}

# read_page: the page on the screen, without its key prompt (the text, then
# two empty rows and the prompt) and trailing blanks, in $PAGE_TEXT; the rows
# under the prompt in $PAGE_REST.
read_page() {
  local rows prompt
  rows=$(tmux_lines)
  prompt=$(printf '%s\n' "$rows" | grep -n -x -m1 ' Premi un tasto' | cut -d: -f1)
  PAGE_TEXT=$(printf '%s\n' "$rows" | head -n $((prompt - 3)))
  PAGE_REST=$(printf '%s\n' "$rows" | tail -n +$((prompt + 1)))
}

# check_banner WHAT F2F-LINE: the banner screen, rows 0 to 24. The credit
# lines (rows 1-3 and 7-8) have wording of their own; they must not be empty.
check_banner() {
  local what=$1 f2f_line=$2 r
  expect_eq "$(tmux_row 0)" "CROBOTS QUARZEL v1.5" "$what: banner title"
  for r in 1 2 3 7 8; do
    [ -n "$(tmux_row "$r")" ] || fail "$what: banner credit row $r is empty"
  done
  expect_rows 4 $'\n\n' "$what: three empty lines after the credits"
  expect_rows 9 $'\n\n\n\nDedicato a tutti gli amanti di Crobots\n\n\n\n'"$f2f_line"$'\n\n Premi un tasto\n\n\n\n\n' \
    "$what: banner rows 9-24"
}

# help_pages WHAT: each page with its first line at the top (after an empty
# row on the last) and the key prompt, a key after each, status 255; the
# pages together are the plain-text help.
help_pages() {
  local what=$1 head pages="" row
  for head in "${PAGE_HEADS[@]}"; do
    tmux_wait_for "$head" || return
    tmux_wait_for " Premi un tasto" || return
    row=0
    [ "$head" = "${PAGE_HEADS[-1]}" ] && row=1
    expect_eq "$(tmux_row $row)" "$head" "$what: [$head] at the top"
    read_page
    pages+=$PAGE_TEXT$'\n'
    [ -z "$PAGE_REST" ] || fail "$what: rows left under the key prompt of [$head]: $PAGE_REST"
    tmux_keys x
  done
  tmux_wait_exit
  expect_eq "$RC" 255 "$what: status after the help"
  expect_eq "$pages" "$(printf '%s' "$HELP_TEXT" | sed 's/[[:space:]]*$//')"$'\n' "$what: the pages as the plain-text help"
}

# A missing command file: banner, start messages, the help pages.
in_case "screen"
tmux_start_in "$CASE_DIR" "$QZL" nonexistent
if tmux_wait_for " Premi un tasto"; then
  check_banner "banner" ""
  tmux_record "$SCRATCH/captured/screen-stream"
  tmux_keys x
  help_pages "help"
  stream=$(tr -d '\r' < "$SCRATCH/captured/screen-stream")
  for text in "Inizio un nuovo torneo" "Durante il torneo:" "S: salva la situazione" \
              "Q: abbandona il torneo" "Altro tasto: aggiorna la classifica"; do
    expect_contains "$stream" "$text" "start messages before the help"
  done
  case "$stream" in
    *"Ho trovato"*) fail "save-file question shown without a save file" ;;
  esac
fi
tmux_end
expect_tree "" "help on the screen: nothing created"

# Face2Face mode shows on the banner screen.
in_case "screen-f2f"
tmux_start_in "$CASE_DIR" "$QZL" -f nonexistent
if tmux_wait_for " Premi un tasto"; then
  check_banner "Face2Face banner" "Modalita' Face2Face"
  tmux_keys x
  help_pages "Face2Face help"
fi
tmux_end
expect_tree "" "Face2Face help: nothing created"

# A save file for the tournament name: the question, then 'N' or 'n' deletes
# the save file and the missing command file brings the help.
for answer in N n; do
  in_case "savefile-$answer"
  printf 'qualunque contenuto\n' > x.dat
  printf 'altro\n' > y.dat
  tmux_start_in "$CASE_DIR" "$QZL" x
  if tmux_wait_for " Premi un tasto"; then
    tmux_keys x
    if tmux_wait_for "Ho trovato un salvataggio precedente !"; then
      expect_rows 0 $'\nHo trovato un salvataggio precedente !\nDigitare N se si vuole iniziare un nuovo torneo (i vecchi dati saranno persi)' \
        "save-file question ($answer)"
      expect_exists x.dat "save file kept while the question waits ($answer)"
      tmux_keys "$answer"
      help_pages "help after discarding the save file ($answer)"
    fi
  fi
  tmux_end
  expect_tree "y.dat" "answer $answer: x.dat deleted, another tournament's save file kept"
done

# At 80x24, the size most terminals open at, every page fits: its first line
# on the top row and its key prompt on the screen.
in_case "screen-24"
TMUX_ROWS=24 tmux_start_in "$CASE_DIR" "$QZL" nonexistent
if tmux_wait_for " Premi un tasto"; then
  tmux_keys x
  for first in "Uso: qzl [switches] [file di comando[.rob]]" "Altri switches:" "Il file di comando deve contenere:"; do
    tmux_wait_for "$first" || break
    tmux_wait_for " Premi un tasto" || break
    [ "$(tmux_row 0)" = "$first" ] || [ "$(tmux_row 1)" = "$first" ] || fail "80x24: [$first] not at the top"
    tmux_keys x
  done
  tmux_wait_exit
  expect_eq "$RC" 255 "80x24: status after the help"
fi
tmux_end

# --- the version: one line on standard output, status 0, nothing else --------
for args in "--version" "-v" "-V" "-version" "-q --version" "-v nonexistent" "--version -m=3 torneo"; do
  in_case "version"
  printf 'quit\n' > cmnd
  # shellcheck disable=SC2086
  run_qzl_split $args
  expect_eq "$RC" 0 "qzl $args: status"
  expect_file_eq "$STDOUT_FILE" $'qzl 1.5\n' "qzl $args: the version"
  [ -s "$STDERR_FILE" ] && fail "qzl $args: error output: $(cat "$STDERR_FILE")"
  expect_tree "cmnd" "qzl $args: nothing created or removed"
done

# On a terminal that TERM does not name the screen cannot start: a clear
# message and the failure status, nothing created.
in_case noterm
tmux_start_in "$CASE_DIR" env -u TERM "$QZL" nonexistent
tmux_wait_exit
expect_eq "$RC" 255 "no terminal: status"
tmux_wait_for "Terminale non disponibile: per i batch usare -q"
tmux_end
expect_tree "" "no terminal: nothing created"

finish
