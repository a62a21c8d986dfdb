#!/bin/bash
# A switch or a command file's line that is ignored or read other than as
# written says so in one line on standard error, naming it and what was
# taken instead; what the program does and prints on standard output does
# not change.
. "$(dirname "$0")/lib.sh"

# ARGS|WARNING (one line; empty: none)
while IFS='|' read -r args warning; do
  in_case warnings
  # shellcheck disable=SC2086
  run_qzl_split -q $args nonexistent
  expect_eq "$RC" 255 "$args: status"
  expect_file_eq "$STDOUT_FILE" $'Errore - digitare qzl ? per ottenere l\'aiuto\n' "$args: standard output"
  expected="${warning:+$warning
}qzl: file di comando nonexistent.rob: No such file or directory
"
  expect_file_eq "$STDERR_FILE" "$expected" "$args: warnings"
done <<'CASES'
-j8|qzl: -j8: senza '=': ignorato (si scrive -j=8)
-j|qzl: -j: senza '=': ignorato (si scrive -j=N)
-m5|qzl: -m5: senza '=': ignorato (si scrive -m=5)
-w=x|qzl: -w=x: non e' un numero intero: letto come 0
-w=2.5|qzl: -w=2.5: non e' un numero intero: letto come 2
-p=1e3|qzl: -p=1e3: non e' un numero intero: letto come 1
-m=3000000000|qzl: -m=3000000000: non e' un numero intero: letto come -1294967296
--jobs=8|qzl: --jobs=8: switch sconosciuto, ignorato
-z|qzl: -z: switch sconosciuto, ignorato
-|qzl: -: switch sconosciuto, ignorato
-w=3|
-m=007|
-p=-1|
-F|
-quiet|
CASES

# The command file: a robot past the count, a misspelt letter, a blank
# before a letter; a lower-case letter counts, an empty line says nothing.
in_case lines
command_file torneo.rob 4 1 $(robots 5) -- "Z=3" " M=2" "m=1" ""
quiet_tournament "command file lines"
expect_file_eq "$STDERR_FILE" "qzl: torneo.rob: riga \"robots/r5.r\" ignorata: non e' un'opzione
qzl: torneo.rob: riga \"Z=3\" ignorata: non e' un'opzione
qzl: torneo.rob: riga \" M=2\" ignorata: non e' un'opzione
" "command file lines: warnings"
expect_eq "$(head -n 1 torneo.sco)" " Risultati finali:" "command file lines: played"
finish
