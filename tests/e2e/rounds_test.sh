#!/bin/bash
# A tournament in rounds (-s=P): every round plays the whole schedule, and
# after each whole round it ends once every two neighbours of the standings
# are apart at P %, or at its limit (-n). The stand-in draws each match from
# strengths written in the robots, so that the outcome is known.
. "$(dirname "$0")/lib.sh"
. "$E2E_DIR/fault_lib.sh"
. "$E2E_DIR/rounds_lib.sh"
# Three parts, played as pieces of their own.
PIECE=${1:-}

if part_of 1; then
  # --- clearly different strengths settle after a few rounds, and say so -----
  # Duels: a robot four times as strong as another wins four duels in five.
  in_case settles
  strength_robots 10 1 4 16 64 256 1024
  counted -s=95 -f torneo.rob
  rounds=$(sed -n 's/^qzl: classifica stabilita al 95 % dopo \([0-9]*\) giri\?$/\1/p' "$STDERR_FILE")
  [ -n "$rounds" ] || { fail "settles: not told"; cat "$STDERR_FILE" >&2; }
  if [ -n "$rounds" ]; then
    [ "$rounds" -ge 2 ] && [ "$rounds" -lt 10 ] || fail "settles: $rounds rounds"
    # 6 robots: each plays 5 of the 15 duels, 10 matches each, a round.
    for r in r1.r r2.r r3.r r4.r r5.r r6.r; do expect_eq "$(played $r)" $((rounds * 50)) "settles: $r's matches"; done
    expect_eq "$(cat "$RUNS_FILE")" $((rounds * 15)) "settles: engine runs"
  fi
  expect_eq "$(sed -n 1p torneo.sco)" " Risultati finali:" "settles: final title"
  expect_eq "$(awk 'NR > 2 { print $2 }' torneo.sco | tr '\n' ' ')" "r6.r r5.r r4.r r3.r r2.r r1.r " "settles: order"

  # --- equal strengths run to the limit, in rounds -----------------------------
  in_case limit
  strength_robots 5 1 1 1 1 1 1
  counted -s=95 -n=3 -j=3 -b torneo.rob
  expect_contains "$(cat "$STDERR_FILE")" "qzl: limite di 3 giri raggiunto dopo 3 giri: classifica non stabilita al 95 %" \
    "limit: told"
  # -b's line names the round; its entries count on over the rounds.
  expect_contains "$(cat "$STDERR_FILE")" "qzl: Giro 2 di 3  -  16 incontri su 30 (53 %)  -  Trascorso" "limit: -b in round 2"
  for r in r1.r r2.r r3.r r4.r r5.r r6.r; do expect_eq "$(played $r)" 150 "limit: $r's matches"; done
  expect_eq "$(cat "$RUNS_FILE")" 45 "limit: engine runs"
  # The command file's lines do as the switches.
  printf 'S=95\nN=2\n' >> torneo.rob
  counted torneo.rob
  expect_contains "$(cat "$STDERR_FILE")" "limite di 2 giri raggiunto dopo 2 giri" "limit: S= and N= lines"
  # A wrong value is said, and the tournament plays its one round.
  counted -s=100 -n=tre torneo.rob
  expect_contains "$(cat "$STDERR_FILE")" "qzl: -s=100: la confidenza va da 51 a 99 (per cento): ignorato" "limit: -s=100"
  expect_contains "$(cat "$STDERR_FILE")" "qzl: -n=tre: si scrive N (giri, da 1) o Hh (ore, da 1): ignorato" "limit: -n=tre"
fi

if part_of 2; then
  # --- a save during round 2 and a resume go on in the same round --------------
  in_case save
  strength_robots 5 1 1 2 2 3 3
  ENGINE_COUNTER="$SCRATCH/captured/ref-runs" with_fixed_time 1000 "$QZL" -q -s=95 -n=3 torneo.rob </dev/null >/dev/null 2>&1
  mv torneo.sco ref.sco
  run_qzl_saved_at 20 torneo -q -s=95 -n=3 torneo.rob
  expect_eq "$RC" 0 "save: saved run status"
  expect_contains "$(cat torneo.dat 2>/dev/null)" $'S=95\nN=3\nI=2 ' "save: the round in the save file"
  expect_eq "$(save_field torneo.dat 10)" 10 "save: entries left of round 2"
  ENGINE_COUNTER="$RUNS_FILE" with_fixed_time 1000 "$QZL" -q torneo.rob </dev/null >/dev/null 2>&1
  expect_absent torneo.dat "save: save file after the resume"
  cmp -s torneo.sco ref.sco || { fail "save: results differ from the run without a stop"; diff ref.sco torneo.sco >&2; }

  # A limit in hours is kept by the save file, with the seconds played.
  in_case hours
  strength_robots 10 1 4 16 64 256 1024
  run_qzl_saved_at 20 torneo -q -f -s=95 -n=1h torneo.rob
  expect_contains "$(cat torneo.dat 2>/dev/null)" $'S=95\nN=1h\nI=2 ' "hours: the limit in the save file"
  ENGINE_COUNTER="$RUNS_FILE" run_qzl_split -q -f -b torneo.rob
  expect_eq "$RC" 0 "hours: resumed run status"
  expect_contains "$(cat "$STDERR_FILE")" "qzl: classifica stabilita al 95 % dopo" "hours: settled"
  expect_contains "$(cat "$STDERR_FILE")" "qzl: Giro 3  -  " "hours: -b names the round, no limit of rounds"

  # --- the archive credits every complete round it holds -----------------------
  in_case archive
  strength_robots 5 1 1 2 2 3 3
  counted -s=95 -n=2 -a=arch.csv torneo.rob
  expect_contains "$(cat "$STDERR_FILE")" "limite di 2 giri raggiunto dopo 2 giri" "archive: two rounds"
  # A longer limit goes on from the two rounds held: one round more.
  counted -s=95 -n=3 -a=arch.csv -g=page.html torneo.rob
  expect_contains "$(cat "$STDOUT_FILE")" "Dall'archivio arch.csv: 15 combinazioni gia' giocate, 0 da giocare" "archive: credit"
  expect_contains "$(cat "$STDERR_FILE")" "limite di 3 giri raggiunto dopo 3 giri" "archive: the third round"
  expect_eq "$(cat "$RUNS_FILE")" 15 "archive: runs of the third round"
  for r in r1.r r2.r r3.r r4.r r5.r r6.r; do expect_eq "$(played $r)" 150 "archive: $r's matches"; done
  expect_contains page.html "<dt>Giro</dt><dd>3 di 3 al massimo" "archive: the page's round"
  expect_contains page.html "Coppia vicina meno separata</dt><dd>al " "archive: the page's least separation"
  # A combination two rounds short cannot be made up by whole rounds: refused.
  awk 'NR == 1 || !(/"r1.r"/ && /"r2.r"/ && /"r3.r"/ && /"r4.r"/)' arch.csv > cut.csv
  run_qzl_split -q -s=95 -n=4 -a=cut.csv torneo.rob
  expect_eq "$RC" 255 "archive: uneven: status"
  expect_contains "$(cat "$STDERR_FILE")" \
    "qzl: cut.csv: un torneo a giri vuole giri interi, e qui gli incontri hanno da 0 a 3 serie complete" "archive: uneven"
  rm -rf torneo torneo.lck
fi
if part_of 3; then
  # A round cut short (killed, its save file lost) is credited as far as it
  # went; the new tournament plays the rest of that round. (Killed at match
  # run 22: the six robots' compile-only runs start before run 1.)
  need_strace
  in_case archive-cut
  strength_robots 5 1 1 2 2 3 3
  qzl_killed_at vfork 28 -q -s=95 -n=2 -a=arch.csv torneo.rob
  rm -rf torneo torneo.dat torneo.jnl torneo.lck
  counted -s=95 -n=2 -a=arch.csv torneo.rob
  expect_contains "$(cat "$STDERR_FILE")" "limite di 2 giri raggiunto dopo 2 giri" "archive-cut: two rounds"
  for r in r1.r r2.r r3.r r4.r r5.r r6.r; do expect_eq "$(played $r)" 100 "archive-cut: $r's matches"; done
  runs=$(cat "$RUNS_FILE")
  [ "$runs" -gt 0 ] && [ "$runs" -lt 15 ] || fail "archive-cut: $runs runs to end round 2"

  # Two tournaments of one schedule started in the same second play the same
  # matches, and both archive them: the copy is said and not credited, so the
  # round it would fill is played.
  in_case archive-copies
  strength_robots 5 1 1 2 2 3 3
  counted -s=95 -n=1 -a=arch.csv torneo.rob
  awk 'NR == 1 { print; next } { print; print }' arch.csv > twice.csv
  counted -s=95 -n=2 -a=twice.csv torneo.rob
  expect_contains "$(cat "$STDOUT_FILE")" "Dall'archivio twice.csv: 15 combinazioni gia' giocate" "archive-copies: credit"
  expect_contains "$(cat "$STDERR_FILE")" \
    "qzl: twice.csv:3: riga saltata: la stessa partita della riga 2, giocata nello stesso secondo con i robot nello stesso ordine" \
    "archive-copies: the copy said"
  expect_eq "$(cat "$RUNS_FILE")" 15 "archive-copies: the second round played"
  for r in r1.r r2.r r3.r r4.r r5.r r6.r; do expect_eq "$(played $r)" 100 "archive-copies: $r's matches"; done

  # --- the screen shows the round ----------------------------------------------
  in_case screen
  strength_robots 5 1 1 1 1 1 1
  tmux_start_in "$CASE_DIR" env ENGINE_DELAY_MS=150 "$QZL" -s=95 -n=2 torneo.rob
  tmux_wait_for "Premi un tasto" && tmux_keys x
  tmux_wait_for "Giro 1 di 2" 30
  tmux_wait_for "a fine giro" 30
  tmux_wait_for "Giro 2 di 2" 60
  tmux_keys S
  tmux_wait_exit 60
  expect_contains "$(cat torneo.dat 2>/dev/null)" $'I=2 ' "screen: S saves round 2"
  tmux_end
  run_qzl_split -q torneo.rob
  expect_eq "$RC" 0 "screen: resume status"
  for r in r1.r r2.r r3.r r4.r r5.r r6.r; do expect_eq "$(played $r)" 100 "screen: $r's matches"; done
fi

finish
