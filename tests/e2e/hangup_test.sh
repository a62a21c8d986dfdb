#!/bin/bash
# A closed terminal acts as S. The tournament runs from an interactive shell
# in a tmux pane, and the pane (or the whole session) is closed while an
# engine run plays: the kernel hangs up the terminal's foreground group and
# the shell passes a hang-up on to its job, so the program sees two. They
# count as one request: the run in flight ends, the tournament is saved,
# the results file is written, status 0, though the terminal is gone.
. "$(dirname "$0")/lib.sh"

PLAIN_PATH=$PATH

# closed_while_playing HOW: 6 robots (15 entries), run 3 waiting at the gate
# when the terminal is closed by HOW (kill-pane or kill-session); the
# program's status in $RC. A keeper shell that ignores hang-ups runs qzl
# as its child and writes the status down.
closed_while_playing() {
  in_case "$1"
  # shellcheck disable=SC2046
  command_file torneo.rob 6 2 $(robots 6)
  PATH=$PLAIN_PATH
  gated_engine
  gate_release 1 2
  printf 'set -g status off\n' > "$SCRATCH/.tmux-hup.conf"
  tm -f "$SCRATCH/.tmux-hup.conf" new-session -d -s qzl -x 80 -y 25 \
    "cd $(printf %q "$PWD") && PATH=$(printf %q "$PATH") PS1='$ ' exec bash --norc --noprofile -i"
  rm -f "$SCRATCH/captured/status"
  tmux_keys "sh -c 'trap \"\" HUP; \"\$0\" 2>\"\$1.err\"; echo \$? > \"\$1\"' $(printf %q "$QZL") $(printf %q "$SCRATCH/captured/status")" Enter
  tmux_wait_for "Premi un tasto" && tmux_keys x
  gate_wait_run 3 || return
  tmux_wait_for "In corso: Match 3 su 15" || return
  local shell_pid deadline=$((SECONDS + 20))
  shell_pid=$(tm display-message -p -t qzl '#{pane_pid}')
  tm "$1" -t qzl
  # The run in flight ends once the shell, which passes the hang-up on to
  # its job before it goes, has gone.
  while kill -0 "$shell_pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
  gate_release all
  wait_for_path "$SCRATCH/captured/status" 30 || { RC=none; return; }
  RC=$(cat "$SCRATCH/captured/status")
}

# The second hang-up comes a moment after the first, or with it (and then
# the two are one signal): each way is tried three times.
for how in kill-pane kill-session kill-pane kill-session kill-pane kill-session; do
  closed_while_playing "$how"
  expect_eq "$RC" 0 "$how: status"
  expect_exists torneo.dat "$how: the save file"
  expect_exists torneo.sco "$how: the results file"
  expect_eq "$(head -n 1 torneo.sco 2>/dev/null)" " Risultati dopo 3 incontri su 15 (20 %):" "$how: the standings after the run in flight"
  expect_absent torneo "$how: the tournament directory removed"
  expect_eq "$(gate_runs)" 3 "$how: no run after the hang-up"
  expect_eq "$(cat "$SCRATCH/captured/status.err")" "" "$how: error output"
  tm kill-server 2>/dev/null
done
finish
