#!/bin/bash
# The save file of a small ordered tournament, byte for byte, and the
# progress of a tournament resumed from a hand-written save file.
. "$(dirname "$0")/lib.sh"

# engine_result MATCHES ROBOT...: "wins ties" per robot, in the order given,
# as the stand-in engine reports them for one run of these robots.
engine_result() {
  local m=$1 dir="$SCRATCH/oracle" r
  shift
  rm -rf "$dir"
  mkdir -p "$dir"
  for r in "$@"; do cp "robots/$r" "$dir/$r"; done
  (cd "$dir" && crobots -l200000 "-m$m" "$@" </dev/null 2>/dev/null) | last_score_block
}

# counters PLAYED TIMES MATCHES ROBOT...: the score-table lines of these
# robots after TIMES runs of MATCHES matches each.
counters() {
  local played=$1 times=$2 m=$3 w t
  shift 3
  engine_result "$m" "$@" | while read -r w t; do
    printf '%s\n%s\n%s\n' "$played" $((w * times)) $((t * times))
  done
}

# --- four robots, ordered, X mode, every option line -------------------------
# Saved after the first entry: the 3 single-match runs of r1..r4 are
# played, the other entries stay in generation order.
in_case four-options
command_file torneo.rob 5 3 $(robots 5) -- O M=7 X T "C=./count.sh x" D=out.txt
printf '#!/bin/sh\nexit 0\n' > count.sh
chmod +x count.sh
played=$(counters 3 3 1 r1.r r2.r r3.r r4.r)
expected="0
5
3
robots/r1.r
robots/r2.r
robots/r3.r
robots/r4.r
robots/r5.r
4
0
1
2
4
0
1
3
4
0
2
3
4
1
2
3
4
$played
0
0
0
1
M=7
X
T
C=./count.sh x
D=out.txt
"
run_qzl_saved_at 1 torneo -q
# Last, a line the format's readers pass over: the log's length at the save.
expected+="L=$(stat -c %s torneo.log)
"
expect_eq "$RC" 0 "four robots with options: status"
expect_file_eq torneo.dat "$expected" "four robots with options: save file"
expect_file_eq "$STDOUT_FILE" "" "four robots with options: quiet output"

# --- Face2Face, ordered by -o, no option lines -------------------------------
in_case f2f-plain
command_file torneo.rob 5 2 $(robots 5)
played=$(counters 2 1 2 r1.r r2.r)
expected="1
5
2
robots/r1.r
robots/r2.r
robots/r3.r
robots/r4.r
robots/r5.r
9
0
2
0
3
0
4
1
2
1
3
1
4
2
3
2
4
3
4
$played
0
0
0
0
0
0
0
0
0
1
"
run_qzl_saved_at 1 torneo -q -f -o
expect_eq "$RC" 0 "face2face: status"
expect_file_eq torneo.dat "$expected" "face2face: save file"

# The name of the save file follows the tournament directory's (-d).
in_case named
command_file torneo.rob 5 2 $(robots 5)
run_qzl_saved_at 2 ris -q -d=ris
expect_eq "$RC" 0 "-d=ris: status"
expect_exists ris.dat "-d=ris: save file"
expect_absent torneo.dat "-d=ris: default save file"

# --- progress of a resumed tournament: 40 of 100 entries played --------------
in_case progress
robots 9 > /dev/null
{
  printf '0\n9\n1\n'
  for i in $(seq 1 9); do echo "robots/r$i.r"; done
  echo 60
  n=0
  for a in 0 1 2 3 4 5; do for b in $(seq $((a + 1)) 8); do
    for c in $(seq $((b + 1)) 8); do for d in $(seq $((c + 1)) 8); do
      [ $n -lt 60 ] && printf '%s\n%s\n%s\n%s\n' $a $b $c $d
      n=$((n + 1))
    done; done
  done; done
  for i in $(seq 1 27); do echo 0; done
  echo 40
} > torneo.dat
expect_eq "$(wc -l < torneo.dat)" $((3 + 9 + 1 + 240 + 27 + 1)) "progress: hand-written save file"
make_gate
tmux_start_in "$CASE_DIR" env PATH="$GATE/bin:$PATH" "$QZL"
tmux_wait_for "Premi un tasto"
tmux_keys x
tmux_wait_for "Ho trovato un salvataggio precedente !"
tmux_keys x
gate_wait_run 1
tmux_wait_row 23 " In corso: Match 41 su 100"
tmux_keys q
gate_release all
tmux_wait_exit
expect_eq "$RC" 0 "progress: status after q"
expect_absent torneo.dat "progress: save file after the resume"
expect_absent torneo "progress: tournament directory"
tmux_end

finish
