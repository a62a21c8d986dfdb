#!/bin/bash
# Reports the engine did not finish, or that hold counts no run can have,
# are refused like a robot that did not compile: nothing is counted, and
# standard error says what was wrong with the report (and when the disk is
# full, that it is).
. "$(dirname "$0")/lib.sh"

COMPILE=$'\n\nErrore nella compilazione di un robot!\n'

# wrapper NAME SCRIPT: an engine, first on PATH for the next run, that runs
# the stand-in into "full" and passes its report on as SCRIPT turns it.
wrapper() {
  mkdir -p "$CASE_DIR/wrap"
  { printf '#!/bin/bash\n'; pass_compile_runs "$STANDINS/crobots"
    printf '"%s/crobots" "$@" >full\nrc=$?\n%s\nrm -f full\nexit $rc\n' "$STANDINS" "$2"; } >"$CASE_DIR/wrap/crobots"
  chmod +x "$CASE_DIR/wrap/crobots"
}

# refused WHAT CAUSE [ENV...]: the four-robot tournament with the wrapper
# stops at its first report with the compile message, standard error says
# CAUSE, and nothing was counted (no results file).
refused() {
  local what=$1 cause=$2
  shift 2
  STDOUT_FILE="$SCRATCH/captured/stdout"
  STDERR_FILE="$SCRATCH/captured/stderr"
  env "$@" PATH="$CASE_DIR/wrap:$PATH" "$QZL" -q </dev/null >"$STDOUT_FILE" 2>"$STDERR_FILE"
  RC=$?
  expect_eq "$RC" 255 "$what: status"
  expect_file_eq "$STDOUT_FILE" "$COMPILE" "$what: message"
  expect_contains "$STDERR_FILE" "qzl: torneo/L: $cause" "$what: cause"
  expect_absent torneo.sco "$what: nothing counted"
}

case_of() {
  in_case "$1"
  command_file torneo.rob 4 10 $(robots 4)
}

# --- cut short --------------------------------------------------------------
# The engine ended inside its last line: the report holds every group, but
# the last one's line has no end ("ties=1" may be "ties=10" cut short).
case_of no-line-end
wrapper engine 'printf "%s" "$(sed "\$ s/[[:space:]]*\$//" full)"'
refused "last line without its end" "il resoconto del motore e' troncato: l'ultima riga non finisce"

# The 1.2 engine opens with its banner and closes with another; a report
# that ends after an earlier match's score block, at a line end, is cut.
case_of no-closing-banner
wrapper engine 'awk "/^Match  *2:/ { exit } { print }" full'
refused "1.2 report without its closing banner" \
  "il resoconto del motore e' troncato: manca la chiusura \"Match play finished.\"" ENGINE_BANNER=1.2
# The 1.1 engine prints neither banner on its report: such a report is whole.
case_of classic
ENGINE_BANNER=1.1 quiet_tournament "1.1 report without banners"
case_of whole-1.2
ENGINE_BANNER=1.2 quiet_tournament "1.2 report with both banners"

# --- empty ----------------------------------------------------------------------
case_of empty
wrapper engine ': >/dev/null'
refused "empty report" "il resoconto del motore e' vuoto"
expect_eq "$(grep -c disco "$STDERR_FILE")" 0 "empty report: the disk is not blamed"

# --- impossible counts ----------------------------------------------------------
case_of too-many-wins
wrapper engine 'sed -E "s/wins=[0-9]+/wins=99/" full'
refused "99 wins of 10" "risultati impossibili per r"
expect_contains "$STDERR_FILE" ": 99 vinte e " "99 wins of 10: the counts"
case_of negative-ties
wrapper engine 'sed -E "s/ties=[0-9]+/ties=-7/" full'
refused "-7 ties" "risultati impossibili per r"
expect_contains "$STDERR_FILE" " vinte e -7 patte su 10 partite" "-7 ties: the counts"

# --- a full disk ------------------------------------------------------------------
# As root, the case directory is a small tmpfs in a mount namespace of its
# own. The engine's report outgrows it and is cut at a page; then the disk
# fills up before the engine writes anything at all.
if [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; then
  case_of disk-full
  mkdir small
  unshare -m bash -c '
    mount -t tmpfs -o size=64k tmpfs small || exit 1
    cp -r robots torneo.rob small/ && cd small || exit 1
    mkdir -p ../wrap ../fill
    # The real engine ends with status 0 when its writes fail; the stand-in
    # does not, so the wrappers say 0.
    printf "#!/bin/bash\n\"%s/crobots\" \"\$@\"\nexit 0\n" "$STANDINS" >../wrap/crobots
    # The robots compile before the disk fills up.
    printf "#!/bin/bash\ncase \" \$* \" in *\" -c \"*) exec \"%s/crobots\" \"\$@\" ;; esac\n" "$STANDINS" >../fill/crobots
    printf "cat /dev/zero >../filler 2>/dev/null\n\"%s/crobots\" \"\$@\"\nexit 0\n" "$STANDINS" >>../fill/crobots
    chmod +x ../wrap/crobots ../fill/crobots
    ENGINE_MODE=long ENGINE_LINES=5000 PATH="$PWD/../wrap:$PATH" "$QZL" -q </dev/null >../out1.txt 2>../err1.txt
    echo $? >../rc1
    rm -rf torneo torneo.lock
    PATH="$PWD/../fill:$PATH" "$QZL" -q </dev/null >../out2.txt 2>../err2.txt; echo $? >../rc2' ||
    fail "disk full: no small file system"
  expect_eq "$(cat rc1)" 255 "report cut by a full disk: status"
  expect_file_eq out1.txt "$COMPILE" "report cut by a full disk: message"
  expect_contains err1.txt "qzl: torneo/L: il resoconto del motore e' troncato: l'ultima riga non finisce (il disco e' pieno)" \
    "report cut by a full disk: cause"
  expect_eq "$(cat rc2)" 255 "empty report on a full disk: status"
  expect_file_eq out2.txt "$COMPILE" "empty report on a full disk: message"
  expect_contains err2.txt "qzl: torneo/L: il resoconto del motore e' vuoto (il disco e' pieno)" \
    "empty report on a full disk: cause"
else
  echo "not root, or no mount namespaces: the full disk is skipped" >&2
fi

finish
