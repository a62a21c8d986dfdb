# X mode with an engine that seeds itself from the clock in whole seconds
# (the stand-in's clock seeding, as the real engine does): no run of a
# combination replays another's match, at -j=1 and -j=8, and the results
# are the standings of the log's reports.
. "$(dirname "$0")/lib.sh"

export ENGINE_SEEDING=clock
ROBOTS=$(robots 5)
for jobs in 1 8; do
  in_case "x-j$jobs"
  robots 5 >/dev/null
  # shellcheck disable=SC2086
  command_file torneo.rob 5 20 $ROBOTS -- X T
  run_qzl_split -q -j=$jobs
  expect_eq "$RC" 0 "-j=$jobs: status"
  expect_eq "$(cat "$STDOUT_FILE" "$STDERR_FILE")" "" "-j=$jobs: output of a quiet run"
  expect_eq "$(python3 "$E2E_DIR/report_copies.py" torneo.log)" "100 0" "-j=$jobs: reports, and copies of another"
  # shellcheck disable=SC2046
  expect_eq "$(cat torneo.sco)" "$(standings_from_log torneo.log 3 1 $(basename -a $ROBOTS))" \
    "-j=$jobs: results are the standings of the log"
done

# More runs per duel than a second has orders: said once on standard error.
in_case many
robots 3 >/dev/null
# shellcheck disable=SC2046
command_file torneo.rob 3 3 $(robots 3) -- X
run_qzl_split -q -f
expect_eq "$RC" 0 "duels, 3 runs each: status"
expect_eq "$(grep -c "^qzl: modalita' X, 3 partite per incontro" "$STDERR_FILE")" 1 "duels, 3 runs each: said once"
expect_contains "$(cat "$STDERR_FILE")" "senza X" "duels, 3 runs each: plain mode named"

finish
