# The engine reports of a log, one after another (read with awk -f, before
# the program that uses them): at the end of each report, report(n, name,
# wins, ties, matches) with its n robots in position order, the wins and
# ties of its last score block, and its matches (its last match number).
function end_report() {
  if (nb > 0) report(nb, bn, bw, bt, last)
  nb = 0
}
{ sub(/\r$/, "") }
match($0, /Match +[0-9]+:/) {
  m = substr($0, RSTART + 5, RLENGTH - 6) + 0
  if (m == 1) end_report()
  last = m
}
/Cumulative score:/ { nb = 0 }
/wins=/ {
  for (i = 2; i < NF; i++) if ($i ~ /^wins=/ && $(i + 1) ~ /^ties=/) {
    name = $(i - 1); sub(/:$/, "", name); sub(/^\([0-9]+\)/, "", name)
    nb++; bn[nb] = name; bw[nb] = substr($i, 6) + 0; bt[nb] = substr($(i + 1), 6) + 0
  }
}
END { end_report() }
