#!/bin/bash
# -b, for batch use: one progress line on standard error at every refresh
# (the combinations played of all, the time, the pace and the time left),
# the one before a save too; standard output and
# the results are as without it, and without it nothing is said.
. "$(dirname "$0")/lib.sh"

LINE='qzl: [0-9]+ incontri su 5 \([0-9]+ %\)  -  Trascorso [0-9]+:[0-9]{2}:[0-9]{2}(  -  [0-9]+,[0-9] incontri/(min|ora)  -  mancano circa [0-9]+:[0-9]{2}:[0-9]{2})?'

# expect_progress WHAT PLAYED...: the error output is one line a refresh,
# for PLAYED combinations each, in order.
expect_progress() {
  local what=$1 n=0 played line
  shift
  while IFS= read -r line; do
    n=$((n + 1))
    played=${line#qzl: }
    played=${played%% *}
    [[ $line =~ ^$LINE$ ]] || fail "$what: line $n is [$line]"
    expect_eq "$played" "${!n:-none}" "$what: line $n counts"
  done <"$STDERR_FILE"
  expect_eq "$n" "$#" "$what: lines"
}

in_case whole
command_file torneo.rob 5 2 $(robots 5) -- M=2
quiet_tournament "-b" -b
expect_progress "-b" 2 4
cp torneo.sco with.sco
quiet_tournament "without -b"
expect_eq "$(cat "$STDERR_FILE")" "" "without -b: nothing said"
expect_eq "$(played_total torneo.sco)" "$(played_total with.sco)" "-b changes no result"

# A save asked for at the first refresh: that line, then the save's own.
in_case saved
save_at_refresh 1 counter.sh
command_file torneo.rob 5 2 $(robots 5) -- M=2 T "C=sh counter.sh"
quiet_tournament "-b, saved" -b
expect_exists torneo.dat "-b, saved: the save file"
expect_progress "-b, saved" 2 3
finish
