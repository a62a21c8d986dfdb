#!/bin/bash
# The results page (-g) in a real browser. Headless Chromium renders the
# page of finished and running tournaments; the text it lays out (printed
# to PDF, read back by pdftotext) must give the results file's standings.
# Every page is valid HTML5 for tidy and makes no console message (the page
# forbids scripts and outside resources, so any would show there). The
# screenshots stay in $PAGE_ARTIFACTS. Skipped without chromium, pdftotext
# or tidy (scripts/install-deps.sh installs them).
HERE=$(cd "$(dirname "$0")" && pwd)

. "$HERE/lib.sh"
. "$HERE/page_lib.sh"

# How a tournament named t gets its archive t.csv: qzl's own (-a) where it
# keeps one; otherwise the log's reports made into one by the counting
# program, which runs on the log before every refresh and before the end.
in_case probe
command_file t.rob 4 1 $(robots 4)
"$QZL" -q -a=probe.csv t </dev/null >/dev/null 2>&1
OWN_ARCHIVE=0
[ -s probe.csv ] && OWN_ARCHIVE=1

# archive_args MODE RUNS-PER-ENTRY: ARCHIVE_ARGS, the switches for it.
archive_args() {
  if [ "$OWN_ARCHIVE" = 1 ]; then
    ARCHIVE_ARGS=(-a=t.csv)
  else
    cp "$HERE/archive_from_log.sh" "$HERE/report_blocks.awk" .
    ARCHIVE_ARGS=(-a=t.csv -t "-c=sh archive_from_log.sh t.log t.csv $1 $2")
  fi
}

# --- a finished tournament: the results file's standings, intervals that
# shrink with more matches, separation marks that follow the intervals -------
declare -A WIDTHS
for matches in 3 30; do
  in_case "four-$matches"
  command_file t.rob 6 "$matches" $(robots 6) -- M=4
  archive_args 4 1
  quiet_tournament "six robots, $matches matches" -g=t.html "${ARCHIVE_ARGS[@]}" t
  valid_html t.html "six robots, $matches matches"
  text=$(page_text "$PWD/t.html")
  printf '%s\n' "$text" > "$ARTIFACTS/finished-$matches.txt"
  expect_standings "$text" t.sco "six robots, $matches matches"
  expect_contains "$text" "Torneo concluso." "finished: status"
  expect_contains "$text" "Risultati finali" "finished: title"
  expect_contains "$(squeezed "$text")" "Incontri giocati 15 su 15 (100 %)" "finished: entries"
  expect_contains "$(squeezed "$text")" "Partite giocate $((15 * matches)) su $((15 * matches)) (100 %)" "finished: matches"
  expect_contains "$text" "t di Student" "finished: the method in the footnote"
  [ "$(interval_widths "$text" | wc -l)" = 6 ] || fail "six robots, $matches matches: not six intervals"
  expect_separation "$text" "six robots, $matches matches"
  [ "$matches" = 3 ] || [ "$SEPARATED" -ge 1 ] || fail "six robots, 30 matches: no robot apart from the next"
  # Each pair of six robots meets in six of the fifteen combinations.
  [ "$(printf '%s\n' "$text" | grep -o '% ([0-9]* su 6)' | wc -l)" = 30 ] ||
    fail "six robots, $matches matches: head-to-head cells are not 30 of 6 runs each"
  WIDTHS[$matches]=$(interval_widths "$text" | awk '{ s += $1 } END { print s / NR }')
  [ "$matches" = 30 ] && screenshot "$PWD/t.html" finished 1450
done
awk -v a="${WIDTHS[3]}" -v b="${WIDTHS[30]}" 'BEGIN { exit !(b > 0 && b < a / 2) }' ||
  fail "intervals: mean width ${WIDTHS[30]} at 30 matches, ${WIDTHS[3]} at 3"
echo "mean interval width: ${WIDTHS[3]} at 3 matches, ${WIDTHS[30]} at 30" >&2

# --- Face2Face: the head-to-head adds up to each pair's matches ---------------
in_case face2face
command_file t.rob 6 5 $(robots 6) -- M=5
archive_args 2 1
quiet_tournament "Face2Face" -f -g=t.html "${ARCHIVE_ARGS[@]}" t
valid_html t.html "Face2Face"
expect_standings "$(page_text "$PWD/t.html")" t.sco "Face2Face"
# The head-to-head cells, row by row in standings order: "wins ties losses"
# or "-" on the diagonal.
cells=$(page_dom "$PWD/t.html" | sed -n '/id="confronti"/,/<\/section>/p' | grep '<tr><th class="nome">[0-9]' |
  sed -e 's/<td class="diag">[^<]*<\/td>/ - /g' -e 's/<td>\([0-9]*\) \/ \([0-9]*\) \/ \([0-9]*\)<\/td>/ \1,\2,\3 /g' \
      -e 's/<th[^>]*>[^<]*<\/th>//g' -e 's/<[^>]*>//g')
[ "$(printf '%s\n' "$cells" | wc -l)" = 6 ] || fail "Face2Face: head-to-head rows: [$cells]"
wrong=$(printf '%s\n' "$cells" | awk -v results="$(awk 'NR > 2 { print $4, $5 }' t.sco)" '
  { for (c = 1; c <= NF; c++) cell[NR, c] = $c; n = NR }
  END {
    split(results, wt, "\n")
    for (r = 1; r <= n; r++) {
      wins = 0; ties = 0
      for (c = 1; c <= n; c++) {
        if (r == c) { if (cell[r, c] != "-") print "diagonal " r; continue }
        split(cell[r, c], a, ","); split(cell[c, r], b, ",")
        if (a[1] + a[2] + a[3] != 5) print "cell " r "," c " adds up to " a[1] + a[2] + a[3]
        if (a[1] != b[3] || a[2] != b[2]) print "cells " r "," c " and " c "," r " disagree"
        wins += a[1]; ties += a[2]
      }
      if (wins " " ties != wt[r]) print "row " r ": " wins " " ties ", results file " wt[r]
    }
  }')
[ -z "$wrong" ] || fail "Face2Face head-to-head: $wrong"
screenshot "$PWD/t.html" face2face 1350

# --- a robot changed and changed back: the standings credit each
# combination's first set of runs with the robots' sources, and the page
# counts the same runs, not the later ones of the changed robot -------------
if [ "$OWN_ARCHIVE" = 1 ]; then
  in_case changed-back
  command_file t.rob 5 3 $(robots 5)
  quiet_tournament "changed back: first" -g=t.html -a=t.csv t
  cp robots/r3.r r3.kept
  make_robot robots/r3.r "main() { int x; x = 3 * 5; while (x) { x = x - 3; } } /* changed */"
  run_qzl_split -q -g=t.html -a=t.csv t
  expect_eq "$RC" 0 "changed back: the changed robot's tournament"
  mv r3.kept robots/r3.r
  run_qzl_split -q -g=t.html -a=t.csv t
  expect_eq "$RC" 0 "changed back: status"
  expect_file_eq "$STDOUT_FILE" $'Dall\'archivio t.csv: 5 combinazioni gia\' giocate, 0 da giocare\n' "changed back: credited"
  valid_html t.html "changed back"
  if grep -q "non corrisponde" t.html; then
    fail "changed back: the page says: $(grep -o 'non corrisponde[^<]*' t.html)"
  fi
  text=$(page_text "$PWD/t.html")
  expect_standings "$text" t.sco "changed back"
  [ "$(interval_widths "$text" | wc -l)" = 5 ] || fail "changed back: not five intervals"
fi

# --- without the archive: standings and progress, and what needs -a ----------
in_case no-archive
command_file t.rob 5 2 $(robots 5)
quiet_tournament "no archive" -g=t.html t
valid_html t.html "no archive"
text=$(page_text "$PWD/t.html")
expect_standings "$text" t.sco "no archive"
expect_contains "$(squeezed "$text")" "Incontri giocati 5 su 5 (100 %)" "no archive: entries"
expect_contains "$text" "richiedono l'archivio dei risultati (-a=FILE" "no archive: what needs it"

# --- a running tournament: progress, time left, the standings so far ---------
in_case running
command_file t.rob 6 3 $(robots 6) -- M=1 D=t.sco
archive_args 4 1
qzl_held_at 4 -q -g=t.html "${ARCHIVE_ARGS[@]}" t
# A page comes at most once a second: the third refresh's may be written
# while run 4 waits.
deadline=$((SECONDS + 30))
until grep -qF "Risultati dopo 3 incontri su 15 (20 %)" t.html 2>/dev/null || [ $SECONDS -ge $deadline ]; do sleep 0.05; done
valid_html t.html "running"
text=$(page_text "$PWD/t.html")
printf '%s\n' "$text" > "$ARTIFACTS/running.txt"
expect_standings "$text" t.sco "running"
expect_contains "$text" "Torneo in corso." "running: status"
expect_contains "$text" "Risultati dopo 3 incontri su 15 (20 %)" "running: title"
expect_contains "$(squeezed "$text")" "Incontri giocati 3 su 15 (20 %)" "running: entries"
expect_contains "$(squeezed "$text")" "Partite giocate 9 su 45 (20 %)" "running: matches"
expect_contains "$(squeezed "$text")" "Trascorso 0:00:" "running: time played"
expect_contains "$(squeezed "$text")" " - mancano circa " "running: time left"
# Robots of two runs or more have their interval so far.
[ "$(interval_widths "$text" | wc -l)" -ge 1 ] || fail "running: no interval"
expect_separation "$text" "running"
screenshot "$PWD/t.html" running 1450
gate_release all
bg_wait
expect_eq "$RC" 0 "running: status at the end"
expect_contains "$(page_text "$PWD/t.html")" "Torneo concluso." "running: the page at the end"

# --- kill -9 during a page write: the previous page stays whole -------------
in_case kill
command_file t.rob 5 2 $(robots 5) -- M=1
# The second page (the second refresh's, written at once or, within a
# second of the first, while run 3 waits) is about to take the first's place.
STALL_RENAME_TO=t.html STALL_RENAME_AT=2 STALL_RENAME_MARK="$SCRATCH/captured/stalled" \
  LD_PRELOAD="$STANDINS/libstall_rename.so" ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}verify_asan_link_order=0" \
  qzl_held_at 3 -q -g=t.html t
wait_for_path "$SCRATCH/captured/stalled"
cp t.html before.html
kill -9 "$BG_PID"
wait "$BG_PID" 2>/dev/null
cmp -s t.html before.html || fail "kill: the page changed"
valid_html t.html "kill: the page left"
expect_contains t.html "Risultati dopo 1 incontri su 5 (20 %)" "kill: the first page"
left=$(ls t.html.??????)
expect_contains "$left" "Risultati dopo 2 incontri su 5 (40 %)" "kill: the second page, not in place"
expect_eq "$(tail -n 1 t.html)" "</html>" "kill: the page ends"
# The save file keeps the page: the resumed tournament writes it on.
quiet_tournament "resumed after the kill" t
valid_html t.html "kill: the page at the end"
expect_contains t.html "Risultati finali" "kill: the page at the end"
expect_eq "$(ls t.html.?????? 2>/dev/null)" "$left" "kill: no new page left behind but the killed one's"

finish
