# The bounds on an engine run: a time limit (-u / U=, off by default) and a
# bound on the report's size. A run past either is stopped, named on
# standard error, and the tournament stops as after a failed run, keeping
# the entries played. After every run, what the engine started is ended.
. "$(dirname "$0")/lib.sh"

# check_stopped WHAT REASON [PARALLEL]: the tournament stopped on its third
# run, as a failed run stops it, with REASON on standard error; the two
# entries before it are kept in the checkpoint. In parallel the third run to
# start may be any entry's: the checkpoint keeps the entries before it, and
# never the stopped one.
check_stopped() {
  expect_eq "$RC" 255 "$1: status"
  expect_contains "$(cat "$STDOUT_FILE")" "Programma interrotto" "$1: failure message"
  expect_contains "$(cat "$STDERR_FILE")" "$2" "$1: reason"
  if [ -z "${3:-}" ]; then
    expect_eq "$(wc -l <argv)" 3 "$1: engine runs"
    expect_eq "$(sed -n 9p torneo.dat)" 3 "$1: checkpoint's remaining entries"
  elif [ -e torneo.dat ]; then
    [ "$(sed -n 9p torneo.dat)" -ge 1 ] 2>/dev/null || fail "$1: checkpoint's remaining entries: $(sed -n 9p torneo.dat)"
  fi
  # (In parallel the stopped run may be the first entry's: then no entry
  # was played and there is no checkpoint to keep.)
}

# A hung third run under a time limit, from the switch and from the option
# line; the save file keeps the limit for the resume. -j=4 too.
for how in switch line jobs; do
  in_case "time-$how"
  # shellcheck disable=SC2046
  command_file torneo.rob 5 1 $(robots 5) -- O
  args=(-q)
  case $how in
    switch) args+=(-u=1) ;;
    line) echo U=1 >>torneo.rob ;;
    jobs) args+=(-u=1 -j=4) ;;
  esac
  # Only the third run to start hangs; the others end at once.
  ENGINE_MODE=hang ENGINE_FAIL_AT=3 ENGINE_COUNTER="$PWD/count" ENGINE_ARGV_LOG="$PWD/argv" \
    run_qzl_split "${args[@]}"
  check_stopped "time limit ($how)" "esecuzione fermata dopo 1 s, il limite di un'esecuzione (-u o U=)" \
    "$([ $how = jobs ] && echo parallel)"
  [ $how = jobs ] && [ ! -e torneo.dat ] ||
    expect_contains "$(cat torneo.dat)" "U=1" "time limit ($how): kept in the save file"
done

# Without a limit a slow run is waited for.
in_case no-limit
# shellcheck disable=SC2046
command_file torneo.rob 4 1 $(robots 4)
ENGINE_MODE=slow ENGINE_DELAY_MS=1500 run_qzl_split -q
expect_eq "$RC" 0 "no limit: a slow run is waited for"

# A report past the bound (16 MiB in qzl_short_limits): the engine is
# stopped by the kernel at the bound, its run named.
in_case report-bound
# shellcheck disable=SC2046
command_file torneo.rob 5 1 $(robots 5) -- O
ENGINE_MODE=huge ENGINE_BYTES=100000000 ENGINE_FAIL_AT=3 ENGINE_COUNTER="$PWD/count" ENGINE_ARGV_LOG="$PWD/argv" \
  QZL="$QZL_SHORT_LIMITS" run_qzl_split -q
check_stopped "report bound" "esecuzione fermata: il resoconto ha superato 16777216 byte"
[ "$(stat -c %s torneo/L)" -le 16777216 ] || fail "report bound: the report grew to $(stat -c %s torneo/L) bytes"

# An engine that leaves a child of its own behind: none outlives the run.
in_case children
mkdir engine
marker=$((RANDOM + 70000))
printf '#!/bin/sh\nsleep %s &\nexec "%s" "$@"\n' "$marker" "$STANDINS/crobots" >engine/crobots
chmod +x engine/crobots
for jobs in 1 4; do
  # shellcheck disable=SC2046
  command_file torneo.rob 5 1 $(robots 5)
  PATH="$PWD/engine:$PATH" run_qzl_split -q -j=$jobs
  expect_eq "$RC" 0 "children (-j=$jobs): status"
  expect_eq "$(pgrep -fc "^sleep $marker\$")" 0 "children (-j=$jobs): left running after the tournament"
done
pkill -f "^sleep $marker\$" 2>/dev/null

finish
