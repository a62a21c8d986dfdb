# The time row on the screen's last row: it appears and goes on while an
# engine run is in flight, it tells at once what a key, a signal or a
# remote command will do, and a tournament stopped part-way ends under the
# running title. The engine waits at a gate, so every run lasts as long as
# the test wants. Last, the README's picture of the screen is this test's.
. "$(dirname "$0")/lib.sh"

PLAIN_PATH=$PATH
PACE=' Trascorso [0-9]+:[0-9]{2}:[0-9]{2}'
ESTIMATE="$PACE  -  [0-9]+,[0-9] incontri/(min|ora)  -  mancano circa [0-9]+:[0-9]{2}:[0-9]{2}"

# now_ms: the clock in milliseconds.
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# wait_row_change ROW TEXT [SECONDS]: waits until screen row ROW is no
# longer TEXT; the new row in $ROW_TEXT.
wait_row_change() {
  local deadline=$((SECONDS + ${3:-5}))
  while [ $SECONDS -lt $deadline ]; do
    ROW_TEXT=$(tmux_row "$1")
    [ "$ROW_TEXT" != "$2" ] && return 0
    sleep 0.05
  done
  fail "row $1 stayed [$2]"
  return 1
}

# seconds_played TEXT: the seconds of a time row's "Trascorso h:mm:ss".
seconds_played() {
  local hms=${1#" Trascorso "}
  hms=${hms%% *}
  IFS=: read -r h m s <<<"$hms"
  echo $((10#$h * 3600 + 10#$m * 60 + 10#$s))
}

# expect_advancing WHAT: while the run in flight waits, the time row goes
# on within a little more than a second, counting up.
expect_advancing() {
  local before=$ROW_TEXT
  wait_row_change 24 "$before" 3 || return
  [[ $ROW_TEXT =~ ^$PACE ]] || { fail "$1: the time row became [$ROW_TEXT]"; return; }
  [ "$(seconds_played "$ROW_TEXT")" -gt "$(seconds_played "$before")" ] ||
    fail "$1: [$before] then [$ROW_TEXT]"
}

# start_tournament QZL-ARGS...: 6 robots, 2 matches a combination (15
# entries), on the terminal past the banner, engine run 1 waiting.
start_tournament() {
  # shellcheck disable=SC2046
  command_file torneo.rob 6 2 $(robots 6)
  PATH=$PLAIN_PATH
  gated_engine
  tmux_start_in "$PWD" "$QZL" "$@"
  tmux_wait_for "Premi un tasto" && tmux_keys x
  gate_wait_run 1
  tmux_wait_for "In corso: Match 1 su 15"
}

# --- the time row goes on during a run; S answered at once --------------------
in_case slowed
start_tournament
# Run 1 in flight: the time played, and no estimate before an entry is done.
tmux_wait_row_match 24 "$PACE"
expect_advancing "run 1 in flight"
expect_eq "$(gate_runs)" 1 "run 1 still in flight"
gate_release 1
gate_wait_run 2
tmux_wait_for "In corso: Match 2 su 15"
# One entry done: the pace and the time left.
tmux_wait_row_match 24 "$ESTIMATE"
expect_advancing "run 2 in flight"
expect_eq "$(tmux_row 23)" " In corso: Match 2 su 15" "the progress line above the time row"
# S: the request line at once, while run 2 still plays.
start=$(now_ms)
tmux_keys S
tmux_wait_row 24 " Salvataggio richiesto: al termine dell'incontro in corso" 2
took=$(($(now_ms) - start))
[ "$took" -le 1000 ] || fail "S answered after $took ms"
expect_eq "$(gate_runs)" 2 "S: run 2 still in flight"
expect_eq "$(tmux_row 23)" " In corso: Match 2 su 15" "S: the progress line kept"
gate_release all
tmux_wait_for " I risultati sono stati salvati nel file torneo.sco"
tmux_wait_exit
expect_eq "$RC" 0 "S: status"
expect_exists torneo.dat "S: save file"
TITLE=" Risultati dopo 2 incontri su 15 (13 %):"
expect_eq "$(head -n 1 torneo.sco)" "$TITLE" "S: the results file's running title"
tmux_history | grep -qxF -- "$TITLE" || fail "S: the final screen lacks the running title [$TITLE]"
tmux_history | grep -q ' Risultati finali:' && fail "S: a final title for a stopped tournament"
tmux_end

# --- a remote command and Q, in X mode: what comes after the match -----------
in_case xmode
start_tournament -x
tmux_wait_row_match 24 "$PACE"
"$QZL" agg torneo >/dev/null
tmux_wait_row 24 " Aggiornamento richiesto: al termine della partita in corso" 3
gate_release 1
gate_wait_run 2
# The refresh came after run 1, and the row went back to the time.
tmux_wait_row 0 " Risultati dopo 1 incontri su 15 (6 %):"
tmux_wait_row_match 24 "$PACE"
tmux_keys q
tmux_wait_row 24 " Abbandono richiesto: al termine della partita in corso, senza salvare" 2
gate_release all
tmux_wait_exit
expect_eq "$RC" 0 "Q in X mode: status"
expect_eq "$(gate_runs)" 2 "Q in X mode: engine runs"
expect_absent torneo.dat "Q in X mode: no save file"
expect_eq "$(head -n 1 torneo.sco)" " Risultati dopo 1 incontri su 15 (6 %):" "Q in X mode: running title"
tmux_end

# --- runs in parallel: the row goes on while they wait; a whole tournament ---
# keeps the final title ----------------------------------------------------------
in_case parallel
start_tournament -j=3
tmux_wait_row_match 24 "$PACE"
expect_advancing "-j=3, three runs in flight"
gate_release all
tmux_wait_exit
expect_eq "$RC" 0 "-j=3: status"
expect_eq "$(head -n 1 torneo.sco)" " Risultati finali:" "-j=3: a complete tournament's final title"
tmux_end

# --- the README's picture: the demo tournament, during its fourth entry ------
# The README keeps the screen taken here as a text block; UPDATE_README=1
# writes the screen taken now into it.
in_case readme
cp -r "$QZL_SOURCE/examples/." .
PATH=$PLAIN_PATH
gated_engine
tmux_start_in "$PWD" env FIXED_TIME=1000 LD_PRELOAD="$STANDINS/libfixed_time.so" \
  ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}verify_asan_link_order=0" "$QZL" demo.rob
tmux_wait_for "Premi un tasto" && tmux_keys x
for run in 1 2 3; do
  gate_wait_run "$run"
  sleep 1
  gate_release "$run"
done
gate_wait_run 4
tmux_wait_row 0 " Risultati dopo 3 incontri su 5 (60 %):"
tmux_wait_row_match 24 "$ESTIMATE"
screen=$(tmux_lines)
readme=$QZL_SOURCE/README.md
# The block is the text between the marker and the next fence after "```text".
picture() { awk '/<!-- screen: tests\/e2e\/time_row_test.sh -->/ { on = 1; next }
  on && /^```text$/ { inside = 1; next } inside && /^```$/ { exit } inside' "$1"; }
# The figures of the time row depend on the moment; its words do not.
same_words() { sed -E '25s/[0-9]+/N/g' | sed 's/[[:space:]]*$//'; }
if [ "${UPDATE_README:-}" = 1 ]; then
  awk -v screen="$screen" '/<!-- screen: tests\/e2e\/time_row_test.sh -->/ { print; on = 1; next }
    on && /^```text$/ { print; print screen; skip = 1; next }
    skip && /^```$/ { skip = 0; on = 0 } !skip' "$readme" >"$SCRATCH/README.md" && cp "$SCRATCH/README.md" "$readme"
fi
if [ "$(picture "$readme" | same_words)" != "$(printf '%s\n' "$screen" | same_words)" ]; then
  fail "the README's picture is not the screen (UPDATE_README=1 takes it anew)"
  diff <(picture "$readme" | same_words) <(printf '%s\n' "$screen" | same_words) >&2
fi
expect_eq "$(picture "$readme" | wc -l)" 25 "the README's picture: 25 rows"
gate_release all
tmux_wait_exit
expect_eq "$RC" 0 "the demo tournament: status"
tmux_end

finish
