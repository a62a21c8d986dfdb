#!/bin/bash
# kill -9 at random instants of one tournament, one run at a time and four at
# once: one plain restart always finishes it as if it had never stopped.
# Trials 1-100 play -j=1, 101-200 -j=4; each prints its kill delay. CTest
# plays them in pieces at once (arguments K/N); a failed trial is replayed
# by its number, from the source folder:
#   QZL=$PWD/build/qzl STANDINS=$PWD/build/stand-ins bash tests/e2e/kill_test.sh 137
# The same delay then, though not the same instant on a machine busy another
# way.
. "$(dirname "$0")/lib.sh"

TRIALS=200
DELAY_MS=10

# combinations LOG: one line per report in the log, the robots of its last
# score block, sorted.
combinations() {
  awk '
    function flush(   i, j, t) {
      if (n == 0) return
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (name[j] < name[i]) { t = name[i]; name[i] = name[j]; name[j] = t }
      key = name[1]; for (i = 2; i <= n; i++) key = key " " name[i]
      n = 0
    }
    /^Match +1:/ { if (key != "") print key; key = "" }
    /Cumulative score:/ { n = 0; inblock = 1; next }
    inblock && /wins=/ {
      line = $0
      while (match(line, /\([0-9]+\) *[^ :]+:/)) {
        s = substr(line, RSTART, RLENGTH); sub(/^\([0-9]+\) */, "", s); sub(/:$/, "", s)
        name[++n] = s; line = substr(line, RSTART + RLENGTH)
      }
      next
    }
    inblock { inblock = 0; flush() }
    END { flush(); if (key != "") print key }
  ' "$1"
}

in_case reference
command_file torneo.rob 6 2 $(robots 6) -- T
"$QZL" -q </dev/null >/dev/null 2>&1 || fail "reference tournament failed"
REFERENCE=$(cat torneo.sco)
ENTRIES=$(combinations torneo.log | sort -u | wc -l)
expect_eq "$ENTRIES" 15 "reference: every combination in the log"

declare -A worst=()
for t in $(trial_numbers $TRIALS "$@"); do
  jobs=1
  [ "$t" -gt $((TRIALS / 2)) ] && jobs=4
  delay=$(trial_delay "$t" 250)
  what="trial $t (-j=$jobs, killed after $delay s)"
  echo "$what" >&2
  in_case "trial-$t"
  command_file torneo.rob 6 2 $(robots 6) -- T
  ENGINE_DELAY_MS=$DELAY_MS ENGINE_ARGV_LOG="$CASE_DIR/argv" qzl_bg -q -j=$jobs
  sleep "$delay"
  kill -9 "$BG_PID" 2>/dev/null
  wait "$BG_PID" 2>/dev/null
  ENGINE_ARGV_LOG="$CASE_DIR/argv" run_qzl_split -q
  [ "$RC" = 0 ] || { fail "$what: restart status $RC"; cat "$STDOUT_FILE" "$STDERR_FILE" >&2; continue; }
  [ "$(cat torneo.sco)" = "$REFERENCE" ] || fail "$what: results differ from an uninterrupted run"
  dups=$(combinations torneo.log | sort | uniq -d)
  [ -z "$dups" ] || fail "$what: reports in the log more than once: $dups"
  [ "$(combinations torneo.log | sort -u | wc -l)" = "$ENTRIES" ] || fail "$what: reports missing from the log"
  [ -e torneo ] && fail "$what: directory left"
  [ -e torneo.dat ] && fail "$what: save file left"
  runs=$(wc -l < argv 2>/dev/null || echo 0)
  again=$((runs - ENTRIES))
  [ "$again" -gt "${worst[$jobs]:--1}" ] && worst[$jobs]=$again
  cd "$SCRATCH" && rm -rf "$CASE_DIR"
done
# Played again at most: the runs in flight, and a second's worth of runs
# (a checkpoint is at most a second old).
for jobs in "${!worst[@]}"; do
  bound=$((jobs + jobs * 1000 / DELAY_MS))
  [ "${worst[$jobs]}" -le "$bound" ] || fail "-j=$jobs: ${worst[$jobs]} engine runs played again, more than $bound"
  echo "-j=$jobs: at most ${worst[$jobs]} engine runs played again" >&2
done

finish
