#!/bin/bash
# kill -9 at each system call in turn that writes, renames, removes, syncs
# or cuts, of a tournament with the results archive, the page and the log:
# X mode one run at a time, four-robot mode without checkpoints (every
# restart then credits from the archive), Face2Face at -j=8, and a restart
# of the second killed in turn. One plain restart ends as an uninterrupted
# run, with the log, the archive and the standings in agreement
# (restart_agrees). A failed kill point is replayed
# by its trial number, from the source folder:
#   QZL=$PWD/build/qzl STANDINS=$PWD/build/stand-ins bash tests/e2e/kill_calls_test.sh 40
. "$(dirname "$0")/lib.sh"
. "$E2E_DIR/fault_lib.sh"
need_strace

CALLS=(write rename unlink unlinkat fdatasync ftruncate)
declare -A MODE_ARGS=([x]="-x" [no-checkpoints]="-k=0" [f2f]="-f -j=8")
declare -A REFERENCE
POINTS=()
for mode in x no-checkpoints f2f; do
  # shellcheck disable=SC2206
  args=(-q -t -a=arch.csv -g=page.html ${MODE_ARGS[$mode]})
  in_case "reference-$mode"
  command_file torneo.rob 6 2 $(robots 6)
  quiet_tournament "reference $mode" "${args[@]}"
  REFERENCE[$mode]=$(cat torneo.sco)
  in_case "count-$mode"
  command_file torneo.rob 6 2 $(robots 6)
  while read -r call calls; do
    for ((n = 1; n <= calls; n++)); do POINTS+=("$mode $call $n"); done
  done < <(count_each_call "$(IFS=,; echo "${CALLS[*]}")" "${args[@]}")
done

# A restart killed in turn: without checkpoints, killed first at the write
# of the archive's thirteenth line (a row's, its report copied to the log),
# then the restart at each call that cuts, renames or removes (the log cut
# back for the archive's last row among them). The write is found by its
# file: a sanitizer build makes writes of its own in between.
in_case count-first
command_file torneo.rob 6 2 $(robots 6)
strace -qq -y -o "$SCRATCH/captured/trace" -e trace=write "$QZL" -q -t -a=arch.csv -g=page.html -k=0 \
  </dev/null >/dev/null 2>&1 || fail "traced run for the first kill failed"
FIRST="write $(grep '^write(' "$SCRATCH/captured/trace" | grep -n '/arch\.csv>' | sed -n 13p | cut -d: -f1)"
[ "$FIRST" != "write " ] || fail "the archive's thirteenth line was never written"
in_case count-restart
command_file torneo.rob 6 2 $(robots 6)
# shellcheck disable=SC2086
qzl_killed_at $FIRST -q -t -a=arch.csv -g=page.html -k=0
while read -r call calls; do
  [ "$call" != ftruncate ] || [ "$calls" -gt 0 ] || fail "restart: the log was not cut back"
  for ((n = 1; n <= calls; n++)); do POINTS+=("restart $call $n"); done
done < <(count_each_call ftruncate,rename,unlink,unlinkat -q -t -a=arch.csv -g=page.html -k=0)
MODE_ARGS[restart]="-k=0"
REFERENCE[restart]=${REFERENCE[no-checkpoints]}

for t in $(trial_numbers ${#POINTS[@]} "$@"); do
  read -r mode call n <<< "${POINTS[$((t - 1))]}"
  what="trial $t ($mode, killed at $call $n)"
  echo "$what" >&2
  # shellcheck disable=SC2206
  args=(-q -t -a=arch.csv -g=page.html ${MODE_ARGS[$mode]})
  in_case "trial-$t"
  command_file torneo.rob 6 2 $(robots 6)
  # shellcheck disable=SC2086
  [ "$mode" = restart ] && qzl_killed_at $FIRST "${args[@]}"
  qzl_killed_at "$call" "$n" "${args[@]}"
  restart_agrees "$what" "${REFERENCE[$mode]}" "${args[@]}"
  cd "$SCRATCH" && rm -rf "$CASE_DIR"
done
echo "${#POINTS[@]} kill points" >&2

finish
