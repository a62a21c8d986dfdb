#!/bin/bash
# A directory left by a run that died is known by what the program made
# there, as the lock file beside it records, not by the command file of the
# start that finds it: a robot the engine disqualified and the user then took
# out of the command file is no stranger in it. What the program did not
# make still stops the start, and nothing is removed; a lock file of an
# earlier version, which records nothing, is judged by the command file as
# before. Attacked with a kill at each call of the record's write, another
# user's lock file and a full disk.
. "$(dirname "$0")/lib.sh"
. "$E2E_DIR/fault_lib.sh"

TAKEN=$'\n\nE\' in corso un\'altro torneo nella directory t !\n'
SIX="robots/r1.r robots/r2.r robots/r3.r robots/r4.r robots/r5.r robots/jedi12.r"

# disqualifying FROM: an engine first on PATH that disqualifies jedi12.r from
# its match run FROM on, as the real engine does a robot it cannot compile
# (the robot changed after the compile-only runs that check every robot at
# the start, which it passes).
disqualifying() {
  mkdir -p engine
  cat > engine/crobots <<SH
#!/bin/sh
$(pass_compile_runs "$STANDINS/crobots")
n=\$(cat '$PWD/engine/runs' 2>/dev/null || echo 0); n=\$((n + 1)); echo \$n > '$PWD/engine/runs'
[ \$n -ge $1 ] && export ENGINE_DISQUALIFY=jedi12.r
exec '$STANDINS/crobots' "\$@"
SH
  chmod +x engine/crobots
}

# left_by_disqualified [FROM [SWITCH...]]: in the current case, the
# tournament of r1..r5 and jedi12 (with SWITCH...) stopped by jedi12's
# disqualification (from run FROM on, default the first), its directory t
# left; then the command file without jedi12.
left_by_disqualified() {
  robots 5 >/dev/null
  make_robot robots/jedi12.r
  # shellcheck disable=SC2086
  command_file t.rob 6 1 $SIX
  disqualifying "${1:-1}"
  PATH="$PWD/engine:$PATH" run_qzl_split -q "${@:2}" t.rob
  expect_eq "$RC" 255 "disqualified: status"
  expect_file_eq "$STDOUT_FILE" $'\n\nErrore nella compilazione di un robot!\n' "disqualified: message"
  expect_exists t/jedi12.r "disqualified: the directory left with the robot in it"
  command_file t.rob 5 1 $(robots 5)
}

# plays_on WHAT [ROBOT...]: a plain start ends the tournament of r1..r5 as
# an uninterrupted one, leaving nothing of its own and r1..r5 and each ROBOT
# in place.
plays_on() {
  local what=$1 r left
  shift
  run_qzl_split -q t.rob
  expect_eq "$RC" 0 "$what: status"
  [ "$RC" = 0 ] || cat "$STDOUT_FILE" "$STDERR_FILE" >&2
  expect_eq "$(cat t.sco 2>/dev/null)" "$REFERENCE" "$what: results"
  for left in t t.lck t.dat t.jnl; do expect_absent "$left" "$what: $left removed"; done
  for r in r1.r r2.r r3.r r4.r r5.r "$@"; do expect_exists "robots/$r" "$what: robot $r kept"; done
}

in_case reference
command_file t.rob 5 1 $(robots 5)
quiet_tournament "reference" t.rob
REFERENCE=$(cat t.sco)

# --- the dead end: disqualified mid-tournament, taken out, N at the restart -----
in_case disqualified
left_by_disqualified 4
expect_exists t.dat "disqualified: the entries played are saved"
expect_contains "$STDERR_FILE" "qzl: jedi12.r: non compilato dal motore" "disqualified: cause"
tmux_start_in "$CASE_DIR" "$QZL" t.rob
tmux_wait_for "Premi un tasto"
tmux_keys x
tmux_wait_for "Ho trovato un salvataggio precedente !"
tmux_keys N
tmux_wait_exit 60
tmux_end
expect_eq "$RC" 0 "N after the disqualification: status"
expect_eq "$(cat t.sco 2>/dev/null)" "$REFERENCE" "N after the disqualification: the new tournament played"
expect_absent t "N after the disqualification: directory removed at the end"
expect_absent t.lck "N after the disqualification: lock file removed at the end"

# The same without a terminal, the save file removed by hand.
in_case disqualified-quiet
left_by_disqualified
rm -f t.dat t.jnl
plays_on "quiet restart without jedi12" jedi12.r
expect_contains "$STDERR_FILE" "qzl: t: directory lasciata da un'esecuzione interrotta, ripulita" \
  "quiet restart without jedi12: the left directory is cleaned"

# Several runs at once: the work directories hold links to jedi12 too.
in_case disqualified-parallel
left_by_disqualified 2 -j=3
rm -f t.dat t.jnl
[ -n "$(ls -d t/run-*.d/jedi12.r 2>/dev/null)" ] || fail "-j=3: a work directory left with jedi12 in it"
plays_on "-j=3, restarted without jedi12" jedi12.r

# --- what the program did not make still stops the start -------------------------
# r6.r is named by the command file now, but the run that left the directory
# never made it: the user's own file.
in_case stranger
left_by_disqualified
rm -f t.dat t.jnl
make_robot robots/r6.r
echo mine > t/r6.r
command_file t.rob 6 1 $(robots 5) robots/r6.r
before=$(tree_listing)
run_qzl_split -q t.rob
expect_eq "$RC" 255 "stranger: status"
expect_contains "$STDOUT_FILE" "$TAKEN" "stranger: message"
expect_file_eq "$STDERR_FILE" "qzl: t/r6.r: non e' un file del torneo, la directory resta com'e'
" "stranger: cause"
expect_tree "$before" "stranger: nothing removed"

# --- an earlier version's lock file, with no record: the command file judges -----
in_case earlier-lock
left_by_disqualified
rm -f t.dat t.jnl
: > t.lck
before=$(tree_listing)
run_qzl_split -q t.rob
expect_eq "$RC" 255 "earlier lock, jedi12 taken out: status"
expect_file_eq "$STDERR_FILE" "qzl: t/jedi12.r: non e' un file del torneo, la directory resta com'e'
" "earlier lock, jedi12 taken out: cause, as that version gave it"
expect_tree "$before" "earlier lock, jedi12 taken out: nothing removed"
# shellcheck disable=SC2086
command_file t.rob 6 1 $SIX
run_qzl_split -q t.rob
expect_eq "$RC" 0 "earlier lock, same command file: status"
expect_absent t "earlier lock, same command file: directory removed at the end"

# --- a kill at each call of the record's write, and of the recovery before it ------
# A new start (mkdirat, then the record: pwrite64, ftruncate, fdatasync) and one
# that recovers the disqualified run's directory (its unlinkats, then the
# record, shorter than the one it replaces). After the kill, one plain start
# plays the tournament through.
need_strace
in_case count
command_file t.rob 5 1 $(robots 5)
expect_eq "$(count_calls pwrite64 -q t.rob)" 1 "the record: one write"
POINTS=("new mkdirat 1" "new pwrite64 1" "new ftruncate 1" "new fdatasync 1"
  "left pwrite64 1" "left ftruncate 1" "left fdatasync 1")
in_case count-left
left_by_disqualified
rm -f t.dat t.jnl
# The recovery's removals, before the record.
strace -qq -o "$SCRATCH/captured/trace" -e trace=unlinkat,pwrite64 "$QZL" -q t.rob </dev/null >/dev/null 2>&1
removals=$(sed '/^pwrite64(/q' "$SCRATCH/captured/trace" | grep -c '^unlinkat(')
expect_eq "$removals" 7 "the recovery removes the report and the six robots"
for ((n = 1; n <= removals; n++)); do POINTS+=("left unlinkat $n"); done
for point in "${POINTS[@]}"; do
  read -r start call n <<< "$point"
  what="killed at $call $n of a $start start"
  in_case "kill-$start-$call-$n"
  if [ "$start" = left ]; then
    left_by_disqualified
    rm -f t.dat t.jnl
  else
    command_file t.rob 5 1 $(robots 5)
  fi
  qzl_killed_at "$call" "$n" -q t.rob
  if [ "$start" = left ]; then plays_on "$what" jedi12.r; else plays_on "$what"; fi
done

# --- another user's lock file: refused, nothing removed ---------------------------
# In a start directory anybody may write, another user puts a lock file of
# its own, recording the user's notes, in place of the one the dead run left.
second_user_or_finish
in_case other-user
left_by_disqualified
rm -f t.dat t.jnl
echo mine > t/notes.txt
chmod 0777 .
mv t.lck t.lck.old
as_nobody sh -c 'printf "qzl: voci fatte nella directory del torneo\nnotes.txt\njedi12.r\n.\n" > t.lck'
expect_eq "$(stat -c %U t.lck)" nobody "another user's lock: put in place"
before=$(tree_listing)
run_qzl_split -q t.rob
expect_eq "$RC" 255 "another user's lock: status"
expect_contains "$STDERR_FILE" "qzl: t.lck: e' di un altro utente" "another user's lock: cause"
expect_tree "$before" "another user's lock: nothing removed"
chmod 0755 .

# The user's own lock file that others may write: another user's record in
# it is never read.
in_case others-may-write
left_by_disqualified
rm -f t.dat t.jnl
echo mine > t/notes.txt
chmod 0666 t.lck
as_nobody sh -c 'printf "qzl: voci fatte nella directory del torneo\nnotes.txt\njedi12.r\n.\n" > t.lck'
expect_contains t.lck "notes.txt" "a lock others may write: written by the other user"
before=$(tree_listing)
run_qzl_split -q t.rob
expect_eq "$RC" 255 "a lock others may write: status"
expect_contains "$STDERR_FILE" "qzl: t.lck: altri utenti possono scriverlo (permessi 0666)" "a lock others may write: cause"
expect_tree "$before" "a lock others may write: nothing removed"

# The record is the user's alone.
in_case record-mode
left_by_disqualified
expect_eq "$(stat -c %a t.lck)" 600 "the lock file's record: the user's alone"

# --- a full disk: the record cannot be written, nothing is left -----------------
if unshare -m true 2>/dev/null; then
  in_case full-disk
  command_file t.rob 5 1 $(robots 5)
  mkdir small
  unshare -m bash -c '
    mount -t tmpfs -o size=64k tmpfs small || exit 1
    cp -r robots t.rob small/ && cd small || exit 1
    dd if=/dev/zero of=fill bs=4k 2>/dev/null
    "$0" -q t.rob </dev/null >../out1.txt 2>../err1.txt; echo $? >../rc1
    ls -A >../left1
    rm fill
    "$0" -q t.rob </dev/null >../out2.txt 2>../err2.txt; echo $? >../rc2
    cp t.sco ../t.sco' "$QZL" || fail "full disk: no small file system"
  expect_eq "$(cat rc1)" 255 "full disk: status"
  expect_file_eq out1.txt $'Errore nell\'apertura dei files\n' "full disk: message"
  expect_contains err1.txt "qzl: t.lck: No space left on device" "full disk: cause"
  expect_eq "$(tr '\n' ' ' <left1)" "fill robots t.rob " "full disk: nothing of the tournament left"
  expect_eq "$(cat rc2)" 0 "full disk, with room again: status"
  expect_eq "$(cat t.sco)" "$REFERENCE" "full disk, with room again: results"
else
  echo "no mount namespaces: the full disk is skipped" >&2
fi

finish
