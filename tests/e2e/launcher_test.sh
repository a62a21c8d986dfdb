# -e="COMMAND ARGS" and E= lines: the engine started through a launcher,
# which gets the engine's argument vector after its own words, keeps it over
# a save and a resume, names itself when it fails, and is stopped with
# SIGTERM first.
. "$(dirname "$0")/lib.sh"

robots 6 >/dev/null
ROBOTS=$(ls robots/*.r)
LAUNCH_LOG="$SCRATCH/captured/launch"
export LAUNCH_LOG

# launch: the launcher of these tests. It drops its own words (those that
# start with "--"), logs its work directory and the rest of its arguments,
# TAB-separated, in $LAUNCH_LOG, then by LAUNCH_MODE:
#   unset     runs the rest
#   exit      exits with status 7
#   term      runs the rest in the background; on SIGTERM logs "TERM DIR"
#             in $LAUNCH_LOG.term, stops it and exits, as srun does
#   stubborn  logs SIGTERM the same way but goes on until it is killed;
#             its process id is in $LAUNCH_LOG.pids
#   deaf      runs the rest deaf to SIGTERM; logs SIGTERM the same way and
#             stops the rest on the second one only, as srun does when the
#             first comes while it creates its job step
# With LAUNCH_FIRST=quit or fail, the run in run-1.d waits until
# LAUNCH_WAIT runs have logged (and so set their traps), then asks qzl to
# quit and runs the rest at once, without the engine's delay, or exits with
# status 7. A compile-only run (-c) is logged in $LAUNCH_LOG.compile alone
# and run as it is: the modes are for the match runs.
mkdir -p bin
cat > bin/launch <<'SH'
#!/bin/sh
while [ "${1#--}" != "$1" ]; do shift; done
dir=${PWD##*/}
case " $* " in *" -c "*)
  line=$dir
  for a in "$@"; do line="$line	$a"; done
  printf '%s\n' "$line" >> "$LAUNCH_LOG.compile"
  exec "$@" ;;
esac
child=
case ${LAUNCH_MODE:-} in
  term) trap 'echo "TERM $dir" >> "$LAUNCH_LOG.term"; [ -n "$child" ] && kill $child 2>/dev/null; wait; exit 143' TERM ;;
  stubborn)
    echo $$ >> "$LAUNCH_LOG.pids"
    trap 'echo "TERM $dir" >> "$LAUNCH_LOG.term"' TERM ;;
  deaf) trap 'echo "TERM $dir" >> "$LAUNCH_LOG.term"; [ -f "$LAUNCH_LOG.$dir" ] && { kill -KILL $child 2>/dev/null; wait; exit 143; }; : > "$LAUNCH_LOG.$dir"' TERM ;;
esac
line=$dir
for a in "$@"; do line="$line	$a"; done
printf '%s\n' "$line" >> "$LAUNCH_LOG"
if [ -n "${LAUNCH_FIRST:-}" ] && [ "$dir" = run-1.d ]; then
  i=0
  while [ "$(wc -l < "$LAUNCH_LOG")" -lt "$LAUNCH_WAIT" ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i + 1)); done
  [ "$LAUNCH_FIRST" = fail ] && exit 7
  "$QZL" quit .. >/dev/null
  unset ENGINE_DELAY_MS
  exec "$@"
fi
case ${LAUNCH_MODE:-} in
  exit) exit 7 ;;
  deaf)
    # The task is out of the signal's reach, as srun's is on its node.
    (trap '' TERM; exec "$@") &
    child=$!
    while kill -0 $child 2>/dev/null; do wait $child; done
    exit 0 ;;
  term)
    "$@" &
    child=$!
    wait $child
    exit $? ;;
  stubborn)
    "$@" &
    wait $!
    while :; do sleep 0.1; done ;;
esac
exec "$@"
SH
chmod +x bin/launch
export PATH="$SCRATCH/bin:$PATH"

# play NAME ARGS...: qzl -q ARGS on torneo.rob with a fixed schedule seed in
# a fresh directory NAME, the engine's arguments in NAME/argv; status in
# NAME/rc, output in NAME/out.txt and NAME/err.txt.
play() {
  local name=$1
  shift
  rm -rf "$name" && mkdir "$name" && cp -r robots torneo.rob "$name"/
  (cd "$name" && ENGINE_ARGV_LOG="$PWD/argv" with_fixed_time 4242 "$QZL" -q "$@" >out.txt 2>err.txt; echo $? >rc)
}


# args_of LOG: the arguments of each run in LOG, without the directory, sorted.
args_of() { cut -f2- "$1" | LC_ALL=C sort; }

# The launcher gets the engine's own arguments after its words, in the
# run's work directory, and the tournament is that of a plain run.
command_file torneo.rob 6 2 $ROBOTS -- T
play plain -j=1
for j in 1 3; do
  rm -f "$LAUNCH_LOG" "$LAUNCH_LOG.compile"
  play "through$j" -j=$j -e="launch  --opt"
  expect_eq "$(cat "through$j/rc")" 0 "-j=$j through a launcher: status"
  same plain "through$j" "-j=$j through a launcher"
  expect_eq "$(args_of "$LAUNCH_LOG")" "$(sed 's/^[^\t]*\t/crobots\t/' plain/argv | LC_ALL=C sort)" \
    "-j=$j: the launcher is given the engine's argument vector"
  expect_eq "$(args_of "through$j/argv")" "$(args_of plain/argv)" "-j=$j: the engine sees its usual arguments"
  # -j=3 plays in work directories run-1.d to run-12.d (a window of 4 x 3).
  expect_eq "$(cut -f1 "$LAUNCH_LOG" | LC_ALL=C sort -u | grep -cvx "$([ $j = 1 ] && echo torneo || echo 'run-\([1-9]\|1[0-2]\)\.d')")" \
    0 "-j=$j: the launcher runs in the work directory"
  # Each robot was compiled once through it first, in the tournament
  # directory or, with -j=3, in run-1.d to run-3.d.
  expect_eq "$(args_of "$LAUNCH_LOG.compile")" "$(for r in $ROBOTS; do printf 'crobots\t-c\t%s\n' "${r##*/}"; done)" \
    "-j=$j: the robots are compiled through the launcher"
  expect_eq "$(cut -f1 "$LAUNCH_LOG.compile" | LC_ALL=C sort -u | grep -cvx "$([ $j = 1 ] && echo torneo || echo 'run-[1-3]\.d')")" \
    0 "-j=$j: the compile runs play in the tournament's directories"
done

# E= lines name it too; -e wins over them, and "-e=" alone names none. A
# long E= line is read whole: the piece after its 79th character ("Xmode")
# must not turn X mode on.
long="--$(printf '%065d' 0) --Xmode"
command_file torneo.rob 6 2 $ROBOTS -- T "E=launch $long"
rm -f "$LAUNCH_LOG"
play line -j=2
same plain line "launcher of an E= line"
expect_eq "$(wc -l <"$LAUNCH_LOG")" "$(wc -l <plain/argv)" "E= line: every run through the launcher"
rm -f "$LAUNCH_LOG"
play nolauncher -j=2 -e=
same plain nolauncher "-e= over an E= line"
expect_absent "$LAUNCH_LOG" "-e= over an E= line: no launcher"
play other -j=2 -e="env"
same plain other "-e over an E= line"
expect_absent "$LAUNCH_LOG" "-e over an E= line: only the -e launcher"

# The save file keeps the launcher on E= lines, each no longer than one read
# of 79 characters; a resume uses it again, unless -e is given anew.
words=$(for i in $(seq 1 12); do printf ' --word%02d' "$i"; done)
in_case saved
cp -r "$SCRATCH/robots" .
command_file torneo.rob 6 2 $ROBOTS -- T
run_qzl_saved_at 3 torneo -q -e="launch$words"
expect_eq "$RC" 0 "save through a launcher: status"
expect_eq "$(grep '^E=' torneo.dat)" "$(printf '%s\n' "E=launch --word01 --word02 --word03 --word04 --word05 --word06 --word07" \
  "E=--word08 --word09 --word10 --word11 --word12")" "E= lines of the save file"
expect_eq "$(tail -n 2 torneo.dat | grep -vc '^E=')" 0 "E= lines last in the save file"
cp -r "$CASE_DIR" "$SCRATCH/cases/saved-e"
left=$(save_field torneo.dat 10)
rm -f "$LAUNCH_LOG"
"$QZL" -q >/dev/null 2>&1
expect_eq "$?" 0 "resumed with the saved launcher: status"
expect_eq "$(lines_of "$LAUNCH_LOG")" "$left" "resumed: the runs left go through the saved launcher"
cd "$SCRATCH/cases/saved-e" || exit 1
rm -f "$LAUNCH_LOG"
"$QZL" -q -e= >/dev/null 2>&1
expect_eq "$?" 0 "resumed with -e=: status"
expect_absent "$LAUNCH_LOG" "resumed with -e=: no launcher"
cd "$SCRATCH" || exit 1

# A launcher that is not there, or that fails, is an engine failure that
# names it on standard error; the command line it shows includes it.
command_file torneo.rob 6 2 $ROBOTS -- T
for j in 1 3; do
  play "missing$j" -j=$j -e="qzl-no-launcher -n1"
  expect_eq "$(cat "missing$j/rc")" 255 "-j=$j missing launcher: status"
  # The first robot's compile run is the first run that fails.
  expect_contains "missing$j/out.txt" "CMDLINE=qzl-no-launcher -n1 crobots </dev/null >L 2>&1 -c r1.r " \
    "-j=$j missing launcher: command line"
  expect_contains "missing$j/out.txt" "Programma interrotto" "-j=$j missing launcher: message"
  expect_eq "$(cat "missing$j/err.txt")" "qzl: lanciatore qzl-no-launcher non trovato nel PATH" \
    "-j=$j missing launcher: standard error"
  # Nothing was played: nothing of the tournament stays.
  expect_eq "$(cd "missing$j" && ls)" "$(printf 'out.txt\nerr.txt\nrc\nrobots\ntorneo.rob' | LC_ALL=C sort)" \
    "-j=$j missing launcher: nothing of the tournament left"
  LAUNCH_MODE=exit play "failing$j" -j=$j -e=launch
  expect_eq "$(cat "failing$j/rc")" 255 "-j=$j failing launcher: status"
  expect_eq "$(cat "failing$j/err.txt")" "qzl: lanciatore launch uscito con stato 7" "-j=$j failing launcher: standard error"
done

# no_engine_left WHAT: no engine run of this scratch directory is running.
no_engine_left() {
  local pid
  for pid in $(pgrep -f "crobots -l200000"); do
    case "$(readlink "/proc/$pid/cwd")" in "$SCRATCH"*) fail "$1: an engine run was not stopped" ;; esac
  done
}

# termed: the work directories whose launcher got SIGTERM (once or more).
termed() { LC_ALL=C sort -u "$LAUNCH_LOG.term" 2>/dev/null | tr '\n' ' '; }

# A quit stops the runs in flight with SIGTERM, which the launcher sees.
in_case quit
cp -r "$SCRATCH/robots" .
command_file torneo.rob 6 2 $ROBOTS -- T
rm -f "$LAUNCH_LOG" "$LAUNCH_LOG.term"
LAUNCH_MODE=term LAUNCH_FIRST=quit LAUNCH_WAIT=3 ENGINE_DELAY_MS=30000 qzl_bg -q -j=3 -e=launch
bg_wait 20
expect_eq "$RC" 0 "quit through a launcher: status"
expect_contains "$(termed)" "TERM run-2.d TERM run-3.d " "quit: the runs in flight got SIGTERM"
no_engine_left quit

# A failed run stops the runs in flight the same way.
rm -f "$LAUNCH_LOG" "$LAUNCH_LOG.term"
LAUNCH_MODE=term LAUNCH_FIRST=fail LAUNCH_WAIT=3 ENGINE_DELAY_MS=30000 qzl_bg -q -j=3 -e=launch
bg_wait 20
expect_eq "$RC" 255 "failure through a launcher: status"
# (A run started in a slot freed meanwhile may be stopped too.)
expect_contains "$(termed)" "TERM run-2.d TERM run-3.d " "failure: the runs in flight got SIGTERM"
no_engine_left failure
rm -rf torneo

# A launcher that outlives SIGTERM is killed after the grace (1 s in the
# program built for tests with short bounds).
rm -f "$LAUNCH_LOG" "$LAUNCH_LOG.term" "$LAUNCH_LOG.pids"
LAUNCH_MODE=stubborn LAUNCH_FIRST=quit LAUNCH_WAIT=3 ENGINE_DELAY_MS=30000 QZL=$QZL_SHORT_LIMITS qzl_bg -q -j=3 -e=launch
bg_wait 20
expect_eq "$RC" 0 "quit through a stubborn launcher: status"
expect_contains "$(termed)" "TERM run-2.d TERM run-3.d " "stubborn launchers got SIGTERM"
expect_contains "$STDERR_FILE" "esecuzioni ancora attive 1 s dopo SIGTERM: chiuse con SIGKILL" \
  "stubborn launchers: standard error"
for pid in $(cat "$LAUNCH_LOG.pids" 2>/dev/null); do
  kill -0 "$pid" 2>/dev/null && { fail "stubborn launcher $pid not killed"; kill -KILL "$pid"; }
done

# A launcher that misses the first SIGTERM is told again, and ends before
# the grace is out.
rm -f "$LAUNCH_LOG" "$LAUNCH_LOG".*
LAUNCH_MODE=deaf LAUNCH_FIRST=quit LAUNCH_WAIT=3 ENGINE_DELAY_MS=30000 qzl_bg -q -j=3 -e=launch
bg_wait 20
expect_eq "$RC" 0 "quit through a deaf launcher: status"
expect_eq "$(grep -c 'TERM run-2.d' "$LAUNCH_LOG.term")" 2 "a deaf launcher got SIGTERM twice"
expect_eq "$(cat "$STDERR_FILE")" "" "deaf launchers: nothing killed"
no_engine_left "deaf launchers"

# A second signal stops the runs in flight the same way, one run or several.
for j in 1 3; do
  in_case "abort$j"
  cp -r "$SCRATCH/robots" .
  command_file torneo.rob 6 2 $ROBOTS -- T
  rm -f "$LAUNCH_LOG" "$LAUNCH_LOG.term"
  LAUNCH_MODE=term ENGINE_DELAY_MS=30000 qzl_bg -q -j=$j -e=launch
  wait_lines "$LAUNCH_LOG" "$j"
  kill -INT "$BG_PID"
  sleep 0.2
  kill -INT "$BG_PID"
  bg_wait 20
  expect_eq "$RC" 255 "-j=$j two signals through a launcher: status"
  expect_contains "$STDOUT_FILE" "Interruzione richiesta durante il salvataggio: torneo non salvato" "-j=$j abort message"
  expect_eq "$(termed)" "$([ $j = 1 ] && echo "TERM torneo " || echo "TERM run-1.d TERM run-2.d TERM run-3.d ")" \
    "-j=$j two signals: every run in flight got SIGTERM"
  no_engine_left "-j=$j two signals"
done

finish
