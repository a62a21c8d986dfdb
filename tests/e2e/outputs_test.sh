#!/bin/bash
# The program's outputs, attacked: two outputs named as one file stop the
# start before anything is written; standard output that is a closed pipe
# fails the program with its cause on standard error, as any failed write.
. "$(dirname "$0")/lib.sh"

# Each pair names one file twice (t is the tournament's name, -d=t); the
# last case reaches the archive through a link.
while IFS='|' read -r what args; do
  in_case "same-$what"
  command_file torneo.rob 6 2 $(robots 6)
  echo keep > mine.txt
  ln -s arch.csv link.csv
  # shellcheck disable=SC2086
  run_qzl_split -q -d=t $args
  expect_eq "$RC" 255 "$what: status"
  expect_contains "$STDOUT_FILE" "Due file del torneo hanno lo stesso nome" "$what: message"
  expect_contains "$STDERR_FILE" "qzl: " "$what: the cause"
  [ -e arch.csv ] && fail "$what: the archive was written"
  expect_eq "$(cat mine.txt)" keep "$what: other files untouched"
  [ -e t.log ] && [ -s t.log ] && fail "$what: the log was written"
  expect_absent t "$what: the directory made for it"
  expect_absent t.lck "$what: its lock file"
done <<'CASES'
archive and page|-a=arch.csv -g=arch.csv
archive and results file|-a=t.sco
archive and save file|-a=t.dat
archive and lock file|-a=t.lck
page and log|-t -g=t.log
page and command file|-g=torneo.rob
archive through a link|-a=arch.csv -g=link.csv
page and results, written apart|-g=./t.sco
page and checkpoints' journal|-g=t.jnl
CASES
expect_eq "$(head -1 torneo.rob)" 6 "the command file untouched"

# Different names are no collision.
in_case apart
command_file torneo.rob 6 2 $(robots 6)
quiet_tournament "apart" -d=t -t -a=arch.csv -g=page.html

# A pipe whose reader has gone: the archive's message in quiet mode, and a
# failure's message, cannot be written.
closed_pipe() {
  python3 - "$QZL" "$@" <<'PY'
import os, subprocess, sys
r, w = os.pipe()
os.close(r)
sys.exit(subprocess.run(sys.argv[1:], stdin=subprocess.DEVNULL, stdout=w).returncode & 255)
PY
}
in_case closed-pipe
command_file torneo.rob 6 2 $(robots 6)
quiet_tournament "first start" -a=arch.csv
closed_pipe -q -a=arch.csv 2>"$SCRATCH/captured/stderr"
expect_eq "$?" 255 "closed pipe, credited: status"
expect_contains "$SCRATCH/captured/stderr" "qzl: uscita standard: Broken pipe" "closed pipe, credited: the cause"
command_file torneo.rob 6 2 $(robots 5) robots/none.r
closed_pipe -q 2>"$SCRATCH/captured/stderr"
expect_eq "$?" 255 "closed pipe, a failure: status"
expect_contains "$SCRATCH/captured/stderr" "qzl: " "closed pipe, a failure: the cause"

finish
