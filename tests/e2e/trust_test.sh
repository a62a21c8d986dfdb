#!/bin/bash
# What another user of the machine can write is never trusted: a save file,
# a lock file, an archive, a left tournament directory, a temporary name, a
# pipe at a name the program opens. The start directory is shared (sticky,
# writable by everybody) and the user's umask lets others write, as on a
# shared group account.
. "$(dirname "$0")/lib.sh"

# --- a line end inside a value the save file records ----------------------------------
# It would become a line of the save file of its own (a launcher, say) that
# the resume obeys: refused before anything is made.
for value in "-g=page.html"$'\n'"E=launch" "-a=arch.csv"$'\r'"E=launch" "-c=conta"$'\n'"E=launch" \
  "-e=srun"$'\n'"E=launch" "-G=page.html"$'\r\n'; do
  in_case line-end
  command_file torneo.rob 5 2 $(robots 5)
  before=$(tree_listing)
  run_qzl_split "$value" -q
  what="line end in ${value:0:2}"
  expect_eq "$RC" 255 "$what: status"
  expect_file_eq "$STDOUT_FILE" $'Errore - digitare qzl ? per ottenere l\'aiuto\n' "$what: message"
  expect_eq "$(cat "$STDERR_FILE")" "qzl: ${value:0:2}: un valore con un a capo non e' ammesso" "$what: cause"
  expect_tree "$before" "$what: nothing made"
done

# --- what a tournament reads back is the user's alone to write, whatever the umask ---
# The archive and the log are refused when others may write them: so they
# are made so that only the user may, and a group's umask (002, as user
# private groups set it) neither stops the tournament that made them nor the
# start that credits the archive.
for mask in 002 000; do
  in_case "umask-$mask"
  command_file torneo.rob 5 2 $(robots 5)
  umask_before=$(umask)
  umask "$mask"
  quiet_tournament "umask $mask: made" -a=arch.csv -t
  run_qzl_split -q -a=arch.csv -t
  umask "$umask_before"
  expect_eq "$RC" 0 "umask $mask: started again on its archive"
  expect_file_eq "$STDOUT_FILE" $'Dall\'archivio arch.csv: 5 combinazioni gia\' giocate, 0 da giocare\n' \
    "umask $mask: every combination credited"
  expect_eq "$(stat -c %a arch.csv) $(stat -c %a torneo.log)" "644 644" "umask $mask: archive and log"
done

second_user_or_finish

TAKEN=$'\n\nE\' in corso un\'altro torneo nella directory torneo !\n'
DAT_ERROR=$'\nErrore nel file .dat\n'

# shared_case NAME: a case directory open to everybody, with the sticky bit,
# and a five-robot command file.
shared_case() {
  in_case "$1"
  chmod 1777 "$CASE_DIR"
  command_file torneo.rob 5 2 $(robots 5)
}

# launcher_of_nobody: nobody's launcher, which marks that it ran ($CASE_DIR/launched).
launcher_of_nobody() {
  as_nobody sh -c "printf '#!/bin/sh\ntouch \"%s/launched\"\nexec \"\$@\"\n' \"\$PWD\" > launch && chmod 755 launch"
}

# Python from the system's folders: nobody may not reach the user's own.
NOBODY_PYTHON=$(PATH=/usr/local/bin:/usr/bin:/bin command -v python3) || fail "no python3 for nobody"

# hold_as_nobody CODE: runs the Python CODE as nobody from the current
# directory, which then holds what it opened, until let_go ends it; $HELD is
# "held" once CODE ran through, empty when it ended before (no file to open).
# Through two pipes of the scratch folder, opened here, where nobody cannot.
hold_as_nobody() {
  rm -f "$SCRATCH/hold.in" "$SCRATCH/hold.out"
  mkfifo "$SCRATCH/hold.in" "$SCRATCH/hold.out"
  as_nobody "$NOBODY_PYTHON" -c "$1
import sys
print('held', flush=True)
sys.stdin.read()
" <"$SCRATCH/hold.in" >"$SCRATCH/hold.out" &
  HOLDER=$!
  exec {HOLD_IN}>"$SCRATCH/hold.in"
  HELD=
  read -r HELD <"$SCRATCH/hold.out"
}

# let_go: the holder's input ends, and so does the holder.
let_go() {
  exec {HOLD_IN}>&-
  wait "$HOLDER"
}

# mode_of PATH: its permission bits, in octal.
mode_of() { stat -c %a "$1"; }

# --- the files of a tournament are the user's alone, whatever the umask -------------
shared_case umask-000
umask_before=$(umask)
umask 000
qzl_held_at 2 -q
umask "$umask_before"
expect_eq "$(mode_of torneo.dat)" 600 "umask 000: the checkpoint"
expect_eq "$(mode_of torneo.lck)" 600 "umask 000: the lock file"
expect_eq "$(mode_of torneo.jnl)" 600 "umask 000: the checkpoint's journal"
expect_eq "$(mode_of torneo)" 755 "umask 000: the tournament directory"
as_nobody sh -c "echo E=$CASE_DIR/launch >> torneo.dat" 2>/dev/null && fail "umask 000: nobody wrote into the save file"
as_nobody ln -s /etc/passwd torneo/L 2>/dev/null && fail "umask 000: nobody planted in the tournament directory"
"$QZL" save torneo >/dev/null
gate_release all
bg_wait
expect_eq "$RC" 0 "umask 000: saved"
expect_eq "$(mode_of torneo.dat)" 600 "umask 000: the save file"
expect_eq "$(ls torneo.dat.?????? 2>/dev/null)" "" "umask 000: no temporary left"

# --- a save file another user wrote ----------------------------------------------
# A save file of the user's own, made elsewhere: what a planter would copy.
in_case saved
command_file torneo.rob 5 2 $(robots 5)
run_qzl_saved_at 2 torneo -q -k=0
SAVED=$CASE_DIR/torneo.dat
[ "$RC" = 0 ] && [ -f "$SAVED" ] || fail "no save file to plant"
chmod 644 "$SAVED"

# planted_refused WHAT CAUSE: the start refuses the save file with CAUSE,
# runs no launcher, makes nothing and leaves the save file as it was.
planted_refused() {
  local before
  before=$(tree_listing)
  cp torneo.dat "$SCRATCH/planted"
  run_qzl_split -q
  expect_eq "$RC" 255 "$1: status"
  expect_file_eq "$STDOUT_FILE" "$DAT_ERROR" "$1: message"
  expect_eq "$(cat "$STDERR_FILE")" "qzl: torneo.dat: $2: non lo riprendo" "$1: cause"
  expect_absent launched "$1: the launcher never ran"
  expect_tree "$before" "$1: nothing made, nothing removed"
  cmp -s torneo.dat "$SCRATCH/planted" || fail "$1: the save file changed"
}

# Planted before the user's first start, with a launcher line.
shared_case planted-save
launcher_of_nobody
as_nobody sh -c "cat > torneo.dat && echo E=$CASE_DIR/launch >> torneo.dat" < "$SAVED"
planted_refused "another user's save file" "e' di un altro utente (uid $(id -u nobody))"

# The user's own, but others may write it: an earlier version under umask 002.
shared_case writable-save
cp "$SAVED" torneo.dat
chmod 664 torneo.dat
planted_refused "a save file others may write" "altri utenti possono scriverlo (permessi 0664)"

# Another user's link to the user's own save file is not followed.
shared_case linked-save
mkdir mine && cp "$SAVED" mine/torneo.dat
as_nobody ln -s mine/torneo.dat torneo.dat
planted_refused "another user's link" "Operation not permitted"

# The user's own save file, which nobody else may write, is resumed as it
# always was, its launcher lines obeyed (a batch system's resume needs them).
shared_case own-save
cp "$SAVED" torneo.dat
printf '#!/bin/sh\ntouch "%s/launched"\nexec "$@"\n' "$CASE_DIR" > launch && chmod 755 launch
echo "E=$CASE_DIR/launch" >> torneo.dat
run_qzl_split -q
expect_eq "$RC" 0 "own save file: resumed"
expect_exists launched "own save file: through its launcher"
expect_absent torneo.dat "own save file: done"

# --- pipes and names planted where the program opens or makes files ------------------
# Nothing waits on them: a save file that is a pipe is refused, a log that
# is one cannot be made, and a pipe at the old temporary name is no name
# the program uses any more.
for planted in torneo.dat torneo.log torneo.dat.new; do
  shared_case "pipe-$planted"
  echo T >> torneo.rob
  as_nobody mkfifo "$planted"
  STDOUT_FILE=$SCRATCH/captured/stdout STDERR_FILE=$SCRATCH/captured/stderr
  timeout -s KILL 30 "$QZL" -q </dev/null >"$STDOUT_FILE" 2>"$STDERR_FILE"
  rc=$?
  case $planted in
    torneo.dat)
      expect_eq "$rc" 255 "pipe at $planted: status"
      expect_file_eq "$STDOUT_FILE" "$DAT_ERROR" "pipe at $planted: message"
      expect_eq "$(cat "$STDERR_FILE")" "qzl: torneo.dat: non e' un file regolare: non lo riprendo" "pipe at $planted: cause"
      ;;
    torneo.log)
      expect_eq "$rc" 255 "pipe at $planted: status"
      expect_file_eq "$STDOUT_FILE" $'\n\nNon riesco a creare il file di log.\n' "pipe at $planted: message"
      ;;
    *)
      expect_eq "$rc" 0 "pipe at $planted: status"
      expect_exists torneo.sco "pipe at $planted: the results"
      ;;
  esac
  expect_eq "$(stat -c %F "$planted")" fifo "pipe at $planted: left as it was"
done

# Another user's file at the old temporary name of the results: neither
# written nor made the results file, which stays the user's.
shared_case planted-new
as_nobody sh -c 'umask 000 && : > torneo.sco.new'
quiet_tournament "planted torneo.sco.new"
expect_eq "$(stat -c %U torneo.sco)" "$(id -un)" "planted torneo.sco.new: the results file's owner"
expect_eq "$(stat -c %s torneo.sco.new)" 0 "planted torneo.sco.new: not written"

# --- the lock file ---------------------------------------------------------------
# A killed run left its directory and lock; another user cannot hold the lock
# (its file is the user's alone), and the restart recovers.
shared_case read-lock
qzl_held_at 2 -q
kill -9 "$BG_PID"
wait "$BG_PID" 2>/dev/null
gate_release all
hold_as_nobody '
import fcntl, sys
try:
    f = open("torneo.lck")
except OSError:
    sys.exit(0)
fcntl.lockf(f, fcntl.LOCK_SH)
'
[ "$HELD" = held ] && fail "read lock: nobody holds a read lock on torneo.lck"
run_qzl_split -q
expect_eq "$RC" 0 "read lock: the restart recovers"
let_go

# Another user's lock file and directory: nothing is recovered or removed.
shared_case others-lock
as_nobody sh -c 'umask 000 && mkdir torneo && : > torneo.lck && ln -s /etc/passwd torneo/r1.r'
before=$(tree_listing)
run_qzl_split -q
expect_eq "$RC" 255 "another user's lock: status"
expect_contains "$STDOUT_FILE" "$TAKEN" "another user's lock: message"
expect_eq "$(cat "$STDERR_FILE")" "qzl: torneo.lck: e' di un altro utente (uid $(id -u nobody)), la directory resta com'e'" \
  "another user's lock: cause"
expect_tree "$before" "another user's lock: nothing touched"

# The user's own lock file (a run of the user's died), but the directory is
# another user's, open to everybody: not the user's to recover.
shared_case others-dir
: > torneo.lck
as_nobody sh -c 'umask 000 && mkdir torneo && ln -s /etc/passwd torneo/r1.r'
before=$(tree_listing)
run_qzl_split -q
expect_eq "$RC" 255 "another user's directory: status"
expect_contains "$STDOUT_FILE" "$TAKEN" "another user's directory: message"
expect_eq "$(cat "$STDERR_FILE")" "qzl: torneo: e' di un altro utente (uid $(id -u nobody)), la directory resta com'e'" \
  "another user's directory: cause"
expect_tree "$before" "another user's directory: nothing touched"

# --- another user's command file in the start directory ------------------------------
# Not the user's command: the tournament plays every entry, the file stays,
# and standard error names it once.
shared_case others-command
reference_dir=$CASE_DIR/reference && mkdir "$reference_dir" && cp -r robots torneo.rob "$reference_dir"
(cd "$reference_dir" && with_fixed_time 1000 "$QZL" -q </dev/null >/dev/null 2>&1)
qzl_held_at 2 -q
as_nobody sh -c 'echo quit > cmnd'
gate_release all
bg_wait
expect_eq "$RC" 0 "another user's command while playing: status"
expect_eq "$(cat torneo.sco)" "$(cat "$reference_dir/torneo.sco")" "another user's command while playing: every entry played"
expect_eq "$(cat cmnd)" quit "another user's command while playing: left as it was"
expect_eq "$(cat "$STDERR_FILE")" "qzl: ../cmnd: e' di un altro utente (uid $(id -u nobody)): lasciato com'e'" \
  "another user's command while playing: named once"

# Found at the start: named there, and never acted on.
rm -f torneo.sco
with_fixed_time 1000 run_qzl_split -q
expect_eq "$RC" 0 "another user's command at the start: status"
expect_eq "$(cat torneo.sco)" "$(cat "$reference_dir/torneo.sco")" "another user's command at the start: every entry played"
expect_eq "$(cat cmnd)" quit "another user's command at the start: left as it was"
expect_eq "$(cat "$STDERR_FILE")" "qzl: cmnd: e' di un altro utente (uid $(id -u nobody)): lasciato com'e'" \
  "another user's command at the start: named once"

# --- the archive -----------------------------------------------------------------
# Another user's archive: its rows are never credited.
shared_case others-archive
header=time,mode,matches_per_run,matches_per_combination,entry,run
for i in 1 2 3 4; do header="$header,robot_$i,source_$i,wins_$i,ties_$i"; done
as_nobody sh -c 'printf "%s\r\n" "$1" > arch.csv' - "$header,log_offset,log_length"
before=$(tree_listing)
run_qzl_split -q -a=arch.csv
expect_eq "$RC" 255 "another user's archive: status"
expect_file_eq "$STDOUT_FILE" $'\nErrore nella scrittura dell\'archivio arch.csv\n' "another user's archive: message"
expect_eq "$(cat "$STDERR_FILE")" "qzl: arch.csv: e' di un altro utente (uid $(id -u nobody))" "another user's archive: cause"
expect_absent torneo.sco "another user's archive: nothing played"

# Another user's link at the archive's name: not followed, nothing made
# where it points. (In a sticky directory the kernel already refuses it.)
shared_case archive-link
chmod 0777 "$CASE_DIR"
mkdir private && chmod 755 private
as_nobody ln -s private/arch.csv arch.csv
run_qzl_split -q -a=arch.csv
expect_eq "$RC" 255 "another user's link at the archive: status"
expect_eq "$(cat "$STDERR_FILE")" "qzl: arch.csv: Operation not permitted" "another user's link at the archive: cause"
expect_absent private/arch.csv "another user's link at the archive: nothing made where it points"

# Another user's log: the counting program and a resume would read what
# that user wrote. Refused before any engine run, and left unwritten.
shared_case others-log
as_nobody sh -c 'umask 000 && : > torneo.log'
run_qzl_split -q -t
expect_eq "$RC" 255 "another user's log: status"
expect_file_eq "$STDOUT_FILE" $'\n\nNon riesco a creare il file di log.\n' "another user's log: message"
expect_eq "$(cat "$STDERR_FILE")" "qzl: torneo.log: e' di un altro utente (uid $(id -u nobody))" "another user's log: cause"
expect_absent torneo.sco "another user's log: nothing played"
expect_eq "$(stat -c %s torneo.log)" 0 "another user's log: not written"

# A reader of the archive cannot hold its writers' lock: that lock is on a
# file beside it, the user's alone. nobody holds a shared lock on the
# archive itself, which anyone may read, and the tournament plays on.
shared_case archive-read-lock
quiet_tournament "archive-read-lock: first" -a=arch.csv
rm -f torneo.sco
hold_as_nobody '
import fcntl
f = open("arch.csv")
fcntl.flock(f, fcntl.LOCK_SH)
'
[ "$HELD" = held ] || fail "archive-read-lock: nobody took no lock"
expect_eq "$(mode_of arch.csv.lck)" 600 "archive-read-lock: the writers' lock is the user's alone"
rc=0
timeout 60 "$QZL" -q -a=arch.csv -m=3 </dev/null >/dev/null 2>"$SCRATCH/captured/stderr" || rc=$?
let_go
expect_eq "$rc" 0 "archive-read-lock: status while nobody reads the archive"
expect_exists torneo.sco "archive-read-lock: the results"

# Another user's file where a killed cut of a shared archive leaves the
# rows to keep: finishing the cut from it would put that user's rows in the
# archive, to be credited. The start stops, says why, and touches neither.
shared_case planted-cut
quiet_tournament "planted cut: first" -a=arch.csv
cp arch.csv "$SCRATCH/arch.before"
as_nobody sh -c 'printf "0\n" > arch.csv.cut && head -n 1 arch.csv >> arch.csv.cut'
rm -f torneo.sco
run_qzl_split -q -a=arch.csv
expect_eq "$RC" 255 "planted cut: status"
expect_file_eq "$STDOUT_FILE" $'\nErrore nella scrittura dell\'archivio arch.csv\n' "planted cut: message"
expect_eq "$(cat "$STDERR_FILE")" "qzl: arch.csv.cut: e' di un altro utente (uid $(id -u nobody))" "planted cut: cause"
cmp -s arch.csv "$SCRATCH/arch.before" || fail "planted cut: the archive changed"
expect_absent torneo.sco "planted cut: nothing credited"
expect_exists arch.csv.cut "planted cut: left as it was"

# Another user's file at the lock's name is not locked: the start stops, and says why.
shared_case planted-archive-lock
as_nobody sh -c 'umask 000 && : > arch.csv.lck'
run_qzl_split -q -a=arch.csv
expect_eq "$RC" 255 "planted archive lock: status"
expect_file_eq "$STDOUT_FILE" $'\nErrore nella scrittura dell\'archivio arch.csv\n' "planted archive lock: message"
expect_eq "$(cat "$STDERR_FILE")" "qzl: arch.csv.lck: e' di un altro utente (uid $(id -u nobody))" "planted archive lock: cause"
expect_absent torneo.sco "planted archive lock: nothing played"

finish
