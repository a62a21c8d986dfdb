#!/bin/bash
# Reading the command file and building the tournament directory: every
# failure with its message, its status and what it leaves on disk, and the
# robot list as the engine receives it.
. "$(dirname "$0")/lib.sh"

ROB_ERROR=$'\nErrore nel file .rob\n'
ROBOT_ERROR=$'\nErrore nella compilazione di un robot\n'
LINK_ERROR=$'Errore nell\'apertura dei files\n'

# expect_cause WHAT CAUSE: the error output is the one line "qzl: CAUSE".
expect_cause() { expect_file_eq "$STDERR_FILE" "qzl: $2"$'\n' "$1: cause"; }

# run_failing WHAT EXPECTED-STDOUT ARGS...: a quiet run that must fail with
# exactly EXPECTED-STDOUT and status 255, without running the engine.
run_failing() {
  local what=$1 expected=$2
  shift 2
  rm -f "$ARGV_LOG"
  ENGINE_ARGV_LOG="$ARGV_LOG" run_qzl_split -q "$@"
  expect_eq "$RC" 255 "$what: status"
  expect_file_eq "$STDOUT_FILE" "$expected" "$what: message"
  expect_absent "$ARGV_LOG" "$what: engine never ran"
}

# --- faults in the counts and the list: nothing on disk -----------------------
# The message is the one it always was; the cause names the line and the
# word at fault. Each row: case | command file content (printf format) |
# extra arguments | cause
while IFS='|' read -r name content args cause; do
  in_case "$name"
  robots 4 >/dev/null
  # shellcheck disable=SC2059
  printf "$content" > torneo.rob
  before=$(tree_listing)
  # shellcheck disable=SC2086
  run_failing "$name" "$ROB_ERROR" $args
  expect_cause "$name" "$cause"
  expect_tree "$before" "$name: nothing on disk"
done <<'EOF'
robot count 0|0\n1\nrobots/r1.r\nrobots/r2.r\nrobots/r3.r\nrobots/r4.r\n||torneo.rob:1: 0 non va bene come numero dei robot (da 1 a 25)
robot count unreadable|quattro\n1\nrobots/r1.r\nrobots/r2.r\nrobots/r3.r\nrobots/r4.r\n||torneo.rob:1: "quattro" non e' il numero dei robot (da 1 a 25)
robot count after empty lines|\r\n\n  30\n1\n||torneo.rob:3: 30 non va bene come numero dei robot (da 1 a 25)
too many with -r|25\n1\n|-r=robots/r4.r|torneo.rob:1: 25 non va bene come numero dei robot (da 1 a 24)
empty file|||torneo.rob: manca il numero dei robot (da 1 a 25)
match count 0|4\n0\nrobots/r1.r\nrobots/r2.r\nrobots/r3.r\nrobots/r4.r\n||torneo.rob:2: 0 non va bene come numero delle partite per incontro (almeno 1)
match count unreadable|4\nx\nrobots/r1.r\nrobots/r2.r\nrobots/r3.r\nrobots/r4.r\n||torneo.rob:2: "x" non e' il numero delle partite per incontro (almeno 1)
match count missing|4\n||torneo.rob: manca il numero delle partite per incontro (almeno 1)
list too short|4\n1\nrobots/r1.r\nrobots/r2.r\nrobots/r3.r\n||torneo.rob: finisce dopo 3 dei 4 robot annunciati
list too short with -r|4\n1\nrobots/r1.r\nrobots/r2.r\nrobots/r3.r\n|-r=robots/r4.r|torneo.rob: finisce dopo 3 dei 4 robot annunciati
-m=0|4\n1\nrobots/r1.r\nrobots/r2.r\nrobots/r3.r\nrobots/r4.r\n|-m=0|-m=0: non va bene come numero delle partite per incontro (almeno 1)
-m=0 over a good count|4\n10\nrobots/r1.r\nrobots/r2.r\nrobots/r3.r\nrobots/r4.r\n|-m=0|-m=0: non va bene come numero delle partite per incontro (almeno 1)
EOF

# --- the directory exists already: refused, left untouched -------------------
for dir in torneo gara; do
  in_case "dir-exists-$dir"
  robots 4 >/dev/null
  command_file torneo.rob 4 1 robots/r1.r robots/r2.r robots/r3.r robots/r4.r
  mkdir "$dir"
  printf 'di un altro torneo\n' > "$dir/marker"
  before=$(tree_listing)
  args=()
  [ "$dir" = gara ] && args=(-d=gara)
  run_failing "existing directory $dir" \
    $'\n\nE\' in corso un\'altro torneo nella directory '"$dir"$' !\n\nSe la directory '"$dir"$' e\' stata creata da una esecuzione non andata a buon fine,\n eliminarla prima di lanciare QUARZEL v1.5\n\n\nAltrimenti utilizzare -d=xxxx per cambiare directory di destinazione\n' \
    "${args[@]}"
  expect_tree "$before" "existing directory $dir: untouched"
done

# --- faults while the robots are placed: the directory stays ------------------
# with its lock file beside it, so that the next start knows it for one left
# by a run.
# Each row: case | message (robot, link) | robot count | robot paths
# (blank-separated) | links expected in the directory afterwards, as
# name=target (blank-separated) | cause
while IFS='|' read -r name message count paths links cause; do
  in_case "$name"
  robots 4 >/dev/null
  make_robot other/r1.r
  make_robot robots/noext
  # shellcheck disable=SC2086
  command_file torneo.rob "$count" 1 $paths -- M=5 T
  case $message in
    robot) message=$ROBOT_ERROR ;;
    link) message=$LINK_ERROR ;;
  esac
  run_failing "$name" "$message"
  expect_cause "$name" "$cause"
  expected=$(for l in $links; do echo "torneo/${l%%=*} -> ${l#*=}"; done; echo "torneo/")
  expect_eq "$(tree_listing | grep '^torneo/')" "$(printf '%s\n' "$expected" | LC_ALL=C sort)" \
    "$name: the directory and the links made before the fault"
  # Neither sources nor log nor results were written: only the lock file.
  expect_eq "$(tree_listing | grep -v -e '^torneo/' -e '^robots/' -e '^other/')" \
    $'torneo.lck\ntorneo.rob' "$name: nothing else written"
  # The directory is the user's: made under the umask, never widened.
  expect_eq "$(stat -c %a torneo)" "$(printf '%o' $((0777 & ~$(umask))))" "$name: directory permissions"
done <<'EOF'
robot missing|robot|4|robots/r1.r robots/r2.r robots/none.r robots/r4.r|r1.r=../robots/r1.r r2.r=../robots/r2.r|robots/none.r: No such file or directory
first robot missing|robot|4|missing.r robots/r1.r robots/r2.r robots/r3.r||missing.r: No such file or directory
robot in a file|robot|4|robots/r1.r torneo.rob/r2.r robots/r3.r robots/r4.r|r1.r=../robots/r1.r|torneo.rob/r2.r: Not a directory
no extension|robot|4|robots/r1.r robots/noext robots/r3.r robots/r4.r|r1.r=../robots/r1.r noext=../robots/noext|robots/noext: non e' un robot .r o .pr
fewer robots than counted|robot|4|robots/r1.r robots/r2.r robots/r3.r|r1.r=../robots/r1.r r2.r=../robots/r2.r r3.r=../robots/r3.r|M=5: No such file or directory
EOF

# --- robot lists the engine could not play: refused before anything is made ------
# Two robots under one engine name (the report could not tell them apart,
# and the preprocessor's output would replace the other's link), and a name
# the engine would read as a switch. Each row: case | robot paths | cause.
while IFS='|' read -r name paths cause; do
  in_case "$name"
  robots 4 >/dev/null
  make_robot other/r1.r
  make_robot robots/-m1.r
  printf 'main() { }\n' > robots/r2.pr
  # shellcheck disable=SC2086
  command_file torneo.rob 4 1 $paths
  before=$(tree_listing)
  run_qzl_split -q
  expect_eq "$RC" 255 "$name: status"
  expect_file_eq "$STDOUT_FILE" $'\nErrore nel file .rob\n' "$name: message"
  expect_eq "$(cat "$STDERR_FILE")" "qzl: $cause" "$name: cause"
  expect_tree "$before" "$name: nothing made"
done <<'EOF'
same base name|robots/r1.r robots/r2.r other/r1.r robots/r4.r|other/r1.r: il motore lo chiamerebbe r1.r come robots/r1.r
robot twice|robots/r1.r robots/r2.r robots/r3.r robots/r2.r|robots/r2.r: il motore lo chiamerebbe r2.r come robots/r2.r
preprocessed to a taken name|robots/r2.r robots/r3.r robots/r2.pr robots/r4.r|robots/r2.pr: il motore lo chiamerebbe r2.r come robots/r2.r
name like a switch|robots/r1.r robots/-m1.r robots/r3.r robots/r4.r|robots/-m1.r: il motore leggerebbe il nome -m1.r come uno switch
EOF

# An absolute robot path gets an absolute link; the directory's permissions
# are the umask's.
in_case "absolute-link"
robots 4 >/dev/null
command_file torneo.rob 4 1 robots/r1.r "$CASE_DIR/robots/r2.r" robots/r3.r robots/missing.r
(umask 077 && run_qzl_split -q && echo "$RC" > "$SCRATCH/captured/rc")
expect_eq "$(cat "$SCRATCH/captured/rc")" 255 "absolute link: status"
expect_eq "$(readlink torneo/r2.r)" "$CASE_DIR/robots/r2.r" "absolute link: target"
expect_eq "$(readlink torneo/r1.r)" "../robots/r1.r" "relative link: target"
expect_eq "$(stat -c %A torneo)" drwx------ "umask 077: directory permissions"

# --- the preprocessor fails ---------------------------------------------------
# The message names the tournament directory, not the command file.
in_case "ppc-fails"
robots 4 >/dev/null
make_robot robots/bad.pr '#error not a robot'
command_file torneo.rob 4 1 robots/r1.r robots/r2.r robots/bad.pr robots/r4.r
run_failing "preprocessor fails" $'\nErrore nel file gara.rob\no nell\'utilizzo del preprocessore\n' -d=gara
expect_eq "$(tree_listing | grep '^gara/')" $'gara/\ngara/bad.pr -> ../robots/bad.pr\ngara/r1.r -> ../robots/r1.r\ngara/r2.r -> ../robots/r2.r' \
  "preprocessor fails: directory with the links"
expect_absent torneo "preprocessor fails: the directory is the -d name"

# --- robot lists that pass ----------------------------------------------------
# engine_names: the robot names of each engine run, sorted within the run.
engine_names() {
  local line
  cut -f4- "$ARGV_LOG" | while IFS= read -r line; do
    printf '%s\n' "$line" | tr '\t' '\n' | LC_ALL=C sort | tr '\n' ' '
    echo
  done
}

# -r=x.r: x.r is robot 0. In generation order only the last combination of
# five robots leaves robot 0 out.
in_case "extra-robot"
robots 4 >/dev/null
make_robot extra/x.r
command_file torneo.rob 4 1 robots/r1.r robots/r2.r robots/r3.r robots/r4.r
quiet_tournament "-r with four listed" -o -r=extra/x.r
expect_eq "$(engine_names)" "r1.r r2.r r3.r x.r 
r1.r r2.r r4.r x.r 
r1.r r3.r r4.r x.r 
r2.r r3.r r4.r x.r 
r1.r r2.r r3.r r4.r " "-r robot is robot 0 of five"
expect_eq "$(grep -c '\.r ' torneo.sco)" 5 "-r: five robots in the standings"

in_case "extra-robot-three"
robots 3 >/dev/null
make_robot extra/x.r
command_file torneo.rob 3 2 robots/r1.r robots/r2.r robots/r3.r
quiet_tournament "-r with three listed" -r=extra/x.r
expect_eq "$(engine_names)" "r1.r r2.r r3.r x.r " "-r with three robots: one combination of four"
expect_eq "$(grep -c '\.r ' torneo.sco)" 4 "-r with three: four robots in the standings"
expect_eq "$(grep ' x\.r ' torneo.sco | awk '{print $3}')" 2 "-r with three: x.r played"

# 'alpha.rob' passes the ".r" test; CR LF line ends are removed from paths.
in_case "alpha-rob"
robots 3 >/dev/null
make_robot robots/alpha.rob
printf '4\r\n2\r\nrobots/r1.r\r\nrobots/alpha.rob\r\nrobots/r2.r\r\nrobots/r3.r\r\n' > torneo.rob
quiet_tournament "alpha.rob with CR LF"
expect_eq "$(engine_names)" "alpha.rob r1.r r2.r r3.r " "alpha.rob: engine names"
expect_eq "$(cut -f3 "$ARGV_LOG")" "-m02" "CR LF: match count"
expect_exists robots/alpha.rob "alpha.rob: source kept"

finish
