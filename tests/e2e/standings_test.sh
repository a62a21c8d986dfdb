# The standings in the results file and on the terminal at the end, with an
# engine whose results the test chooses, so every figure is known.
. "$(dirname "$0")/lib.sh"

# The chosen engine: for every robot named on its command line it reports
# the wins and ties that $FAKE_TABLE gives it ("name wins ties" lines), in
# command-line order; with FAKE_QUIT set it also leaves a quit command for
# the tournament.
mkdir -p "$SCRATCH/fake"
cat > "$SCRATCH/fake/crobots" <<'ENGINE'
#!/bin/bash
# The robots are compiled as the stand-in compiles them.
case " $* " in *" -c "*) exec "$STANDINS/crobots" "$@" ;; esac
i=0
for a in "$@"; do
  case $a in -*) continue ;; esac
  i=$((i + 1))
  read -r w t < <(awk -v n="$a" '$1 == n { print $2, $3 }' "$FAKE_TABLE")
  echo "$i: $a wins=${w:-0} ties=${t:-0}"
done
[ -n "${FAKE_QUIT:-}" ] && echo quit > cmnd
exit 0
ENGINE
chmod +x "$SCRATCH/fake/crobots"
export PATH="$SCRATCH/fake:$PATH"

COLUMNS_LINE='Pos -   Robot - partite - vinte - patte - perse -    punti -   eff.%'
FINAL=" Risultati finali:
$COLUMNS_LINE
"

# standings_case NAME MATCHES TABLE QZL-ARGS... -- ROBOT... [-- OPTION-LINE...]:
# robots/ROBOT for each name, a torneo.rob listing them, the engine table
# TABLE; runs the tournament in quiet mode.
standings_case() {
  local name=$1 matches=$2 table=$3 args=() robots=() robot
  shift 3
  while [ "$1" != "--" ]; do args+=("$1"); shift; done
  shift
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do robots+=("robots/$1"); shift; done
  in_case "$name"
  for robot in "${robots[@]}"; do make_robot "$robot"; done
  command_file torneo.rob "${#robots[@]}" "$matches" "${robots[@]}" "$@"
  printf '%s\n' "$table" > table
  FAKE_TABLE="$PWD/table" run_qzl_split -q "${args[@]}"
  expect_eq "$RC" 0 "$name: status"
}

# 30 matches, 12 wins and 5 ties: 13 losses, 41 points, 45.56 %.
standings_case example 30 $'a.r 12 5\nb.r 13 5' -f -- a.r b.r
expect_file_eq torneo.sco "$FINAL"' 1          b.r     30       13       5      12         44     48.89
 2          a.r     30       12       5      13         41     45.56
' "30 played, 12 wins, 5 ties"

# Five points for a win and two for a tie.
standings_case points 30 $'a.r 12 5\nb.r 13 5' -f -w=5 -p=2 -- a.r b.r
expect_file_eq torneo.sco "$FINAL"' 1          b.r     30       13       5      12         75     50.00
 2          a.r     30       12       5      13         70     46.67
' "-w=5 -p=2"

# Efficiencies 10, 30, 30, 40 in command-file order come out 4, 3, 2, 1.
standings_case ties4 10 $'p1.r 1 0\np2.r 3 0\np3.r 3 0\np4.r 4 0' -- p1.r p2.r p3.r p4.r
expect_file_eq torneo.sco "$FINAL"' 1         p4.r     10        4       0       6         12     40.00
 2         p3.r     10        3       0       7          9     30.00
 3         p2.r     10        3       0       7          9     30.00
 4         p1.r     10        1       0       9          3     10.00
' "efficiencies 10, 30, 30, 40"

# Efficiencies 5, 10, 10 come out 2, 3, 1 (two pairs each, 20 matches a pair).
standings_case ties3 20 $'q1.r 1 0\nq2.r 2 0\nq3.r 2 0' -f -- q1.r q2.r q3.r
expect_file_eq torneo.sco "$FINAL"' 1         q2.r     40        4       0      36         12     10.00
 2         q3.r     40        4       0      36         12     10.00
 3         q1.r     40        2       0      38          6      5.00
' "efficiencies 5, 10, 10"

# Stopped after the first entry of an ordered tournament: the fifth robot
# never played and gets the short row, after a robot with no points at all;
# the title says how far the tournament got.
FAKE_QUIT=1 standings_case unplayed 5 $'n1.r 2 1\nn2.r 0 0\nn3.r 1 0\nn4.r 3 0\nn5.r 1 1' \
  -- n1.r n2.r n3.r n4.r n5.r -- O
expect_file_eq torneo.sco " Risultati dopo 1 incontri su 5 (20 %):
$COLUMNS_LINE"'
 1         n4.r      5        3       0       2          9     60.00
 2         n1.r      5        2       1       2          7     46.67
 3         n3.r      5        1       0       4          3     20.00
 4         n2.r      5        0       0       5          0      0.00
 5         n5.r 
' "a robot that never played"
expect_absent torneo "unplayed: tournament directory"

# 25 robots (24 in the command file and one with -r), all pairs with the
# -r robot: the results file lists them all.
ROW='%2d%14s %5ld   %6ld   %5ld   %5ld   %8.0f    %6.2f\n'
many_table=$'x0.r 50 0'
for i in $(seq 1 24); do many_table+=$'\n'"s$i.r $i 0"; done
many_robots=$(for i in $(seq 1 24); do echo "s$i.r"; done)
expected_many=$(
  printf '%s' "$FINAL"
  printf "$ROW" 1 "x0.r " 2400 1200 0 1200 3600 50
  for i in $(seq 24 -1 1); do printf "$ROW" $((26 - i)) "s$i.r " 100 "$i" 0 $((100 - i)) $((3 * i)) "$i"; done
  echo .
)
expected_many=${expected_many%.}
in_case many
# shellcheck disable=SC2086
for robot in x0.r $many_robots; do make_robot "robots/$robot"; done
# shellcheck disable=SC2046,SC2086
command_file torneo.rob 24 100 $(printf 'robots/%s ' $many_robots) -- L=1
printf '%s\n' "$many_table" > table
FAKE_TABLE="$PWD/table" run_qzl_split -q -f -r=robots/x0.r
expect_eq "$RC" 0 "25 robots: status"
expect_file_eq torneo.sco "$expected_many" "25 robots in the results file"

# The same tournament on a terminal: at the end it shows the first 24 rows
# and names the results file.
rm -f torneo.sco
tmux_start_in "$PWD" env FAKE_TABLE="$PWD/table" "$QZL" -f -r=robots/x0.r
tmux_wait_for "Premi un tasto" && tmux_keys x
tmux_wait_for " I risultati sono stati salvati nel file torneo.sco" 60
tmux_wait_exit
expect_eq "$RC" 0 "25 robots on a terminal: status"
shown=$(tmux_history | sed -n '/^ Risultati finali:$/,/^ I risultati sono stati salvati nel file /p')
expect_eq "$shown" "$(printf '%s' "$expected_many" | head -n 26)


 I risultati sono stati salvati nel file torneo.sco" "final standings on the terminal"
expect_file_eq torneo.sco "$expected_many" "25 robots, results file after a terminal run"
tmux_end

finish
