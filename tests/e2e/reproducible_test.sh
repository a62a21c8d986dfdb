# The results depend on the robots and the engine only, never on the order
# the schedule and the in-entry shuffles give them; and an empty schedule
# closes at once.
. "$(dirname "$0")/lib.sh"

export ENGINE_SEED=23

# same_results NAME WHAT QZL-ARGS...: the tournament of 8 robots, 2 matches,
# played at three different times (three shuffles), gives one results file.
same_results() {
  local name=$1 what=$2 t
  shift 2
  in_case "$name"
  # shellcheck disable=SC2046
  command_file torneo.rob 8 2 $(robots 8)
  for t in 1000 2000 3000; do
    ENGINE_ARGV_LOG="$PWD/argv.$t" with_fixed_time "$t" run_qzl_split -q "$@"
    expect_eq "$RC" 0 "$what at time $t: status"
    mv torneo.sco "results.$t"
  done
  cmp -s argv.1000 argv.2000 && cmp -s argv.2000 argv.3000 &&
    fail "$what: the three runs played in one order"
  cmp -s results.1000 results.2000 || { fail "$what: results at times 1000 and 2000 differ"; diff results.1000 results.2000 >&2; }
  cmp -s results.1000 results.3000 || { fail "$what: results at times 1000 and 3000 differ"; diff results.1000 results.3000 >&2; }
}

same_results four "four-robot tournament"
expect_eq "$(played_total results.1000)" 560 "four-robot tournament: matches (70 entries)"
same_results f2f "Face2Face tournament" -f
expect_eq "$(played_total results.1000)" 112 "Face2Face tournament: matches (28 pairs)"

# Three robots in four-robot mode: no entry. The engine never runs and the
# final standings list every robot with its short row, in command-file order;
# the error output says why nothing was played. Each row: case | robots |
# switches | option lines (blank-separated) | the line on standard error
while IFS='|' read -r name count switches options cause; do
  in_case "empty-$name"
  # shellcheck disable=SC2046,SC2086
  command_file torneo.rob "$count" 5 $(robots "$count") -- $options
  # shellcheck disable=SC2086
  ENGINE_ARGV_LOG="$PWD/argv" run_qzl_split -q $switches
  expect_eq "$RC" 0 "empty schedule ($name): status"
  expect_file_eq "$STDOUT_FILE" "" "empty schedule ($name): output"
  expect_file_eq "$STDERR_FILE" "qzl: nessun incontro da giocare: $cause"$'\n' "empty schedule ($name): why"
  expect_absent argv "empty schedule ($name): engine run"
  expect_absent torneo "empty schedule ($name): tournament directory"
  expect_eq "$(head -n 1 torneo.sco)" " Risultati finali:" "empty schedule ($name): results title"
done <<'EOF'
three robots|3|||3 robot, un incontro ne vuole 4 (-f per i duelli)
one duellist|1|-f||1 robot, un duello ne vuole 2
-l=-1|6|-l=-1||il limite dei robot (L= o -l) vale -1
L=-2 in a duel|6|-f|L=-2|il limite dei robot (L= o -l) vale -2
EOF
expect_file_eq "$SCRATCH/cases/empty-three robots/torneo.sco" " Risultati finali:
Pos -   Robot - partite - vinte - patte - perse -    punti -   eff.%
 1         r1.r 
 2         r2.r 
 3         r3.r 
" "empty schedule: results file"

finish
