# Ctrl-C, kill and a closed terminal: the first signal saves the tournament
# after the engine run in progress, as the S key does; a second one stops
# the run and aborts; before the loop a signal ends the program with 255.
. "$(dirname "$0")/lib.sh"

command_file torneo.rob 6 2 $(robots 6)

# An uninterrupted tournament gives the reference results.
mkdir ref && cp -r robots torneo.rob ref/
(cd ref && "$QZL" -q >/dev/null 2>&1)
expect_exists ref/torneo.sco "reference run"

# pid_of_qzl: the qzl process started in this scratch directory.
pid_of_qzl() {
  local pid
  for pid in $(pgrep -x qzl); do
    [ "$(readlink "/proc/$pid/cwd")" = "$SCRATCH" ] || [ "$(readlink "/proc/$pid/cwd")" = "$SCRATCH/torneo" ] && { echo "$pid"; return; }
  done
}

# resume_to_end: plays the saved tournament to its end, quietly.
resume_to_end() {
  "$QZL" -q >/dev/null 2>&1
  expect_eq "$?" 0 "resume after $1"
  expect_absent torneo.dat "save file after the resume ($1)"
  if ! cmp -s torneo.sco ref/torneo.sco; then fail "$1: resumed results differ from an uninterrupted run"; fi
}

for sig in INT TERM HUP; do
  qzl_held_at 1 -q
  kill -"$sig" "$BG_PID"
  gate_release all
  bg_wait
  expect_eq "$RC" 0 "quiet tournament after SIG$sig"
  expect_exists torneo.dat "save file after SIG$sig"
  expect_absent torneo "tournament directory after SIG$sig"
  # The run in progress completed: the save counts it among those played.
  # Fields: type, count, matches, 6 robots, remaining R, 4R entries, 18 counters, done count.
  done_count=$(sed -n "$((10 + 4 * $(sed -n 10p torneo.dat) + 18 + 1))p" torneo.dat)
  expect_eq "$done_count" "$(cat "$RUNS_FILE")" "entries saved after SIG$sig"
  resume_to_end "SIG$sig"
done

# Two signals in a row: the engine run is stopped, the program aborts.
ENGINE_DELAY_MS=5000 ENGINE_COUNTER="$SCRATCH/runs2" "$QZL" -q >out.txt 2>&1 &
pid=$!
wait_for_path runs2
kill -INT "$pid"
sleep 0.2
kill -INT "$pid"
wait "$pid"
expect_eq "$?" 255 "status after two signals"
expect_contains out.txt "Interruzione richiesta durante il salvataggio: torneo non salvato" "abort message"
expect_contains out.txt "Programma interrotto" "abort message"
expect_absent torneo.dat "no save file after an abort"
for pid in $(pgrep -f "crobots -l200000"); do
  case "$(readlink "/proc/$pid/cwd")" in "$SCRATCH"*) fail "the engine run was not stopped" ;; esac
done
rm -rf torneo

# In a terminal: Ctrl-C typed at the keyboard reaches qzl only; the engine
# run in progress completes and the tournament is saved.
make_gate
tmux_start env PATH="$GATE/bin:$PATH" "$QZL"
tmux_wait_for "Premi un tasto"
tmux_keys x
gate_wait_run 1
tmux_wait_for "In corso: Match 1"
tmux_keys C-c
# The engine run goes on; the time row tells what the signal will do.
tmux_wait_row 24 " Salvataggio richiesto: al termine dell'incontro in corso" 5
gate_release all
tmux_wait_exit 30
expect_eq "$RC" 0 "interactive tournament after Ctrl-C"
expect_exists torneo.dat "save file after Ctrl-C"
tmux_screen | grep -q " Risultati dopo 1 incontri su " || fail "standings so far not shown on the terminal"
# As the pane saw its terminal right after the program (the terminal's name
# may be another test's by now).
expect_contains "$SCRATCH/.tmux-stty" " icanon" "terminal left with line editing"
tm kill-server
resume_to_end "Ctrl-C"

# In a terminal, with the time row: two Ctrl-C stop an engine run that
# outlives SIGTERM, with SIGKILL after the grace (1 s in the program built
# for tests with short bounds).
mkdir -p deaf-bin
cat > deaf-bin/crobots <<SH
#!/bin/sh
$(pass_compile_runs "$STANDINS/crobots")
trap '' TERM
echo \$\$ > "\$DEAF_PID"
exec sleep 120
SH
chmod +x deaf-bin/crobots
DEAF_PID="$SCRATCH/deaf.pid"
export DEAF_PID
tmux_start env PATH="$SCRATCH/deaf-bin:$PATH" "$QZL_SHORT_LIMITS"
tmux_wait_for "Premi un tasto"
tmux_keys x
wait_for_path "$DEAF_PID"
tmux_keys C-c
sleep 0.2
tmux_keys C-c
tmux_wait_exit 30
expect_eq "$RC" 255 "two Ctrl-C in a terminal: status"
kill -0 "$(cat "$DEAF_PID")" 2>/dev/null && { fail "two Ctrl-C in a terminal: the engine run was not stopped"; kill -KILL "$(cat "$DEAF_PID")"; }
tm kill-server
rm -rf torneo

# Before the loop (the banner screen): a signal ends with 255 and restores
# the terminal.
tmux_start "$QZL" nonexistent
tmux_wait_for "Premi un tasto"
pid=$(pid_of_qzl)
[ -n "$pid" ] && kill -TERM "$pid"
tmux_wait_exit 10
expect_eq "$RC" 255 "signal before the loop"
tm kill-server

finish
