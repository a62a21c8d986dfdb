#!/bin/bash
# The option lines of the command file and the switches that win over them,
# observed through the engine runs, the results file, the log and the
# counting program.
. "$(dirname "$0")/lib.sh"

COUNT_LOG="$SCRATCH/captured/counted"

# tournament WHAT ARGS...: quiet_tournament at a fixed time, the counting
# program's log begun anew.
tournament() {
  rm -f "$COUNT_LOG"
  with_fixed_time 5000 quiet_tournament "$@"
}

# runs: the robot numbers of each engine run, sorted within the run
# ("1 2 3 4" for r1.r r2.r r3.r r4.r).
runs() {
  local line
  cut -f4- "$ARGV_LOG" 2>/dev/null | while IFS= read -r line; do
    printf '%s\n' "$line" | tr '\t' '\n' | sed 's/^r\([0-9]*\)\.r$/\1/' | sort -n | tr '\n' ' ' | sed 's/ $//'
    echo
  done
}

# combinations N LIMIT: the four-robot combinations of robots 1..N whose
# first robot is one of the first LIMIT, in generation order.
combinations() {
  local a b c d
  for a in $(seq 1 "$1"); do for b in $(seq $((a + 1)) "$1"); do
    for c in $(seq $((b + 1)) "$1"); do for d in $(seq $((c + 1)) "$1"); do
      [ "$a" -le "$2" ] && echo "$a $b $c $d"
    done; done
  done; done
}

# make_counter NAME WATCHED: a counting program that notes its name and the
# first line of the file WATCHED (or "none") in $COUNT_LOG at every run.
make_counter() {
  cat > "$CASE_DIR/$1" <<EOF
#!/bin/sh
{ printf '%s ' '$1'; head -n1 '$2' 2>/dev/null || echo none; } >> '$COUNT_LOG'
EOF
  chmod +x "$CASE_DIR/$1"
}

ROBOTS6="robots/r1.r robots/r2.r robots/r3.r robots/r4.r robots/r5.r robots/r6.r"

# --- O, L= and -l: which combinations run, in which order -----------------------
# Each row: case | option lines (blank-separated) | switches | limit expected
while IFS='|' read -r name options switches limit; do
  in_case "${name// /-}"
  robots 6 >/dev/null
  # shellcheck disable=SC2086
  command_file torneo.rob 6 1 $ROBOTS6 -- O $options
  # shellcheck disable=SC2086
  tournament "$name" $switches
  expect_eq "$(runs)" "$(combinations 6 "$limit")" "$name: combinations in generation order"
done <<'EOF'
all|||6
L=2|L=2||2
L=0 then L=2|L=0 L=2||2
L=2 then L=3|L=2 L=3||2
L above the count|L=9||6
L without =|L2 Lx||6
-l wins over L=|L=2|-l=1|1
-l=0 leaves L=|L=2|-l=0|2
-l alone|o|-l=3|3
EOF

# O keeps generation order while the robots of each run are shuffled;
# without O the same combinations come in another order.
in_case "order"
robots 6 >/dev/null
# shellcheck disable=SC2086
command_file torneo.rob 6 1 $ROBOTS6 -- o
tournament "O line"
expect_eq "$(runs)" "$(combinations 6 6)" "O: generation order"
in_order=0
while IFS= read -r line; do
  [ "$line" = "$(printf '%s\n' "$line" | tr '\t' '\n' | sort | paste -sd '\t')" ] && in_order=$((in_order + 1))
done < <(cut -f4- "$ARGV_LOG")
[ "$in_order" -lt 15 ] || fail "O: the robots of every run came in index order (not shuffled)"

in_case "shuffled"
robots 6 >/dev/null
# shellcheck disable=SC2086
command_file torneo.rob 6 1 $ROBOTS6
tournament "no O"
expect_eq "$(runs | sort)" "$(combinations 6 6 | sort)" "no O: every combination once"
[ "$(runs)" != "$(combinations 6 6)" ] || fail "no O: the schedule was not shuffled"
tournament "-o switch" -o
expect_eq "$(runs)" "$(combinations 6 6)" "-o: generation order"

# --- X and -x: one single-match engine run per match ---------------------------
# Each row: case | matches | option lines | switches | engine runs | count
# field | matches played per robot
while IFS='|' read -r name matches options switches nruns field played; do
  in_case "${name// /-}"
  robots 4 >/dev/null
  # shellcheck disable=SC2086
  command_file torneo.rob 4 "$matches" robots/r1.r robots/r2.r robots/r3.r robots/r4.r -- $options
  # shellcheck disable=SC2086
  tournament "$name" $switches
  expect_eq "$(cut -f3 "$ARGV_LOG" | sort -u)" "$field" "$name: count field"
  expect_eq "$(runs | grep -c '^1 2 3 4$')" "$nruns" "$name: engine runs"
  expect_eq "$(awk '$2 ~ /^r[1-4]\.r$/ {print $3}' torneo.sco | sort -u)" "$played" "$name: matches played per robot"
done <<'EOF'
no X|3|||1|-m03|3
X line|3|X||3|-m01|3
Xyz line|3|Xyz||3|-m01|3
x lower case|3|x||3|-m01|3
-x switch|3||-x|3|-m01|3
X with one match|1|X||1|-m01|1
-m with X|3|X|-m=5|5|-m01|5
-m alone|3||-m=5|1|-m05|5
EOF

# --- T and -t: the log ------------------------------------------------------------
for variant in "T line" "t line" "-t switch" "none"; do
  in_case "log-${variant// /-}"
  robots 4 >/dev/null
  opts=() sw=()
  case $variant in
    "T line") opts=(-- T) ;;
    "t line") opts=(-- t) ;;
    "-t switch") sw=(-t) ;;
  esac
  command_file torneo.rob 4 2 robots/r1.r robots/r2.r robots/r3.r robots/r4.r "${opts[@]}"
  tournament "log $variant" "${sw[@]}"
  if [ "$variant" = none ]; then
    expect_absent torneo.log "no T: no log"
  else
    expect_eq "$(head -1 torneo.log 2>/dev/null)" 'Torneo gestito da QUARZEL v1.5 di Orzalmi' "$variant: log header"
    expect_eq "$(sed -n 2p torneo.log 2>/dev/null | cut -c1-17)" "Numero incontri=2" "$variant: log total"
    expect_contains torneo.log "r1.r" "$variant: the engine report is logged"
  fi
done

# --- C= and -c: which counting program runs, and only with a log ----------------
# Each row: case | option lines | switches | counter runs expected (names)
while IFS='|' read -r name options switches expected; do
  in_case "${name// /-}"
  robots 4 >/dev/null
  make_counter countA torneo.sco
  make_counter countB torneo.sco
  opts=()
  for o in $options; do opts+=("${o//@/$CASE_DIR/}"); done
  command_file torneo.rob 4 1 robots/r1.r robots/r2.r robots/r3.r robots/r4.r -- "${opts[@]}"
  # shellcheck disable=SC2086
  tournament "$name" ${switches//@/$CASE_DIR/}
  expect_eq "$(cut -d' ' -f1 "$COUNT_LOG" 2>/dev/null)" "$expected" "$name: counting program runs"
done <<'EOF'
C= with T|T C=@countA||countA
-c wins over C=|T C=@countA|-c=@countB|countB
first C= counts|T C=@countA C=@countB||countA
C= without a log|C=@countA||
-c without a log||-c=@countB|
-c with -t||-t -c=@countB|countB
EOF

# --- D= and M=: the results file rewritten during the run ----------------------
# The counting program runs at every standings update before the results
# file is written, so it sees the standings of the update before.
# Each row: case | option lines | results file | what the counter saw, runs
# separated by ';'
while IFS='|' read -r name options results seen; do
  in_case "${name// /-}"
  robots 5 >/dev/null
  make_counter count "$results"
  # shellcheck disable=SC2086
  command_file torneo.rob 5 1 robots/r1.r robots/r2.r robots/r3.r robots/r4.r robots/r5.r -- \
    T "C=$CASE_DIR/count" $options
  tournament "$name"
  expect_eq "$(cut -d' ' -f2- "$COUNT_LOG" 2>/dev/null)" "$(printf '%s' "$seen" | tr ';' '\n')" "$name: results seen by the counter"
  expect_eq "$(head -1 "$results" 2>/dev/null)" " Risultati finali:" "$name: final results"
  expect_eq "$(grep -c '^ *[0-9] *r[1-5]\.r ' "$results" 2>/dev/null)" 5 "$name: five robots in the results"
  [ "$results" != torneo.sco ] && expect_absent torneo.sco "$name: default results file unused"
done <<'EOF'
D= with M=1|D=altro.txt M=1|altro.txt|none; Risultati dopo 1 incontri su 5 (20 %):; Risultati dopo 2 incontri su 5 (40 %):; Risultati dopo 3 incontri su 5 (60 %):; Risultati dopo 4 incontri su 5 (80 %):; Risultati dopo 5 incontri su 5 (100 %):
D= with M=2|D=altro.txt M=2|altro.txt|none; Risultati dopo 2 incontri su 5 (40 %):; Risultati dopo 4 incontri su 5 (80 %):
M=0 is 100|D=altro.txt M=0|altro.txt|none
last M= counts|D=altro.txt M=1 M=3|altro.txt|none; Risultati dopo 3 incontri su 5 (60 %):
last D= counts|D=uno.txt D=due.txt M=2|due.txt|none; Risultati dopo 2 incontri su 5 (40 %):; Risultati dopo 4 incontri su 5 (80 %):
no D= no rewrite|M=1|torneo.sco|none;none;none;none;none;none
EOF
# (a line of the counter log is "count " followed by what it saw; the
# expectations above keep that leading blank of the results title)

# A D= line with CR LF line ends names the file without the CR; -d still
# names the directory.
in_case "D-crlf"
robots 4 >/dev/null
printf '4\r\n1\r\nrobots/r1.r\r\nrobots/r2.r\r\nrobots/r3.r\r\nrobots/r4.r\r\nD=altro.txt\r\n' > torneo.rob
rm -f "$ARGV_LOG"
tournament "D= with CR LF" -d=gara
expect_eq "$(tree_listing | grep -v '^robots/')" $'altro.txt\ntorneo.rob' "D= with CR LF and -d: files left"
expect_eq "$(cut -f1 "$ARGV_LOG")" gara "-d names the directory"

finish
