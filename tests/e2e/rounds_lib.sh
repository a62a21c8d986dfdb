# Shared by the tests of tournaments in rounds: robots of known strengths
# for the stand-in engine, and a whole quiet tournament counted.
export ENGINE_OUTCOMES=strengths

# strength_robots MATCHES S1 S2 ...: robots r1.r, r2.r, ... of those
# strengths, and a command file torneo.rob of them with MATCHES matches an
# entry (and M=1, so that every entry reaches the journal).
strength_robots() {
  local matches=$1 i=0 s paths=()
  shift
  for s in "$@"; do
    i=$((i + 1))
    make_robot "r$i.r" "main() { while (1) { drive(90, 50); } } /* strength $s */"
    paths+=("r$i.r")
  done
  command_file torneo.rob "$i" "$matches" "${paths[@]}" -- M=1
}

# played ROBOT: the matches the results file counts for the robot.
played() { awk -v r="$1" '$2 == r { print $3 }' torneo.sco; }

# counted ARGS...: a whole quiet tournament, its engine runs numbered from 1
# in $RUNS_FILE; the results file is kept as ref.sco.
counted() {
  RUNS_FILE="$SCRATCH/captured/runs"
  rm -f "$RUNS_FILE"
  ENGINE_COUNTER="$RUNS_FILE" run_qzl_split -q "$@"
  [ "$RC" = 0 ] || { fail "counted $*: status $RC"; cat "$STDERR_FILE" >&2; }
  cp torneo.sco ref.sco 2>/dev/null
}
