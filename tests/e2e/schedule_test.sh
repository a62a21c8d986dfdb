#!/bin/bash
# The schedule that one seed gives, run by run: the order of the entries and
# the robots' places in each, as the engine gets them. A tournament started
# at the same time plays the same schedule; these orders are those of the C
# library's generator seeded with half the time (here 1000 s).
. "$(dirname "$0")/lib.sh"

# played NAME ROBOTS MATCHES QZL-ARGS...: the robots of each engine run of a
# tournament of ROBOTS robots at time 1000, one run a line.
played() {
  local name=$1 count=$2 matches=$3
  shift 3
  in_case "$name"
  command_file torneo.rob "$count" "$matches" $(robots "$count")
  with_fixed_time 1000 quiet_tournament "$name" "$@"
  cut -f4- "$ARGV_LOG" | sed 's|\t| |g; s|\.r||g'
}

expect_eq "$(played four 6 1)" "r4 r5 r2 r6
r5 r4 r2 r3
r2 r5 r1 r3
r5 r6 r2 r1
r5 r3 r4 r1
r1 r4 r2 r3
r6 r2 r1 r4
r5 r1 r6 r4
r5 r2 r4 r1
r6 r1 r4 r3
r2 r4 r3 r6
r2 r3 r6 r1
r5 r2 r6 r3
r6 r5 r1 r3
r4 r6 r3 r5" "four-robot schedule"

expect_eq "$(played f2f 5 1 -f)" "r3 r5
r1 r3
r5 r1
r4 r2
r4 r3
r2 r1
r4 r5
r2 r3
r5 r2
r1 r4" "Face2Face schedule"

# In order, the entries keep generation order; with -x the robots are
# shuffled again before each of the entry's runs.
expect_eq "$(played ordered 5 2 -o -x)" "r3 r1 r4 r2
r2 r4 r1 r3
r5 r1 r3 r2
r3 r2 r5 r1
r1 r4 r5 r2
r4 r1 r5 r2
r1 r4 r3 r5
r4 r5 r3 r1
r5 r3 r2 r4
r2 r5 r3 r4" "ordered schedule, X mode"

finish
