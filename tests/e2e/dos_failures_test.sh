#!/bin/bash
# Failures of the DOS build: each one ends with status 255, its message and
# the engine copy removed; the tournament directory stays.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/dos_lib.sh"

dos_unpatched
ROBOTS=$(dos_robots 5)

# check_failed WHAT MESSAGE: status 255, the message at the end of the
# output, the directory left without its engine copy.
check_failed() {
  expect_eq "$RC" 255 "$1: status"
  expect_contains "$OUT" "$2" "$1: message"
  expect_exists torneo "$1: tournament directory left"
  expect_absent torneo/c.exe "$1: engine copy"
  rm -rf torneo torneo.dat
}

# The interpreter cannot be started for the second engine run (the robots'
# compile-only runs, "c<nul>L -c NAME", come before the first).
cat > comspec.sh <<'SH'
#!/bin/sh
case "$2" in "c<nul>L -l"*) chmod a-x "$0" ;; esac
exec "$STANDINS/command" "$@"
SH
chmod +x comspec.sh
command_file torneo.rob 5 1 $ROBOTS
COMSPEC="$SCRATCH/comspec.sh" run_quarzel
expect_eq "$(crlf_to_lf torneo.dat | sed -n 9p)" 4 "interpreter not started: the first entry kept"
check_failed "interpreter not started" $'\e[2J\e[H\nErrore DOS nell\'esecuzione di crobots.exe\nProgramma interrotto'
case "$OUT" in *CMDLINE*|*"-l200000"*) fail "the command line is not printed" ;; esac

# The engine writes no report: the interpreter started, so the report is read.
ENGINE_MODE=empty run_quarzel
check_failed "empty report" $'\n\nErrore nella compilazione di un robot!'

# A robot file that is not there, and one whose name lacks ".r".
command_file torneo.rob 4 1 'robots\r1.r' 'robots\r2.r' 'robots\missing.r' 'robots\r3.r'
run_quarzel
check_failed "missing robot" $'\nErrore nella compilazione di un robot'
make_robot robots/r1.txt
command_file torneo.rob 4 1 'robots\r1.r' 'robots\r2.r' 'robots\r1.txt' 'robots\r3.r'
run_quarzel
check_failed "robot without .r" $'\nErrore nella compilazione di un robot'

# Two robots one name apart only in case are one file on DOS.
mkdir -p other
make_robot other/R2.R
command_file torneo.rob 4 1 'robots\r1.r' 'robots\r2.r' 'other\R2.R' 'robots\r3.r'
run_quarzel
expect_eq "$RC" 255 "one name in two cases: status"
expect_contains "$OUT" $'\nErrore nel file .rob\n' "one name in two cases: message"
expect_contains "$OUT" "qzl: other\\R2.R: il motore lo chiamerebbe R2.R come robots\\r2.r" "one name in two cases: cause"
expect_absent torneo "one name in two cases: nothing made"

# A robot the engine copy does not compile ("c<nul>L -c NAME") stops the
# start before any match, with the engine's words: the directory, its
# engine copy and the robots' copies go, since nothing was played.
command_file torneo.rob 5 1 $ROBOTS
cp robots/r3.r r3.good
printf 'main() {\n' > robots/r3.r
ENGINE_ARGV_LOG="$SCRATCH/dos-argv" run_quarzel
expect_eq "$RC" 255 "robot the engine copy refuses: status"
expect_contains "$OUT" $'\n\nErrore nella compilazione di un robot!\nqzl: robots\\r3.r: ** Error line 1 ** syntax error' \
  "robot the engine copy refuses: message and the engine's words"
expect_absent torneo "robot the engine copy refuses: tournament directory"
expect_absent "$SCRATCH/dos-argv" "robot the engine copy refuses: no match played"
mv r3.good robots/r3.r

# No COMSPEC: the robots cannot be copied.
command_file torneo.rob 5 1 $ROBOTS
env -u COMSPEC "$QUARZEL" </dev/null >out.txt 2>&1
RC=$?
OUT=$(cat out.txt)
check_failed "no COMSPEC" "Errore nell'apertura dei files"

# The command-line limit: 123 characters run, 124 do not.
# "c<nul>L -l200000 -m01 -g " is 25 characters; each name adds its blank.
# Names that long only fit an engine that holds them: this one spaces out
# the names the stand-in prints glued to their positions.
printf '#!/bin/sh\n"$STANDINS/crobots" "$@" | sed -E "s/[(]([0-9])[)]([^ ])/(\\1) \\2/g"\n' > crobots.exe
chmod +x crobots.exe
long_name() { printf "%0$(($1 - 3))d$2.r" 0; }
mkdir -p lr
for n in 1 2 3; do make_robot "lr/$(long_name 24 $n)"; done
make_robot "lr/$(long_name 22 4)"
make_robot "lr/$(long_name 23 5)"
a=$(long_name 24 1) b=$(long_name 24 2) c=$(long_name 24 3)
command_file long.rob 4 1 "lr\\$a" "lr\\$b" "lr\\$c" "lr\\$(long_name 22 4)"
run_quarzel long
expect_eq "$RC" 0 "123-character engine line runs"
expect_absent long "directory after the 123-character run"
command_file long.rob 4 1 "lr\\$a" "lr\\$b" "lr\\$c" "lr\\$(long_name 23 5)"
run_quarzel long
expect_eq "$RC" 255 "124-character engine line status"
expect_contains "$OUT" $'\e[2J\e[H\nErrore DOS: riga di comando troppo lunga: 124 caratteri\nRidurre la lunghezza dei path dei robot (max CMDLINE = 123 caratteri)' "124-character message"
expect_absent long/c.exe "engine copy after the 124-character line"

finish
