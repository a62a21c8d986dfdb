#!/bin/bash
# kill -9 at each system call in turn of a start whose compile-only runs
# (at -j=3, in work directories) refuse a robot: the directories, links,
# engine runs, waits and listings of the compile pass and the set-up before
# it. A restart with the robot still broken is refused as the first start
# was, with nothing left; with the robot corrected, one plain restart ends
# as an uninterrupted run (restart_agrees). A failed kill point is replayed
# by its trial number, from the source folder:
#   QZL=$PWD/build/qzl STANDINS=$PWD/build/stand-ins bash tests/e2e/compile_kill_test.sh 40
. "$(dirname "$0")/lib.sh"
. "$E2E_DIR/fault_lib.sh"
need_strace

CALLS=(mkdirat symlinkat vfork pidfd_open poll waitid wait4 openat unlink unlinkat rmdir)
ARGS=(-q -t -a=arch.csv -g=page.html -j=3)
COMPILE=$'\n\nErrore nella compilazione di un robot!\n'

broken() { printf 'main() {\n  while (1) { drive(0, 50); }\n' > robots/r6.r; }

in_case reference
command_file torneo.rob 6 2 $(robots 6)
quiet_tournament reference "${ARGS[@]}"
REFERENCE=$(cat torneo.sco)

# The calls of the refused start, counted on a traced run.
POINTS=()
in_case count
command_file torneo.rob 6 2 $(robots 6)
broken
strace -qq -o "$SCRATCH/captured/trace" -e trace="$(IFS=,; echo "${CALLS[*]}")" "$QZL" "${ARGS[@]}" \
  </dev/null >/dev/null 2>&1
expect_eq "$?" 255 "traced refused start: status"
for call in "${CALLS[@]}"; do
  calls=$(grep -c "^$call(" "$SCRATCH/captured/trace")
  [ "$call" = openat ] || [ "$calls" -gt 0 ] || fail "the refused start makes no $call call"
  for ((n = 1; n <= calls; n++)); do POINTS+=("$call $n"); done
done

for t in $(trial_numbers ${#POINTS[@]} "$@"); do
  read -r call n <<< "${POINTS[$((t - 1))]}"
  what="trial $t (killed at $call $n)"
  echo "$what" >&2
  in_case "trial-$t"
  command_file torneo.rob 6 2 $(robots 6)
  broken
  qzl_killed_at "$call" "$n" "${ARGS[@]}"
  run_qzl_split "${ARGS[@]}"
  expect_eq "$RC" 255 "$what: broken restart status"
  expect_file_eq "$STDOUT_FILE" "$COMPILE" "$what: broken restart message"
  expect_eq "$(tail -n 1 "$STDERR_FILE")" "qzl: robots/r6.r: ** Error line 1 ** syntax error" \
    "$what: broken restart names the robot"
  for left in torneo torneo.lck torneo.dat torneo.log torneo.sco arch.csv page.html; do
    expect_absent "$left" "$what: after the broken restart"
  done
  robots 6 >/dev/null
  restart_agrees "$what" "$REFERENCE" "${ARGS[@]}"
  cd "$SCRATCH" && rm -rf "$CASE_DIR"
done
echo "${#POINTS[@]} kill points" >&2

finish
