#!/bin/sh
# archive_from_log.sh LOG ARCHIVE MODE RUNS-PER-ENTRY: writes ARCHIVE, a
# results archive in the program's CSV format, with one row per engine
# report of LOG (MODE 4 or 2; RUNS-PER-ENTRY 1, or the matches per entry in
# X mode). The end-to-end tests of the results page use it as the counting
# program (-c=), which runs on the log before every refresh, where qzl does
# not keep the archive itself. Time, sources and log places are left
# empty; the file is renamed into place whole.
log=$1 archive=$2 mode=$3 rep=$4
awk -v mode="$mode" -v rep="$rep" -f "$(dirname "$0")/report_blocks.awk" -f /dev/stdin "$log" > "$archive.part" <<'AWK' &&
function csv(s) {
  if (s ~ /[",\r\n]/) { gsub(/"/, "\"\"", s); return "\"" s "\"" }
  return s
}
function report(n, name, wins, ties, matches,   i, row) {
  runs++
  row = "," mode "," matches "," matches * (rep > 1 ? rep : 1) "," int((runs - 1) / rep) + 1 "," (runs - 1) % rep + 1
  for (i = 1; i <= 4; i++) row = row "," (i <= n ? csv(name[i]) ",," wins[i] "," ties[i] : ",,,")
  print row ",,"
}
BEGIN {
  print "time,mode,matches_per_run,matches_per_combination,entry,run,robot_1,source_1,wins_1,ties_1," \
        "robot_2,source_2,wins_2,ties_2,robot_3,source_3,wins_3,ties_3,robot_4,source_4,wins_4,ties_4," \
        "log_offset,log_length"
}
AWK
mv "$archive.part" "$archive"
