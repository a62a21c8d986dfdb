#!/bin/bash
# The names derived from the command line: command file, tournament
# directory, results file, as a small quiet tournament shows them.
. "$(dirname "$0")/lib.sh"

# argv_dirs: the directories the engine ran in, one line each, duplicates
# removed.
argv_dirs() { cut -f1 "$ARGV_LOG" 2>/dev/null | sort -u; }

# expect_results WHAT FILE: FILE holds the final standings of the four robots.
expect_results() {
  expect_exists "$2" "$1: results file"
  [ -f "$2" ] || return
  expect_eq "$(head -1 "$2")" " Risultati finali:" "$1: results heading"
  expect_eq "$(grep -c ' r[1-4]\.r ' "$2")" 4 "$1: one row per robot"
}

ROBOTS="robots/
robots/r1.r
robots/r2.r
robots/r3.r
robots/r4.r"

# Each row: case | arguments | command file written | engine directory |
# results file | other directory made beforehand
while IFS='|' read -r name args cmdfile dir results premade; do
  in_case "$name"
  robots 4 >/dev/null
  [ -n "$premade" ] && mkdir -p "$premade"
  mkdir -p "$(dirname "$cmdfile")"
  command_file "$cmdfile" 4 1 robots/r1.r robots/r2.r robots/r3.r robots/r4.r
  # shellcheck disable=SC2086
  quiet_tournament "$name" $args
  expect_eq "$(argv_dirs)" "$dir" "$name: engine ran in the tournament directory"
  expect_results "$name" "$results"
  # Every directory the tournament made is gone; inputs stay as they were.
  expected=$( { echo "$ROBOTS"; echo "$cmdfile"; echo "$results"
                d=$(dirname "$cmdfile"); [ "$d" != . ] && echo "$d/"
                [ -n "$premade" ] && echo "$premade/"; } | LC_ALL=C sort -u)
  expect_tree "$expected" "$name: files left"
done <<'EOF'
none||torneo.rob|torneo|torneo.sco|
finale|finale|finale.rob|finale|finale.sco|
subdir|tornei/finale.rob|tornei/finale.rob|finale|finale.sco|
two-dots|a.b.rob|a.b.rob|a|a.sco|
dot-dir|tornei.v2/finale|tornei.v2/finale|finale|finale.sco|
last-name|uno.rob due.rob|due.rob|due|due.sco|
d-plain|-d=risultati|torneo.rob|risultati|risultati.sco|
d-path|-d=dati/ris|torneo.rob|ris|dati/ris.sco|dati
d-ext|-d=ris.txt|torneo.rob|ris|ris.txt|
d-last|-d=a -d=b|torneo.rob|b|b.sco|
d-and-file|-d=out finale|finale.rob|out|out.sco|
d-no-equals|-dxfinale|torneo.rob|finale|finale.sco|
command-case|SAVE|SAVE.rob|SAVE|SAVE.sco|
command-long|aggiorna|aggiorna.rob|aggiorna|aggiorna.sco|
EOF

# A stale remote command in the start directory is deleted before the
# tournament starts: all five combinations of five robots are played.
in_case "stale-cmnd"
robots 5 >/dev/null
command_file torneo.rob 5 1 robots/r1.r robots/r2.r robots/r3.r robots/r4.r robots/r5.r
printf 'quit\n' > cmnd
quiet_tournament "stale cmnd"
expect_eq "$(wc -l < "$ARGV_LOG")" 5 "stale cmnd: engine runs"
expect_absent cmnd "stale cmnd"

# -d=../ris: the directory name is empty, so it cannot be created.
in_case "d-parent"
robots 4 >/dev/null
command_file torneo.rob 4 1 robots/r1.r robots/r2.r robots/r3.r robots/r4.r
before=$(tree_listing)
rm -f "$ARGV_LOG"
ENGINE_ARGV_LOG="$ARGV_LOG" run_qzl_split -q -d=../ris
expect_eq "$RC" 255 "-d=../ris: status"
expect_file_eq "$STDOUT_FILE" $'\n\nE\' in corso un\'altro torneo nella directory  !\n\nSe la directory  e\' stata creata da una esecuzione non andata a buon fine,\n eliminarla prima di lanciare QUARZEL v1.5\n\n\nAltrimenti utilizzare -d=xxxx per cambiare directory di destinazione\n' \
  "-d=../ris: message"
expect_tree "$before" "-d=../ris: nothing new"
expect_absent "$SCRATCH/cases/ris" "-d=../ris: no results file"
expect_absent "$ARGV_LOG" "-d=../ris: engine never ran"

# 'SAVE' and 'aggiorna' are not command words: without their command files
# the quiet hint follows, and no command file is sent.
for word in SAVE aggiorna Quit; do
  in_case "not-a-command-$word"
  run_qzl_split "$word" -q
  expect_eq "$RC" 255 "qzl $word -q: status"
  expect_file_eq "$STDOUT_FILE" $'Errore - digitare qzl ? per ottenere l\'aiuto\n' "qzl $word -q: hint"
  expect_tree "" "qzl $word -q: nothing written"
done

finish
