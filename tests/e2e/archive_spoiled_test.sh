#!/bin/bash
# An archive spoiled in its middle: a row whose quote never closes, or one
# with counts no run can have, is passed over with a warning that names
# its line; the rows after it still count, nothing is cut from the file,
# and only the spoiled row's combination is played again. Only a last row
# without its line end is torn.
. "$(dirname "$0")/lib.sh"

runs() { [ -f "$ARGV_LOG" ] && wc -l < "$ARGV_LOG" || echo 0; }

# again WHAT: the tournament started again from the archive, its engine
# runs counted by runs.
again() {
  rm -f "$ARGV_LOG" torneo.sco
  ENGINE_ARGV_LOG="$ARGV_LOG" with_fixed_time 1000 run_qzl_split -q -a=arch.csv
  expect_eq "$RC" 0 "$1: status"
}

# spoiled WHAT SED-SCRIPT WARNING: a finished five-robot tournament's
# archive, its third line changed by SED-SCRIPT; the tournament started
# again plays that combination only, warns of line 3, and ends with the
# standings of the tournament never spoiled.
spoiled() {
  local what=$1 script=$2 warning=$3
  in_case "$what"
  command_file torneo.rob 5 3 $(robots 5)
  with_fixed_time 1000 quiet_tournament "$what: first" -a=arch.csv
  cp torneo.sco first.sco
  cp arch.csv "$SCRATCH/captured/unspoiled"
  sed -i "3 $script" arch.csv
  cmp -s arch.csv "$SCRATCH/captured/unspoiled" 2>/dev/null && fail "$what: the archive is not spoiled"
  cp arch.csv spoiled.csv
  again "$what"
  expect_eq "$(runs)" 1 "$what: only the spoiled row's combination is played again"
  expect_contains "$STDERR_FILE" "qzl: arch.csv:3: riga saltata: $warning" "$what: warning"
  expect_eq "$(grep -c 'riga incompleta' "$STDERR_FILE")" 0 "$what: no row taken for torn"
  cmp -s -n "$(wc -c < spoiled.csv)" spoiled.csv arch.csv || fail "$what: the archive is not kept whole"
  expect_eq "$(($(wc -l < arch.csv) - 1))" 6 "$what: one row added"
  expect_eq "$(cat torneo.sco)" "$(cat first.sco)" "$what: standings as never spoiled"
}

spoiled stray-quote 's/"r\([0-9]\)\.r"/"r\1.r/' "virgolette aperte e mai chiuse"
spoiled many-wins 's/^\(\([^,]*,\)\{8\}\)[0-9]*,/\1999,/' "risultati impossibili per r"
spoiled negative-ties 's/^\(\([^,]*,\)\{9\}\)[0-9]*,/\1-7,/' "risultati impossibili per r"

# A last row without its line end is torn, and cut as before.
in_case torn-last
command_file torneo.rob 5 3 $(robots 5)
with_fixed_time 1000 quiet_tournament "torn last: first" -a=arch.csv
head -c -2 arch.csv > cut.csv && mv cut.csv arch.csv
again "torn last"
expect_eq "$(runs)" 1 "torn last: its combination is played again"
expect_contains "$STDERR_FILE" "di una riga incompleta" "torn last: said"

finish
