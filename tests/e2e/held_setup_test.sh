#!/bin/bash
# The set-up places nothing by the tournament directory's name: a directory
# replaced by a link to another between its making and its hold, or after
# its hold and before the robots' placing, never receives anything
# elsewhere. The program is stopped as it enters the call named (a
# debugger's catch point), the directory is swapped, and the program goes on.
. "$(dirname "$0")/lib.sh"
. "$E2E_DIR/fault_lib.sh"
need_strace
command -v gdb >/dev/null || { echo "no gdb: skipped" >&2; exit 77; }

# swapped_at CASE SYSCALL: qzl -q t.rob of four robots, whose directory t
# becomes a link to elsewhere (the directory itself moving to t.made) as the
# program enters its first call of SYSCALL; its streams in out and err.
swapped_at() {
  in_case "$1"
  mkdir elsewhere
  command_file t.rob 4 1 $(robots 4)
  gdb -nx -batch -q -ex "catch syscall $2" -ex "run -q t.rob </dev/null >out 2>err" \
    -ex "shell mv t t.made && ln -s elsewhere t" -ex delete -ex continue \
    "$QZL" </dev/null >/dev/null 2>&1
}

# --- after its making, before its hold (the made entries' record): refused ------
swapped_at before-hold fdatasync
expect_file_eq out $'\nImpossibile entrare nella directory t\n' "a link before the hold: message"
expect_contains err "qzl: t: " "a link before the hold: cause"
expect_tree "" "a link before the hold: nothing elsewhere" elsewhere
expect_tree "" "a link before the hold: nothing in the directory made" t.made

# --- after its hold, at the first robot: the robots go into the directory held ---
swapped_at after-hold symlinkat
expect_file_eq out $'\nLa directory t del torneo e\' stata spostata o sostituita\n' "a link after the hold: message"
expect_tree "" "a link after the hold: nothing elsewhere" elsewhere
expect_contains "$(tree_listing t.made)" "r4.r -> ../robots/r4.r" "a link after the hold: the robots in the directory held"
finish
