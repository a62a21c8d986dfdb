#!/bin/bash
# The archive as a new tournament reads it, in blocks, at its start: a kill
# at each of its reads (and at the cut of a torn last row) leaves the
# archive whole, and one plain start then credits what an uninterrupted
# start credits, with the same page; a read that fails and a full disk
# where the start must write stop it with the cause.
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"
. "$HERE/fault_lib.sh"
need_strace

# An archive of several blocks: a tournament's 15 combinations, then the
# same rows again many times (each a complete set again, never credited).
in_case source
command_file torneo.rob 6 2 $(robots 6)
"$QZL" -q -a=arch.csv torneo </dev/null >/dev/null 2>&1 || fail "the archive's tournament failed"
head -n 1 arch.csv > big.csv
body=$(tail -n +2 arch.csv)
for _ in $(seq 1 400); do printf '%s\n' "$body"; done >> big.csv
SOURCE="$PWD"
[ "$(wc -c < big.csv)" -gt $((3 * 262144)) ] || fail "the archive is not several blocks long"

# fresh_start CASE [TORN]: a start directory with the big archive (and a
# torn last row when TORN is set) and the tournament's robots.
fresh_start() {
  in_case "$1"
  cp -r "$SOURCE/robots" "$SOURCE/torneo.rob" .
  cp "$SOURCE/big.csv" arch.csv
  [ -n "${2:-}" ] && printf '2026-01-01T00:00:00Z,4,2,2,9' >> arch.csv
  cp arch.csv before.csv
}
ARGS=(-q -a=arch.csv -g=page.html torneo)
page_body() { grep -v "Ultimo aggiornamento" page.html; }

for torn in "" torn; do
  what=${torn:-whole}
  fresh_start "reference-$what" "$torn"
  run_qzl_split "${ARGS[@]}"
  expect_eq "$RC" 0 "$what: reference start"
  REF_OUT=$(cat "$STDOUT_FILE")
  expect_eq "$REF_OUT" "Dall'archivio arch.csv: 15 combinazioni gia' giocate, 0 da giocare" "$what: credited"
  REF_SCO=$(cat torneo.sco)
  REF_PAGE=$(page_body)
  REF_ARCHIVE=$(cat arch.csv)
  [ -n "$torn" ] && expect_eq "$(cmp -s arch.csv "$SOURCE/big.csv" && echo same)" same "torn: the torn row cut"
  READS=$(count_calls pread64 "${ARGS[@]}")
  [ "$READS" -gt 3 ] || fail "$what: only $READS reads of the archive"
  calls=()
  for ((n = 1; n <= READS; n++)); do calls+=("pread64 $n"); done
  [ -n "$torn" ] && calls+=("ftruncate 1")
  for call in "${calls[@]}"; do
    fresh_start "killed-$what-${call/ /-}" "$torn"
    # shellcheck disable=SC2086
    qzl_killed_at $call "${ARGS[@]}"
    # Whole: as it was, or with the torn row cut.
    cmp -s arch.csv before.csv || cmp -s arch.csv "$SOURCE/big.csv" || fail "$what, kill at $call: the archive changed"
    run_qzl_split "${ARGS[@]}"
    expect_eq "$RC" 0 "$what, kill at $call: restart"
    expect_eq "$(cat "$STDOUT_FILE")" "$REF_OUT" "$what, kill at $call: credited"
    expect_eq "$(cat torneo.sco)" "$REF_SCO" "$what, kill at $call: standings"
    expect_eq "$(page_body)" "$REF_PAGE" "$what, kill at $call: page"
    expect_eq "$(cat arch.csv)" "$REF_ARCHIVE" "$what, kill at $call: archive"
  done
done

# A read that fails stops the start, with the cause, and leaves the archive:
# the first and the third read of it (the loader's reads come before).
fresh_start reads
strace -qq -y -o reads.txt -e trace=pread64 "$QZL" "${ARGS[@]}" </dev/null >/dev/null 2>&1
FIRST=$(grep -n '^pread64([0-9]*</.*arch\.csv>' reads.txt | head -n 1 | cut -d: -f1)
[ -n "$FIRST" ] || fail "no read of the archive traced"
for n in $FIRST $((FIRST + 2)); do
  fresh_start "failed-read-$n"
  strace -qq -o /dev/null -e trace=pread64 -e inject="pread64:error=EIO:when=$n" \
    "$QZL" "${ARGS[@]}" </dev/null >out.txt 2>err.txt
  expect_eq "$?" 255 "failed read $n: status"
  expect_contains out.txt "Errore nella scrittura dell'archivio arch.csv" "failed read $n: message"
  expect_eq "$(cat err.txt)" "qzl: arch.csv: Input/output error" "failed read $n: cause"
  cmp -s arch.csv before.csv || fail "failed read $n: the archive changed"
done

# A full disk where the start heads a new archive: it stops with the cause.
in_case full-disk
cp -r "$SOURCE/robots" "$SOURCE/torneo.rob" .
mkdir full
if [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=64k tmpfs full 2>/dev/null; then
  dd if=/dev/zero of=full/fill bs=4096 count=64 2>/dev/null
  run_qzl_split -q -a=full/new.csv torneo
  expect_eq "$RC" 255 "full disk, new archive: status"
  expect_contains "$STDOUT_FILE" "Errore nella scrittura dell'archivio full/new.csv" "full disk: message"
  expect_eq "$(cat "$STDERR_FILE")" "qzl: full/new.csv: No space left on device" "full disk: cause"
  expect_eq "$(wc -c < full/new.csv)" 0 "full disk: nothing half written"
  umount full
else
  echo "no tmpfs to fill here: the full disk case is left out" >&2
fi

finish
