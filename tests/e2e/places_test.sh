#!/bin/bash
# The program never changes its own directory: what lies in the tournament
# directory is reached through the descriptor it holds, and every child
# enters its directory itself (the engine the tournament directory or its
# work directory, the counting program the start directory). A tournament
# directory replaced while a run plays stops the program, and nothing is
# written or removed in the directory that took its name.
. "$(dirname "$0")/lib.sh"
. "$E2E_DIR/fault_lib.sh"
need_strace

# directory_calls PROGRAM ARGS...: how many calls of the program itself
# (not of its children) change its directory, on a run that must succeed;
# its engine runs logged in $ARGV_LOG, the directories it made in
# $SCRATCH/captured/trace.
directory_calls() {
  local program=$1 trace="$SCRATCH/captured/trace"
  shift
  rm -f "$ARGV_LOG"
  ENGINE_ARGV_LOG="$ARGV_LOG" strace -qq -o "$trace" -e trace=chdir,fchdir,mkdirat "$program" "$@" </dev/null >/dev/null 2>&1 ||
    fail "traced run of $program $* failed"
  grep -c '^f\?chdir(' "$trace"
}

# The directories the engine runs played in, one a line.
run_dirs() { cut -f1 "$ARGV_LOG" | sort -u; }

# --- a whole tournament, one run at a time and at -j=3 --------------------------------
# The counting program notes the directory it runs in.
printf '#!/bin/sh\npwd >> "%s/counted"\n' "$SCRATCH" > "$SCRATCH/count.sh"
chmod +x "$SCRATCH/count.sh"
for mode in sequential parallel; do
  args=(-q -t -a=arch.csv -g=page.html)
  [ "$mode" = parallel ] && args+=(-f -j=3)
  in_case "$mode"
  command_file torneo.rob 6 1 $(robots 6) -- M=5 "C=$SCRATCH/count.sh"
  rm -f "$SCRATCH/counted"
  expect_eq "$(directory_calls "$QZL" "${args[@]}")" 0 "$mode: directory changes"
  expect_absent torneo "$mode: directory removed"
  expect_exists torneo.sco "$mode: results"
  if [ "$mode" = parallel ]; then
    made=$(grep '^mkdirat(' "$SCRATCH/captured/trace" | grep -o '"run-[0-9]*\.d"' | tr -d '"' | sort -u)
    # A place that comes free may take the next run before the last place
    # is reached: the runs use some of the directories, and no other.
    expect_eq "$(LC_ALL=C comm -23 <(run_dirs | LC_ALL=C sort) <(echo "$made" | LC_ALL=C sort))" "" \
      "$mode: every run in a work directory made inside the tournament directory"
    [ -n "$(run_dirs)" ] || fail "$mode: no run in a work directory"
    expect_eq "$(echo "$made" | grep -c .)" 12 "$mode: the window's work directories"
  else
    expect_eq "$(run_dirs)" torneo "$mode: every run in the tournament directory"
  fi
  expect_eq "$(sort -u "$SCRATCH/counted")" "$CASE_DIR" "$mode: the counting program in the start directory"
done

# --- the tournament directory replaced while a run plays ------------------------------
# Renamed, and a directory of the user's own made under its name: the
# program stops after the entry, the renamed directory as it was and the
# new one untouched; the checkpoint stays in the start directory.
for mode in sequential parallel; do
  args=(-q)
  [ "$mode" = parallel ] && args+=(-f -j=2)
  in_case "replaced-$mode"
  command_file torneo.rob 5 1 $(robots 5) -- D=ris.sco M=1
  qzl_held_at 3 "${args[@]}"
  # At -j=2 run 3 may start before entry 1 is in (run 2 ended first): the
  # directory is replaced once an entry has been, as its checkpoint shows.
  wait_for_path torneo.dat
  mv torneo torneo.old
  mkdir torneo
  echo mine > torneo/notes.txt
  gate_release all
  bg_wait
  expect_eq "$RC" 255 "replaced $mode: status"
  expect_file_eq "$STDOUT_FILE" $'\nLa directory torneo del torneo e\' stata spostata o sostituita\n' \
    "replaced $mode: message"
  expect_eq "$(ls -A torneo)" notes.txt "replaced $mode: nothing made or removed in the new directory"
  expect_eq "$(cat torneo/notes.txt)" mine "replaced $mode: the user's file as it was"
  for r in 1 2 3 4 5; do expect_exists "torneo.old/r$r.r" "replaced $mode: robot r$r.r left in the renamed directory"; done
  expect_exists torneo.dat "replaced $mode: checkpoint in the start directory"
done

# --- the DOS build: its interpreter starts in the tournament directory -----------------
in_case dos
. "$E2E_DIR/dos_lib.sh"
dos_unpatched
command_file torneo.rob 5 1 $(dos_robots 5)
expect_eq "$(directory_calls "$QUARZEL")" 0 "DOS: directory changes"
expect_eq "$(run_dirs)" torneo "DOS: every run in the tournament directory"
expect_absent torneo "DOS: directory removed"
expect_exists torneo.sco "DOS: results"

finish
