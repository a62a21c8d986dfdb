# The engine as the tournament starts it: its arguments, directory and
# streams, one run per entry or one per match in X mode, and how failed
# runs and bad reports stop the tournament.
. "$(dirname "$0")/lib.sh"

PREFIX='crobots </dev/null >L 2>/dev/null -l200000'
COMPILE_MESSAGE=$'\n\nErrore nella compilazione di un robot!\n'

# setup_case NAME MATCHES ROBOT...: a case directory holding robots/ROBOT
# for every name and a torneo.rob listing them.
setup_case() {
  local name=$1 matches=$2 robot paths=()
  shift 2
  in_case "$name"
  for robot in "$@"; do
    make_robot "robots/$robot"
    paths+=("robots/$robot")
  done
  command_file torneo.rob "$#" "$matches" "${paths[@]}"
}

# sorted_names LINE: the robot names of an argv log line, sorted, blank-separated.
sorted_names() { printf '%s\n' "$1" | cut -f4- | tr '\t' '\n' | LC_ALL=C sort | paste -sd' '; }

# cmdline_of LINE: the command line qzl shows for the run an argv log line records.
cmdline_of() { printf '%s %s ' "$PREFIX" "$(printf '%s\n' "$1" | cut -f3- | tr '\t' ' ')"; }

# --- the argument vector -----------------------------------------------------
# check_argv WHAT FIELD NAMES RUNS COMBOS: every line of ./argv has the
# directory torneo, -l200000, the count FIELD and NAMES robot names; each
# entry is RUNS consecutive lines naming the same robots; the entries name
# the combinations COMBOS (sorted, one per line) once each.
check_argv() {
  local what=$1 field=$2 names=$3 runs=$4 combos=$5 line n=0 bad=0
  expect_exists argv "$what"
  [ -f argv ] || return
  while IFS= read -r line; do
    n=$((n + 1))
    [ "$(printf '%s\n' "$line" | cut -f1-3)" = "torneo	-l200000	$field" ] || bad=1
    [ "$(printf '%s\n' "$line" | awk -F'\t' '{ print NF }')" = $((3 + names)) ] || bad=1
  done < argv
  [ $bad = 0 ] || { fail "$what: an engine run got other arguments"; cat argv >&2; }
  local actual_combos
  actual_combos=$(while IFS= read -r line; do sorted_names "$line"; done < argv | awk -v r="$runs" '
      { if ((NR - 1) % r == 0) { first = $0; print } else if ($0 != first) print "SPLIT ENTRY: " $0 }' |
    LC_ALL=C sort)
  expect_eq "$actual_combos" "$combos" "$what: combinations played, $runs run(s) each"
}

# argv_case NAME WHAT FIELD NAMES RUNS COMBOS QZL-ARGS... -- ROBOTS...
argv_case() {
  local name=$1 what=$2 field=$3 names=$4 runs=$5 combos=$6 args=()
  shift 6
  while [ "$1" != "--" ]; do args+=("$1"); shift; done
  shift
  setup_case "$name" "$@"
  ENGINE_ARGV_LOG="$PWD/argv" run_qzl_split -q "${args[@]}" torneo.rob
  expect_eq "$RC" 0 "$what: status"
  check_argv "$what" "$field" "$names" "$runs" "$combos"
}

FOUR=$'a.r b.r c.r d.r'
FIVE=$'a.r b.r c.r d.r\na.r b.r c.r e.r\na.r b.r d.r e.r\na.r c.r d.r e.r\nb.r c.r d.r e.r'
PAIRS3=$'a.r b.r\na.r c.r\nb.r c.r'

argv_case four5 "four robots, 5 matches" -m05 4 1 "$FOUR" -- 5 a.r b.r c.r d.r
argv_case f2f5 "Face2Face, 5 matches" -m0005 2 1 "$PAIRS3" -f -- 5 a.r b.r c.r
argv_case four12 "-m=12" -m12 4 1 "$FIVE" -m=12 -- 3 a.r b.r c.r d.r e.r
argv_case f2f7 "Face2Face, -m=7" -m0007 2 1 "a.r b.r" -f -m=7 -- 3 a.r b.r
argv_case xfour "X mode, 3 matches" -m01 4 3 "$FIVE" -x -- 3 a.r b.r c.r d.r e.r
xfour_log=$(cat argv)
argv_case xf2f "X mode, Face2Face, 3 matches" -m0001 2 3 "$PAIRS3" -f -x -- 3 a.r b.r c.r
argv_case xone "X mode, 1 match" -m01 4 1 "$FIVE" -x -- 1 a.r b.r c.r d.r e.r

# The robots are shuffled anew before every run: over the 15 runs of the X
# mode tournament the robots do not keep one order per entry.
reorders=$(printf '%s\n' "$xfour_log" | cut -f4- | awk '
  (NR - 1) % 3 != 0 && $0 != prev { n++ } { prev = $0 } END { print n + 0 }')
[ "$reorders" -gt 0 ] || fail "X mode: every entry kept one robot order over its three runs"

# Across tournaments started at different times the order of one entry varies.
setup_case orders 1 a.r b.r c.r d.r
for t in 1000 2000 3000 4000 5000 6000; do
  rm -rf torneo
  ENGINE_ARGV_LOG="$PWD/argv" with_fixed_time "$t" "$QZL" -q </dev/null >/dev/null 2>&1
done
expect_eq "$(wc -l < argv)" 6 "orders: one run per tournament"
[ "$(cut -f4- argv | sort -u | wc -l)" -gt 1 ] || fail "the robots of the one entry always came in the same order"

# Directory and standard streams of the engine: a probe in front of the
# stand-in. Each robot's compile-only run comes first, its error output in
# its listing.
setup_case streams 2 a.r b.r c.r d.r
mkdir probe
cat > probe/crobots <<PROBE
#!/bin/sh
echo "\$(basename "\$(pwd -P)") \$(readlink /proc/\$\$/fd/0) \$(readlink /proc/\$\$/fd/1) \$(readlink /proc/\$\$/fd/2)" >> '$PWD/probe.log'
exec '$STANDINS/crobots' "\$@"
PROBE
chmod +x probe/crobots
PATH="$PWD/probe:$PATH" run_qzl_split -q
expect_eq "$RC" 0 "probe: status"
compiled="torneo /dev/null $(pwd -P)/torneo/L $(pwd -P)/torneo/L"
expect_file_eq probe.log "$compiled
$compiled
$compiled
$compiled
torneo /dev/null $(pwd -P)/torneo/L /dev/null
" "engine directory, stdin, stdout and stderr"

# --- failed engine runs ------------------------------------------------------
# check_abort WHAT EXPECTED-CMDLINE: the output, status and what stays behind.
check_abort() {
  expect_eq "$RC" 255 "$1: status"
  expect_file_eq "$STDOUT_FILE" $'\nCMDLINE='"$2"$'\n\nProgramma interrotto\n' "$1: message"
  local robot
  for robot in a.r b.r c.r d.r e.r; do
    [ -L "torneo/$robot" ] || fail "$1: link torneo/$robot not left behind"
  done
  expect_exists torneo/L "$1: report file"
  expect_absent torneo.sco "$1: results file"
  expect_absent torneo.dat "$1: save file"
  # No entry was completed, so the next start cleans the directory the run
  # left and plays the tournament anew.
  run_qzl_split -q
  expect_eq "$RC" 0 "$1: a later start plays"
  expect_file_eq "$STDERR_FILE" "qzl: torneo: directory lasciata da un'esecuzione interrotta, ripulita
" "$1: a later start says why it goes on"
  expect_exists torneo.sco "$1: a later start's results"
  expect_absent torneo "$1: a later start's directory removed"
}

# The failing engine logs its arguments; a missing engine shows the command
# of the same first run, since the time fixes the order.
setup_case exit 1 a.r b.r c.r d.r e.r
ENGINE_MODE=exit ENGINE_ARGV_LOG="$PWD/argv" with_fixed_time 1234 run_qzl_split -q
expect_eq "$(wc -l < argv)" 1 "exit: engine runs"
first_run=$(cmdline_of "$(cat argv)")
check_abort "engine exits with status 3" "$first_run"

setup_case signal 1 a.r b.r c.r d.r e.r
ENGINE_MODE=signal ENGINE_ARGV_LOG="$PWD/argv" with_fixed_time 1234 run_qzl_split -q
expect_eq "$(cmdline_of "$(cat argv)")" "$first_run" "signal: the run's command line"
check_abort "engine killed by a signal" "$first_run"

# A missing engine fails the first robot's compile-only run: nothing was
# played, so nothing of the tournament stays, and a later start plays.
setup_case missing 1 a.r b.r c.r d.r e.r
if PATH=/usr/bin:/bin command -v crobots >/dev/null; then
  echo "note: a crobots lies in /usr/bin or /bin; missing-engine case skipped" >&2
else
  PATH=/usr/bin:/bin with_fixed_time 1234 run_qzl_split -q
  expect_eq "$RC" 255 "no crobots on PATH: status"
  expect_file_eq "$STDOUT_FILE" $'\nCMDLINE=crobots </dev/null >L 2>&1 -c a.r \n\nProgramma interrotto\n' \
    "no crobots on PATH: message"
  expect_file_eq "$STDERR_FILE" "qzl: crobots non trovato nel PATH
" "no crobots on PATH: cause"
  expect_tree "$(printf '%s\n' robots/ robots/a.r robots/b.r robots/c.r robots/d.r robots/e.r torneo.rob)" \
    "no crobots on PATH: nothing of the tournament left"
  run_qzl_split -q
  expect_eq "$RC" 0 "no crobots on PATH: a later start plays"
  expect_file_eq "$STDERR_FILE" "" "no crobots on PATH: a later start finds nothing to clean"
fi

# A run failing in the middle: the two entries before it are counted (the
# results file, refreshed after every entry, shows them), nothing after it.
setup_case middle 1 a.r b.r c.r d.r e.r
printf 'M=1\nD=ris.sco\n' >> torneo.rob
ENGINE_MODE=exit ENGINE_FAIL_AT=3 ENGINE_COUNTER="$PWD/count" ENGINE_ARGV_LOG="$PWD/argv" run_qzl_split -q
expect_eq "$RC" 255 "failing third run: status"
expect_eq "$(wc -l < argv)" 3 "failing third run: engine runs"
expect_file_eq "$STDOUT_FILE" $'\nCMDLINE='"$(cmdline_of "$(sed -n 3p argv)")"$'\n\nProgramma interrotto\n' \
  "failing third run: message"
expect_eq "$(head -n 1 ris.sco)" " Risultati dopo 2 incontri su 5 (40 %):" "failing third run: last standings"
expect_eq "$(played_total ris.sco)" 8 "failing third run: matches counted"
expect_exists torneo "failing third run: tournament directory"
# The checkpoint holds the two entries: a restart plays the other three.
expect_eq "$(sed -n 9p torneo.dat)" 3 "failing third run: checkpoint's remaining entries"
ENGINE_ARGV_LOG="$PWD/argv" run_qzl_split -q
expect_eq "$RC" 0 "failing third run: restart status"
expect_eq "$(wc -l < argv)" 6 "failing third run: restart plays the three entries left"
expect_eq "$(played_total ris.sco)" 20 "failing third run: every entry counted once"
expect_absent torneo.dat "failing third run: checkpoint removed at the end"

# --- bad reports -------------------------------------------------------------
# bad_report NAME WHAT ENV QZL-ARGS -- ROBOTS: the compile message, status 255.
bad_report() {
  local name=$1 what=$2 env=$3 args=()
  shift 3
  while [ "$1" != "--" ]; do args+=("$1"); shift; done
  shift
  setup_case "$name" 2 "$@"
  [ -f robots/bad.r ] && printf 'main() { while (1) { drive(0, 50); }\n' > robots/bad.r
  # shellcheck disable=SC2086
  env $env "$QZL" -q "${args[@]}" </dev/null >out 2>err
  RC=$?
  expect_eq "$RC" 255 "$what: status"
  expect_file_eq out "$COMPILE_MESSAGE" "$what: message"
  expect_exists torneo/L "$what: report left behind"
  expect_absent torneo.sco "$what: results file"
}

bad_report empty4 "empty report, four robots" ENGINE_MODE=empty -- a.r b.r c.r d.r
bad_report emptyf "empty report, Face2Face" ENGINE_MODE=empty -f -- a.r b.r
# A robot the engine does not compile is refused before any match is played.
for switches in "" -f; do
  setup_case "brace$switches" 2 a.r b.r bad.r c.r
  printf 'main() { while (1) { drive(0, 50); }\n' > robots/bad.r
  # shellcheck disable=SC2086
  ENGINE_ARGV_LOG="$PWD/argv" run_qzl_split -q $switches
  expect_eq "$RC" 255 "robot with unbalanced braces $switches: status"
  expect_file_eq "$STDOUT_FILE" "$COMPILE_MESSAGE" "robot with unbalanced braces $switches: message"
  expect_file_eq "$STDERR_FILE" "qzl: robots/bad.r: ** Error line 1 ** syntax error
" "robot with unbalanced braces $switches: the robot and the engine's words"
  expect_absent argv "robot with unbalanced braces $switches: no match played"
  expect_absent torneo "robot with unbalanced braces $switches: no tournament directory"
done
bad_report big4 "one huge word, four robots" "ENGINE_MODE=bigword ENGINE_BYTES=3000000" -- a.r b.r c.r d.r
bad_report bigf "one huge word, Face2Face" "ENGINE_MODE=bigword ENGINE_BYTES=3000000" -f -- a.r b.r

# A long report (thousands of lines before the result block) counts exactly
# like the short one.
setup_case long 4 a.r b.r c.r d.r e.r f.r
ENGINE_SEED=11 with_fixed_time 100 run_qzl_split -q
expect_eq "$RC" 0 "short reports: status"
mv torneo.sco short.sco
ENGINE_SEED=11 ENGINE_MODE=long ENGINE_LINES=5000 with_fixed_time 200 run_qzl_split -q
expect_eq "$RC" 0 "long reports: status"
cmp -s torneo.sco short.sco || { fail "long reports: results differ"; diff short.sco torneo.sco >&2; }
[ "$(played_total torneo.sco)" = 240 ] || fail "long reports: $(played_total torneo.sco) matches counted, not 240"

finish
