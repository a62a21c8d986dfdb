#!/bin/bash
# Tournaments against the real CROBOTS engine, when QZL_REAL_ENGINE names
# its binary; skipped otherwise. The engine's sample robots are taken from
# QZL_ENGINE_EXAMPLES, else from examples/ beside the binary, else from
# where the engine's install puts them (PREFIX/share/doc/crobots/examples
# for PREFIX/bin/crobots). The engine seeds itself from the clock, so no case
# expects fixed numbers: each keeps the log and requires the results file to
# be exactly the standings that the log's reports make.

HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/real_engine_lib.sh"

. "$HERE/lib.sh"
PIECE=${1:-}

case $("$REAL" -v </dev/null 2>/dev/null) in
  CROBOTS*) ;;
  *) echo "FAIL: $QZL_REAL_ENGINE does not answer -v as the CROBOTS engine does" >&2; exit 1 ;;
esac
[ -f "$SAMPLES/rook.r" ] && [ -f "$SAMPLES/jedi12.r" ] ||
  { echo "FAIL: no sample robots in $SAMPLES" >&2; exit 1; }
mkdir -p "$SCRATCH/engine"
ln -s "$REAL" "$SCRATCH/engine/crobots"
export PATH="$SCRATCH/engine:$PATH"

# sample NAME [AS]: the engine's sample robot NAME copied to robots/AS
# (default NAME); prints the path.
sample() {
  mkdir -p robots
  cp "$SAMPLES/$1" "robots/${2:-$1}"
  echo "robots/${2:-$1}"
}

# samples: the six sample robots that compile.
samples() { for s in counter.r ksnipper.r rabbit.r rook.r sniper.r target.r; do sample "$s"; done; }

# expect_standings WHAT RESULTS LOG REPORTS ROBOT...: LOG holds REPORTS
# reports and RESULTS is the standings they make for ROBOT... (paths, in
# command-file order), with the default points.
expect_standings() {
  local what=$1 results=$2 log=$3 reports=$4 names=() r
  shift 4
  for r in "$@"; do names+=("${r##*[/\\]}"); done
  expect_exists "$log" "$what: log"
  [ -f "$log" ] || return
  expect_eq "$(grep -c 'Match  *1:' "$log")" "$reports" "$what: reports in the log"
  expect_eq "$(sed 's/\r$//' "$results")" "$(standings_from_log "$log" 3 1 "${names[@]}")" \
    "$what: results are the standings of the log"
}

# tournament WHAT REPORTS ARGS...: torneo.rob (which keeps the log) played
# in quiet mode with ARGS, silently, to the end, with REPORTS engine runs.
tournament() {
  local what=$1 reports=$2 robots
  shift 2
  run_qzl_split -q "$@"
  expect_eq "$RC" 0 "$what: status"
  expect_eq "$(cat "$STDOUT_FILE" "$STDERR_FILE")" "" "$what: output of a quiet run"
  expect_absent torneo "$what: tournament directory"
  robots=$(sed -n "3,$(($(head -n 1 torneo.rob) + 2))p" torneo.rob)
  # shellcheck disable=SC2086
  expect_standings "$what" torneo.sco torneo.log "$reports" $robots
}

# --- X mode: no run replays another run's match of its combination -------------
# The engine seeds itself from the clock's second, so runs of one combination
# in one second with one robot order would print the same report.
# Each run's seed is logged as the engine takes it (its first time()): no
# two runs of one combination may share the second and the order. Identical
# reports are counted too; two matches from different seeds may still end
# alike (the same survivors with the same damage at the cycle limit), so a
# copy fails the case only when its seed was shared as well.
mkdir -p "$SCRATCH/seeded"
{ printf '#!/bin/sh\n'; pass_compile_runs "$REAL"
  printf 'LD_PRELOAD=%s exec %s "$@"\n' "$STANDINS/libseed_log.so" "$REAL"; } > "$SCRATCH/seeded/crobots"
chmod +x "$SCRATCH/seeded/crobots"
for jobs in 1 8; do
  # At -j=1 the case is part 1 of 2, which waits for the most seconds.
  part_of $((jobs == 1 ? 1 : 2)) || continue
  in_case "x-pace-j$jobs"
  robots=$(samples | head -n 5)
  # shellcheck disable=SC2086
  command_file torneo.rob 5 20 $robots -- X T
  PATH="$SCRATCH/seeded:$PATH" SEED_LOG="$PWD/seeds" tournament "X mode, 20 matches, -j=$jobs" 100 -j=$jobs
  expect_eq "$(grep -c . seeds)" 100 "X mode, -j=$jobs: seeds logged"
  shared=$(awk '{ key = ($1 % 65536); for (i = 2; i <= NF; i++) key = key " " $i; if (seen[key]++) print }' seeds)
  expect_eq "$shared" "" "X mode, -j=$jobs: runs of one combination and order that shared a second"
  read -r reports copies < <(python3 "$HERE/report_copies.py" torneo.log)
  expect_eq "$reports" 100 "X mode, -j=$jobs: reports"
  [ "$copies" = 0 ] || echo "X mode, -j=$jobs: $copies report(s) alike from different seeds" >&2
done

# The rest is part 2.
part_of 2 || finish

# --- whole tournaments of every kind -------------------------------------------
# Each row: case | robots | matches | switches | engine runs
while IFS='|' read -r what count matches switches reports; do
  in_case "$what"
  robots=$(samples; [ "$count" -gt 6 ] && sample rook.r rook2.r && sample sniper.r sniper2.r)
  # shellcheck disable=SC2086
  command_file torneo.rob "$count" "$matches" $(echo "$robots" | head -n "$count") -- T
  # shellcheck disable=SC2086
  tournament "$what" "$reports" $switches
done <<'EOF'
four-robot|6|3||15
face2face|6|3|-f|15
x-mode|5|2|-x|10
parallel|8|2|-j=8|70
EOF

# Robots alike: twin.r is sniper.r's copy, which the engine plays as
# sniper.r whatever the name. No two runs may share the second and the
# sources in their order, in X mode (orders of an entry) and in plain
# Face2Face mode (entries that differ only by the two).
for case in "x 10 -j=8" "f2f 5 -j=8 -f"; do
  read -r mode matches jobs f2f <<<"$case"
  in_case "alike-$mode"
  robots=$(for s in counter.r rabbit.r rook.r sniper.r; do sample "$s"; done; sample sniper.r twin.r)
  options=(T)
  [ "$mode" = x ] && options+=(X)
  # shellcheck disable=SC2086
  command_file torneo.rob 5 "$matches" $robots -- "${options[@]}"
  PATH="$SCRATCH/seeded:$PATH" SEED_LOG="$PWD/seeds" run_qzl_split -q $jobs $f2f
  expect_eq "$RC" 0 "robots alike, $mode: status"
  shared=$(awk '{ key = ($1 % 65536); for (i = 2; i <= NF; i++) key = key " " ($i == "twin.r" ? "sniper.r" : $i)
                  if (seen[key]++) print }' seeds)
  expect_eq "$shared" "" "robots alike, $mode: runs that shared a second and the sources in their order"
done

# --- the results archive: its rows make the standings; a repeat plays nothing --
in_case archive
command_file torneo.rob 6 2 $(samples) -- T A=arch.csv
tournament "archive" 15
archived=$(python3 "$HERE/archive_check.py" standings arch.csv 3 1 counter.r ksnipper.r rabbit.r rook.r sniper.r target.r)
expect_eq "$archived" "$(cat torneo.sco)" "archive: standings from its rows"
python3 "$HERE/archive_check.py" log arch.csv torneo.log || fail "archive: log places"
cp torneo.sco first.sco
run_qzl_split -q
expect_file_eq "$STDOUT_FILE" $'Dall\'archivio arch.csv: 15 combinazioni gia\' giocate, 0 da giocare\n' "archive: repeat"
cmp -s torneo.sco first.sco || fail "archive: a repeat changed the results"

# --- a save by a second instance, then a quiet resume to the end ----------------
# Every engine run waits for its turn, so the save lands during run 3.
in_case save
command_file torneo.rob 6 3 $(samples) -- T
gated_engine "$REAL"
gate_release 1 2
qzl_bg -q
gate_wait_run 3
"$QZL" save torneo >/dev/null
gate_release all
bg_wait
expect_eq "$RC" 0 "save: status of the saved run"
expect_exists torneo.dat "save: save file"
expect_eq "$(gate_runs)" 3 "save: engine runs before the save"
tournament "save and resume" 15
expect_absent torneo.dat "save and resume: save file at the end"
expect_eq "$(grep -c 'Torneo gestito' torneo.log)" 1 "save and resume: one log header"

# --- the longest names the engine holds ------------------------------------------
# lunghissimo.r has 13 characters: it plays whole tournaments in both modes.
for mode in four-robot face2face; do
  in_case "13-$mode"
  command_file torneo.rob 5 2 $(sample sniper.r lunghissimo.r; sample counter.r; sample rook.r; \
    sample rabbit.r; sample target.r) -- T
  if [ "$mode" = face2face ]; then tournament "13 characters, $mode" 10 -f
  else tournament "13 characters, $mode" 5; fi
done

# One character more is refused at set-up, before any engine run: in the
# command file, and as the -r robot of a duel.
for how in command-file -r; do
  in_case "14-$how"
  gated_engine "$REAL"
  gate_release all
  long=$(sample sniper.r lunghissimo1.r)
  if [ "$how" = -r ]; then
    command_file torneo.rob 3 2 $(sample counter.r; sample rook.r; sample rabbit.r)
    run_qzl_split -q -f -r="$long"
  else
    command_file torneo.rob 4 2 $(sample counter.r; echo "$long"; sample rook.r; sample rabbit.r)
    run_qzl_split -q
  fi
  expect_eq "$RC" 255 "14 characters ($how): status"
  expect_file_eq "$STDOUT_FILE" $'\nErrore nella compilazione di un robot\n' "14 characters ($how): message"
  expect_contains "$(cat "$STDERR_FILE")" "lunghissimo1.r" "14 characters ($how): robot named"
  expect_contains "$(cat "$STDERR_FILE")" "13" "14 characters ($how): limit named"
  expect_eq "$(gate_runs)" 0 "14 characters ($how): engine runs"
  expect_absent torneo.sco "14 characters ($how): results file"
done

# --- a robot the engine does not compile ------------------------------------------
# Compiled by the engine alone before the first match, jedi12.r (too long)
# and a robot with a syntax error stop the start: the compile message, the
# robot and the engine's own words on standard error, no match played and
# nothing of the tournament left; the robot corrected, the tournament plays.
broken_rabbit() { sed 's/go(rand(1000),rand(1000));/go(rand(1000),rand(1000))/' "$SAMPLES/rabbit.r" > "$1"; }
for j in 1 3; do
  in_case "refused-j$j"
  robots=$(sample counter.r; sample rook.r; sample sniper.r; sample jedi12.r; sample target.r)
  # shellcheck disable=SC2086
  command_file torneo.rob 5 2 $robots -- T
  before=$(tree_listing)
  run_qzl_split -q -j=$j
  expect_eq "$RC" 255 "jedi12.r at the start, -j=$j: status"
  expect_file_eq "$STDOUT_FILE" $'\n\nErrore nella compilazione di un robot!\n' "jedi12.r at the start, -j=$j: message"
  expect_eq "$(grep -c . "$STDERR_FILE")" 1 "jedi12.r at the start, -j=$j: one line on standard error"
  expect_contains "$(cat "$STDERR_FILE")" "qzl: robots/jedi12.r: " "jedi12.r at the start, -j=$j: robot named"
  expect_contains "$(cat "$STDERR_FILE")" "** Error: instruction space exceeded! ** Error: 'main()' not defined! ** Robot disqualified!" \
    "jedi12.r at the start, -j=$j: the engine's words"
  expect_tree "$before" "jedi12.r at the start, -j=$j: nothing of the tournament left"
  broken_rabbit robots/jedi12.r
  run_qzl_split -q -j=$j
  expect_eq "$RC" 255 "syntax error at the start, -j=$j: status"
  expect_file_eq "$STDOUT_FILE" $'\n\nErrore nella compilazione di un robot!\n' "syntax error at the start, -j=$j: message"
  expect_file_eq "$STDERR_FILE" "qzl: robots/jedi12.r: ** Error line 1 ** syntax error ** Error: function 'go (2)' referenced, but not defined or intrinsic! ** Robot disqualified!
" "syntax error at the start, -j=$j: the engine's words"
  expect_tree "$before" "syntax error at the start, -j=$j: nothing of the tournament left"
  sample rabbit.r jedi12.r >/dev/null
  tournament "corrected, -j=$j" 5 -j=$j
done

# --- a robot the engine disqualifies in a match ------------------------------------
# As when the robot's file changed after the start: the compile-only run
# of jedi12.r compiles rabbit.r instead, and the matches then disqualify it.
# Ordered, with the results file written after every entry: the first entry
# plays without jedi12.r, the second stops the tournament. The results stay
# those of the first report, jedi12.r among them as a robot that never played.
mkdir -p "$SCRATCH/lenient"
printf '#!/bin/sh
case " $* " in *" -c jedi12.r "*) exec "%s" -c "%s" ;; esac\nexec "%s" "$@"\n' \
  "$REAL" "$SAMPLES/rabbit.r" "$REAL" > "$SCRATCH/lenient/crobots"
chmod +x "$SCRATCH/lenient/crobots"
for mode in four-robot face2face; do
  in_case "jedi-$mode"
  if [ "$mode" = face2face ]; then
    robots=$(sample counter.r; sample rook.r; sample jedi12.r)
    switches=-f
  else
    robots=$(sample counter.r; sample rook.r; sample sniper.r; sample target.r; sample jedi12.r)
    switches=
  fi
  # shellcheck disable=SC2086
  command_file torneo.rob "$(echo "$robots" | wc -l)" 2 $robots -- O M=1 T D=ris.sco
  PATH="$SCRATCH/lenient:$PATH" run_qzl_split -q $switches
  expect_eq "$RC" 255 "jedi12.r, $mode: status"
  expect_file_eq "$STDOUT_FILE" $'\n\nErrore nella compilazione di un robot!\n' "jedi12.r, $mode: message"
  expect_contains "$(cat "$STDERR_FILE")" "jedi12.r: non compilato dal motore (vedi torneo/L)" \
    "jedi12.r, $mode: robot named"
  expect_exists torneo/L "jedi12.r, $mode: report kept"
  awk '/Match +1:/ { n++ } n < 2' torneo.log > first.log
  # shellcheck disable=SC2046,SC2086
  expect_eq "$(sed 1d ris.sco)" "$(standings_from_log first.log 3 1 $(basename -a $robots) | sed 1d)" \
    "jedi12.r, $mode: results of the first entry"
  expect_eq "$(tail -n 1 ris.sco)" "$(printf '%2d%14s' "$(echo "$robots" | wc -l)" 'jedi12.r ')" \
    "jedi12.r, $mode: never ranked"
done

# --- the DOS build ----------------------------------------------------------------
# crobots.exe is a script that starts the real engine; not being the length
# patch.dat fits, the engine gets -g (which it ignores).
if [ -n "${QUARZEL:-}" ]; then
  . "$HERE/dos_lib.sh"
  in_case dos
  printf '#!/bin/sh\necho "$*" >> "%s"\nexec "%s" "$@"\n' "$SCRATCH/dos-argv" "$REAL" > crobots.exe
  chmod +x crobots.exe
  printf '100\r\n65\r\n' > patch.dat
  robots=$(samples | head -n 5 | sed 's|/|\\|g')
  # shellcheck disable=SC2086
  command_file torneo.rob 5 3 $robots -- T
  run_quarzel
  expect_eq "$RC" 0 "DOS: status"
  expect_absent torneo "DOS: tournament directory"
  # shellcheck disable=SC2086
  expect_standings "DOS" torneo.sco torneo.log 5 $robots
  expect_eq "$(grep -c -- ' -g ' "$SCRATCH/dos-argv")" 5 "DOS: -g on every engine run"
  # The engine copy compiles each robot first, as the engine itself would.
  expect_eq "$(grep -c '^-c ' "$SCRATCH/dos-argv")" 5 "DOS: each robot compiled first"
  sample jedi12.r >/dev/null
  # shellcheck disable=SC2086
  command_file torneo.rob 5 3 $(echo "$robots" | head -n 4) 'robots\jedi12.r' -- T
  run_quarzel
  expect_eq "$RC" 255 "DOS, jedi12.r: status"
  expect_contains "$OUT" $'\n\nErrore nella compilazione di un robot!\n' "DOS, jedi12.r: message"
  expect_contains "$OUT" "qzl: robots\jedi12.r: " "DOS, jedi12.r: robot named"
  expect_contains "$OUT" "** Robot disqualified!" "DOS, jedi12.r: the engine's words"
  expect_absent torneo "DOS, jedi12.r: tournament directory"
else
  echo "note: QUARZEL is not set (no DOS build); DOS case skipped" >&2
fi

finish
