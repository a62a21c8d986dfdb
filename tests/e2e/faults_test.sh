#!/usr/bin/env bash
# Faults from outside: slow and misbehaving engines, a report file that
# cannot be read, results and log that cannot be written, junk in the remote
# command file, and a save file cut short at every byte. Each ends with its
# message and status, and keeps what the user needs.
source "$(dirname "$0")/lib.sh"

# --- A slow engine: a remote quit stops the tournament after the run -----
in_case slow
command_file torneo.rob 5 1 $(robots 5)
qzl_held_at 1 -q
sender=$("$QZL" quit torneo 2>&1)
expect_contains "$sender" "Inviato comando quit" "slow: quit sent"
gate_release all
bg_wait
expect_eq "$RC" 0 "slow: status after a remote quit"
expect_eq "$(head -n 1 torneo.sco)" " Risultati dopo 1 incontri su 5 (20 %):" "slow: standings so far written"
expect_absent torneo "slow: tournament directory"
expect_absent torneo.dat "slow: no save file after quit"

# --- Gigabytes of report: the log grows by exactly the report ------------
in_case huge
command_file torneo.rob 4 1 $(robots 4) -- T
mkdir plain
cp -r robots torneo.rob plain/
(cd plain && with_fixed_time 1000 "$QZL" -q >/dev/null 2>&1 </dev/null)
plain_log=$(stat -c %s plain/torneo.log)
if [ -x /usr/bin/time ]; then
  with_fixed_time 1000 env ENGINE_MODE=huge ENGINE_BYTES=2000000000 \
    /usr/bin/time -v -o time.txt "$QZL" -q >out.txt 2>&1 </dev/null
  RC=$?
  rss_kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' time.txt)
  # A copy of the report in memory would take 2 GB; the reader needs little.
  [ "${rss_kb:-0}" -gt 0 ] && [ "$rss_kb" -lt 262144 ] || fail "huge: max RSS $rss_kb kB"
else
  echo "huge: /usr/bin/time missing, memory not checked" >&2
  with_fixed_time 1000 env ENGINE_MODE=huge ENGINE_BYTES=2000000000 "$QZL" -q >out.txt 2>&1 </dev/null
  RC=$?
fi
expect_eq "$RC" 0 "huge: status"
expect_eq "$(stat -c %s torneo.log 2>/dev/null)" $((plain_log + 2000000000)) "huge: log size"
expect_eq "$(cmp torneo.sco plain/torneo.sco && echo same)" same "huge: standings as without the filler"
rm -f torneo.log

# --- One enormous word: a compile failure, no crash -----------------------
in_case bigword
command_file torneo.rob 4 1 $(robots 4)
OUT=$(ENGINE_MODE=bigword "$QZL" -q 2>"$SCRATCH/err.txt" </dev/null)
RC=$?
expect_eq "$RC" 255 "bigword: status"
expect_eq "$OUT" $'\n\nErrore nella compilazione di un robot!' "bigword: message"
expect_eq "$(cat "$SCRATCH/err.txt")" "qzl: torneo/L: il resoconto del motore e' troncato: l'ultima riga non finisce" "bigword: cause"
expect_exists torneo/L "bigword: the report stays for inspection"

# --- "L" cannot be read: a wrapper engine spoils it after the run ---------
for spoil in directory dangling; do
  in_case "spoil-$spoil"
  command_file torneo.rob 4 1 $(robots 4)
  mkdir wrap
  case $spoil in
    directory) how='rm -f L; mkdir L' ;;
    dangling) how='rm -f L; ln -s nowhere L' ;;
  esac
  { printf '#!/bin/sh\n'; pass_compile_runs "$STANDINS/crobots"
    printf '"%s/crobots" "$@"\nrc=$?\n%s\nexit $rc\n' "$STANDINS" "$how"; } >wrap/crobots
  chmod +x wrap/crobots
  OUT=$(PATH="$PWD/wrap:$PATH" "$QZL" -q 2>"$SCRATCH/err.txt" </dev/null)
  RC=$?
  expect_eq "$RC" 255 "L as $spoil: status"
  expect_eq "$OUT" "Errore nel caricamento di L" "L as $spoil: message"
  expect_contains "$(cat "$SCRATCH/err.txt")" "qzl: torneo/L: " "L as $spoil: cause"
  expect_exists torneo "L as $spoil: tournament directory kept"
done

# --- The results file's directory is missing ------------------------------
# Found before any engine run, so that no tournament is played for nothing.
in_case nodir-final
command_file torneo.rob 4 1 $(robots 4)
OUT=$(ENGINE_ARGV_LOG="$SCRATCH/argv" "$QZL" -q -d=nodir/ris 2>"$SCRATCH/err.txt" </dev/null)
RC=$?
expect_eq "$RC" 255 "-d=nodir/ris: status"
expect_eq "$OUT" "Errore nella scrittura dei risultati" "-d=nodir/ris: message"
expect_eq "$(cat "$SCRATCH/err.txt")" "qzl: nodir/ris.sco: No such file or directory" "-d=nodir/ris: cause"
expect_absent "$SCRATCH/argv" "-d=nodir/ris: no engine run"
expect_exists ris "-d=nodir/ris: tournament directory kept"

in_case nodir-run
command_file torneo.rob 5 1 $(robots 5) -- M=1 D=nodir/x
OUT=$(ENGINE_ARGV_LOG="$SCRATCH/argv" "$QZL" -q 2>"$SCRATCH/err.txt" </dev/null)
RC=$?
expect_eq "$RC" 255 "D=nodir/x: status"
expect_eq "$OUT" "Errore nella scrittura dei risultati" "D=nodir/x: message"
expect_eq "$(cat "$SCRATCH/err.txt")" "qzl: nodir/x: No such file or directory" "D=nodir/x: cause"
expect_absent "$SCRATCH/argv" "D=nodir/x: no engine run"
expect_exists torneo "D=nodir/x: tournament directory kept"

# --- The results file and the page are the user's own links ---------------
# Written through, as the program always did: the links stay, their targets
# hold the standings and the page, and no new file is left beside them.
in_case own-links
command_file torneo.rob 5 1 $(robots 5) -- M=1
mkdir plain elsewhere
cp -r robots torneo.rob plain/
(cd plain && with_fixed_time 1000 "$QZL" -q -g=torneo.html >/dev/null 2>&1 </dev/null)
echo old >elsewhere/torneo.sco
echo old >elsewhere/torneo.html
ln -s elsewhere/torneo.sco torneo.sco
ln -s "$CASE_DIR/elsewhere/torneo.html" torneo.html
with_fixed_time 1000 run_qzl_split -q -g=torneo.html
expect_eq "$RC" 0 "own links: status"
expect_eq "$(readlink torneo.sco)" elsewhere/torneo.sco "own links: the results file is still the link"
expect_eq "$(readlink torneo.html)" "$CASE_DIR/elsewhere/torneo.html" "own links: the page is still the link"
expect_eq "$(cmp elsewhere/torneo.sco plain/torneo.sco && echo same)" same "own links: the standings in the target"
expect_eq "$(cmp elsewhere/torneo.html plain/torneo.html && echo same)" same "own links: the page in the target"
expect_absent torneo.sco.new "own links: no new results file left"
expect_absent torneo.html.new "own links: no new page left"

# --- The log on a full file system ----------------------------------------
in_case full-new
command_file torneo.rob 4 1 $(robots 4) -- T
ln -s /dev/full torneo.log
OUT=$("$QZL" -q 2>"$SCRATCH/err.txt" </dev/null)
RC=$?
expect_eq "$RC" 255 "full log, new tournament: status"
case "$OUT" in
  $'\n\nNon riesco a creare il file di log.' | "Errore nella scrittura del log") ;;
  *) fail "full log, new tournament: message [$OUT]" ;;
esac
expect_eq "$(cat "$SCRATCH/err.txt")" "qzl: torneo.log: No space left on device" "full log, new tournament: cause"
expect_eq "$(readlink torneo.log)" /dev/full "full log: the link is left alone"
expect_file_eq torneo.rob $'4\n1\nrobots/r1.r\nrobots/r2.r\nrobots/r3.r\nrobots/r4.r\nT\n' "full log: command file"

# A resumed tournament appends: its first report cannot be written.
in_case full-resume
command_file torneo.rob 5 1 $(robots 5) -- T
run_qzl_saved_at 1 torneo -q
expect_exists torneo.dat "full log, resume: saved"
rm -f torneo.log
ln -s /dev/full torneo.log
OUT=$("$QZL" -q 2>"$SCRATCH/err.txt" </dev/null)
RC=$?
expect_eq "$RC" 255 "full log, resume: status"
case "$OUT" in
  $'\n\nNon riesco a creare il file di log.' | "Errore nella scrittura del log") ;;
  *) fail "full log, resume: message [$OUT]" ;;
esac
expect_eq "$(cat "$SCRATCH/err.txt")" "qzl: torneo.log: No space left on device" "full log, resume: cause"

# --- Junk in the remote command file: a refresh, nothing more -------------
in_case junk
command_file torneo.rob 5 1 $(robots 5)
qzl_held_at 1 -q
# A word of a megabyte that begins with "save", in the tournament directory.
{ printf save; head -c 1048576 /dev/zero | tr '\0' 'x'; printf '\n'; } >torneo/cmnd.new
mv torneo/cmnd.new torneo/cmnd
# Every byte value in the start directory, read after every run and kept.
for i in $(seq 1 255) 0; do printf "\\$(printf %03o "$i")"; done >cmnd.new
printf 'quit\n' >>cmnd.new
mv cmnd.new cmnd
gate_release all
bg_wait
expect_eq "$RC" 0 "junk cmnd: the tournament runs to its end"
expect_contains torneo.sco " Risultati finali:" "junk cmnd: final standings"
expect_absent torneo.dat "junk cmnd: not saved"
expect_absent torneo "junk cmnd: tournament directory (its cmnd was read and deleted)"
expect_exists cmnd "junk cmnd: the start directory's file stays"
expect_file_eq torneo.rob $'5\n1\nrobots/r1.r\nrobots/r2.r\nrobots/r3.r\nrobots/r4.r\nrobots/r5.r\n' "junk cmnd: command file"

# --- A save file cut at every byte ----------------------------------------
in_case cut
command_file torneo.rob 5 1 $(robots 5) -- M=3 T D=out.txt
run_qzl_saved_at 1 torneo -q
if [ ! -f torneo.dat ]; then
  fail "cut: no save file to cut"
else
  cp torneo.dat whole.dat
  size=$(stat -c %s whole.dat)
  # Field 8 starts after the type, the counts, the robots, the remaining
  # count, four lines per remaining entry and three counters per robot.
  numrob=$(sed -n 2p whole.dat)
  remaining=$(sed -n "$((4 + numrob))p" whole.dat)
  field8=$(head -n $((3 + numrob + 1 + 4 * remaining + 3 * numrob)) whole.dat | wc -c)
  refused=0 resumed=0
  for ((cut = 0; cut < size; cut++)); do
    head -c "$cut" whole.dat >torneo.dat
    cp torneo.dat expected.dat
    OUT=$("$QZL" -q 2>/dev/null </dev/null)
    RC=$?
    if [ "$RC" = 255 ] && [ "$OUT" = $'\nErrore nel file .dat' ]; then
      refused=$((refused + 1))
      [ "$cut" -lt "$field8" ] || fail "cut at $cut: refused, though field 8 begins at $field8"
      cmp -s torneo.dat expected.dat || fail "cut at $cut: save file changed"
      expect_absent torneo "cut at $cut: directory"
    elif [ "$RC" = 0 ] && [ "$cut" -ge "$field8" ]; then
      resumed=$((resumed + 1))
      expect_absent torneo.dat "cut at $cut: save file of a resumed tournament"
      expect_absent torneo "cut at $cut: directory after the resumed tournament"
    else
      fail "cut at $cut (field 8 at $field8): status $RC, output [$OUT]"
      rm -rf torneo
    fi
  done
  expect_eq "$refused" "$field8" "cut: every cut before field 8 refused"
  expect_eq "$resumed" $((size - field8)) "cut: every later cut resumed"
fi

finish
