# X mode with an engine that seeds itself from the clock in whole seconds
# (the stand-in's clock seeding, as the real engine does): no run of a
# combination replays another's match, at -j=1 and -j=8, and the results
# are the standings of the log's reports.
. "$(dirname "$0")/lib.sh"

export ENGINE_SEEDING=clock
# The engine reads the test build's clock as its time(), through the seed
# log's preload, which also logs each run's seed (the second of its first
# time()) in $SEED_LOG when that is set.
mkdir -p "$SCRATCH/seeded"
printf '#!/bin/sh\nASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}verify_asan_link_order=0" LD_PRELOAD=%s exec %s "$@"\n' "$STANDINS/libseed_log.so" "$STANDINS/crobots" > "$SCRATCH/seeded/crobots"
chmod +x "$SCRATCH/seeded/crobots"
export PATH="$SCRATCH/seeded:$PATH"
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

# Robots alike: twin.r holds r1.r's source, so the engine plays them as one
# robot. A run of twin.r is r1.r's run in its place: two orders of an entry
# that hold both, or two entries that differ only by them, are one match in
# one second. No two runs may share the second and the sources in their
# order.
# shared_seeds: the logged runs that took a second and sources an earlier run took.
shared_seeds() {
  awk '{ key = $1 % 65536; for (i = 2; i <= NF; i++) key = key " " ($i == "twin.r" ? "r1.r" : $i)
         if (seen[key]++) print }' seeds
}
for case in "x 5 10 -j=1" "x 5 10 -j=8" "f2f 10 1 -j=8 -f"; do
  read -r mode count matches jobs f2f <<<"$case"
  what="robots alike, $mode $jobs"
  in_case "alike-$mode$jobs"
  twins=$(robots $((count - 1)))
  cp robots/r1.r robots/twin.r
  options=(T)
  [ "$mode" = x ] && options+=(X)
  # shellcheck disable=SC2086
  command_file torneo.rob "$count" "$matches" $twins robots/twin.r -- "${options[@]}"
  SEED_LOG="$PWD/seeds" run_qzl_split -q $jobs $f2f
  expect_eq "$RC" 0 "$what: status"
  expect_eq "$(cat "$STDOUT_FILE" "$STDERR_FILE")" "" "$what: output of a quiet run"
  expect_eq "$(shared_seeds)" "" "$what: runs that shared a second and the sources in their order"
  # shellcheck disable=SC2046,SC2086
  expect_eq "$(cat torneo.sco)" "$(standings_from_log torneo.log 3 1 $(basename -a $twins) twin.r)" \
    "$what: results are the standings of the log"
done

# Rounds: every round plays the entries of the last again, one match per
# duel here, so runs of one duel follow each other within a second. Three
# robots of equal strength, which eight rounds do not tell apart.
for jobs in 1 4; do
  in_case "rounds-j$jobs"
  for i in 1 2 3; do make_robot "robots/e$i.r" "main() { drive($i, 50); } /* strength 1 */"; done
  command_file torneo.rob 3 1 robots/e1.r robots/e2.r robots/e3.r -- T
  ENGINE_OUTCOMES=strengths SEED_LOG="$PWD/seeds" run_qzl_split -q -f -s=99 -n=8 -j=$jobs
  expect_eq "$RC" 0 "rounds, -j=$jobs: status"
  expect_eq "$(grep -c . seeds)" 24 "rounds, -j=$jobs: eight rounds of three duels"
  expect_eq "$(shared_seeds)" "" "rounds, -j=$jobs: runs that shared a second and the robots in their order"
done

# A tournament in rounds saved by its counting program after its fourth
# duel and resumed at once: the resumed run plays the duels the saved one
# played a moment before, perhaps in the same second.
in_case rounds-resumed
for i in 1 2 3; do make_robot "robots/e$i.r" "main() { drive($i, 50); } /* strength 1 */"; done
save_at_refresh 4 "$PWD/saver"
command_file torneo.rob 3 1 robots/e1.r robots/e2.r robots/e3.r -- T M=1 "C=$PWD/saver"
for session in saved resumed; do
  ENGINE_OUTCOMES=strengths SEED_LOG="$PWD/seeds" run_qzl_split -q -f -s=99 -n=4
  expect_eq "$RC" 0 "rounds, $session: status"
done
expect_eq "$(grep -c . seeds)" 12 "rounds, saved and resumed: four rounds of three duels"
expect_eq "$(shared_seeds)" "" "rounds, saved and resumed: runs that shared a second and the robots in their order"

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
