#!/bin/bash
# A switch that is ignored or read other than as written says so in one
# line on standard error, naming it and what was taken instead; what the
# program does and prints on standard output does not change.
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
finish
