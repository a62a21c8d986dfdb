#!/bin/bash
# Two tournaments that share one results archive: a resume cuts back only
# the rows its own tournament wrote after its save, the other's rows stay,
# and a kill at each step of that cut loses no row of either.
. "$(dirname "$0")/lib.sh"
. "$E2E_DIR/fault_lib.sh"
need_strace

CHECK="python3 $E2E_DIR/archive_check.py"
A_NAMES="r1.r r2.r r3.r r4.r r5.r r6.r"
B_NAMES="s1.r s2.r s3.r s4.r s5.r"

# The robots of b: other names, other sources.
b_robots() {
  local i
  for i in 1 2 3 4 5; do
    make_robot "robots/s$i.r" "main() { int y; y = $i * 5; while (y) { y = y - 1; } } /* other $i */"
    echo "robots/s$i.r"
  done
}

in_case reference
command_file a.rob 6 2 $(robots 6)
quiet_tournament "a alone" -d=a -a=arch.csv a.rob
A_REFERENCE=$(cat a.sco)

# shared CASE [KILL-CALL N]: a saved at its fifth run, a row it wrote after
# its save, b played whole, another such row; then a resumed (killed first
# at its Nth KILL-CALL on the archive's files when asked) and finished.
shared() {
  local what=$1
  in_case "$what"
  command_file a.rob 6 2 $(robots 6)
  command_file b.rob 5 2 $(b_robots)
  run_qzl_saved_at 5 a -q -d=a -a=arch.csv a.rob
  expect_eq "$RC" 0 "$what: a saved"
  $CHECK next-row arch.csv a.dat >> arch.csv
  run_qzl_split -q -d=b -a=arch.csv b.rob
  expect_eq "$RC" 0 "$what: b"
  cp b.sco b.whole
  $CHECK next-row arch.csv a.dat >> arch.csv
  if [ $# -ge 3 ]; then
    # The Nth such call on the archive's files, counted on a copy of the
    # case: other files' calls (the lock file's record) come before them.
    rm -rf "$CASE_DIR.count" && cp -a "$CASE_DIR" "$CASE_DIR.count"
    (cd "$CASE_DIR.count" && strace -qq -y -o "$SCRATCH/captured/trace" -e trace="$2" "$QZL" -q -d=a a.rob \
      </dev/null >/dev/null 2>&1)
    local n
    n=$(grep "^$2(" "$SCRATCH/captured/trace" | grep -n 'arch\.csv' | sed -n "$3p" | cut -d: -f1)
    [ -n "$n" ] || fail "$what: no call $2 $3 on the archive"
    qzl_killed_at "$2" "${n:-0}" -q -d=a a.rob
    [ -e arch.csv.cut ] || [ -e arch.csv.cut.new ] || fail "$what: the kill missed the cut"
  fi
  run_qzl_split -q -d=a a.rob
  expect_eq "$RC" 0 "$what: a resumed"
  expect_eq "$(cat a.sco)" "$A_REFERENCE" "$what: a's standings"
  sets=$($CHECK sets arch.csv) || { fail "$what: archive not whole"; return; }
  expect_eq "$(echo "$sets" | grep -c 'r1.r\|r2.r\|r6.r')" 15 "$what: a's combinations"
  expect_eq "$(echo "$sets" | grep -c 's1.r\|s2.r')" 5 "$what: b's combinations"
  [ -z "$(echo "$sets" | awk '$NF != 1')" ] || fail "$what: combinations archived more than once"
  # shellcheck disable=SC2086
  expect_eq "$($CHECK standings arch.csv 3 1 $B_NAMES | grep -v 'not a robot')" "$(cat b.whole)" "$what: b's rows"
  expect_absent arch.csv.cut "$what: the cut finished"
  expect_absent arch.csv.cut.new "$what: nothing left of the cut"
}
shared "resume"
expect_contains "$STDERR_FILE" "qzl: arch.csv: tolti " "resume: said on standard error"
# The cut's steps: the file of the rows kept put in place, the archive cut,
# the rows kept appended and synced.
shared "killed at the rename" rename 1
shared "killed at the cut" ftruncate 1
shared "killed at the sync" fdatasync 1

# While b plays, a is resumed, cuts, plays and ends, many of b's rows
# written between its own: each tournament's rows come out whole and once.
in_case concurrent
command_file a.rob 6 2 $(robots 6)
command_file b.rob 5 60 $(b_robots)
run_qzl_saved_at 5 a -q -d=a -a=arch.csv a.rob
expect_eq "$RC" 0 "concurrent: a saved"
$CHECK next-row arch.csv a.dat >> arch.csv
ENGINE_DELAY_MS=5 qzl_bg -q -x -j=4 -d=b -a=arch.csv b.rob
B_PID=$BG_PID
wait_lines arch.csv 30 || true
run_qzl_split -q -d=a a.rob
expect_eq "$RC" 0 "concurrent: a resumed"
kill -0 "$B_PID" 2>/dev/null && echo "concurrent: b still played as a ended" >&2
BG_PID=$B_PID
bg_wait 120
expect_eq "$RC" 0 "concurrent: b"
expect_eq "$(cat a.sco)" "$A_REFERENCE" "concurrent: a's standings"
sets=$($CHECK sets arch.csv) || fail "concurrent: archive not whole"
expect_eq "$(echo "$sets" | grep -c 'r1.r\|r2.r\|r6.r')" 15 "concurrent: a's combinations"
expect_eq "$(echo "$sets" | grep -c 's1.r\|s2.r')" 5 "concurrent: b's combinations"
[ -z "$(echo "$sets" | awk '$NF != 1')" ] || fail "concurrent: combinations archived more than once"
# shellcheck disable=SC2086
expect_eq "$($CHECK standings arch.csv 3 1 $B_NAMES | grep -v 'not a robot')" "$(cat b.sco)" "concurrent: b's rows"

finish
