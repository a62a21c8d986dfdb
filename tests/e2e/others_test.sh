#!/bin/bash
# Other users on the machine: links and pipes planted at the names the
# program opens make it neither write outside its places nor wait forever,
# and senders that race never garble a command.
. "$(dirname "$0")/lib.sh"

# --- concurrent senders -------------------------------------------------------
# Each writes a file of its own and renames it into place: the command file
# always holds one whole command, and no temporary file is left.
in_case senders
mkdir torneo
words=(save aggiorna quit)
for ((i = 0; i < 200; i++)); do
  a=${words[$((i % 3))]} b=${words[$(((i + 1) % 3))]}
  [ "$a" = aggiorna ] && a=agg
  [ "$b" = aggiorna ] && b=agg
  "$QZL" "$a" torneo >/dev/null 2>&1 &
  "$QZL" "$b" torneo >/dev/null 2>&1 &
  wait
  case "$(cat torneo/cmnd)" in
    save | aggiorna | quit) ;;
    *) fail "pair $i ($a, $b): the command file holds [$(cat torneo/cmnd)]" ;;
  esac
  [ "$(ls -A torneo)" = cmnd ] || fail "pair $i: left in the directory: $(ls -A torneo | tr '\n' ' ')"
  rm -f torneo/cmnd
done

# --- two tournaments writing one page ------------------------------------------
# The first one's page is written and about to be renamed into place when
# the second plays all of its tournament with the same page: each writes a
# temporary of its own, so the first one's rename still finds its file.
in_case one-page
command_file torneo.rob 5 2 $(robots 5) -- M=1
command_file finale.rob 5 2 $(robots 5) -- M=1
STALL_RENAME_TO=page.html STALL_RENAME_MARK="$SCRATCH/captured/stalled" STALL_RENAME_UNTIL="$SCRATCH/captured/go" \
  LD_PRELOAD="$STANDINS/libstall_rename.so" ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}verify_asan_link_order=0" \
  qzl_bg -q -g=page.html torneo
first=$BG_PID
wait_for_path "$SCRATCH/captured/stalled"
"$QZL" -q -g=page.html finale </dev/null >"$SCRATCH/out2" 2>"$SCRATCH/err2"
expect_eq "$?" 0 "one page: the second tournament"
: > "$SCRATCH/captured/go"
BG_PID=$first
bg_wait
expect_eq "$RC" 0 "one page: the first tournament, after the second wrote the page"
expect_eq "$(cat "$STDOUT_FILE")" "" "one page: no page error"
expect_contains page.html "Risultati finali" "one page: the page at the end"
expect_eq "$(ls page.html.* 2>/dev/null)" "" "one page: no temporary left"

# --- planted names, as a second user ------------------------------------------
second_user_or_finish

# plant NAME KIND: as nobody, NAME in the start directory becomes a link to
# the victim file, or a pipe.
plant() {
  case $2 in
    link) as_nobody ln -s "$CASE_DIR/victim" "$1" ;;
    pipe) as_nobody mkfifo "$1" ;;
  esac || fail "could not plant $1 as nobody"
}

# Every name the program opens in the start directory, one at a time. The
# start directory is open to everybody, as a shared one might be; the
# victim belongs to the user running the program.
for planted in torneo.log:link torneo.sco:link torneo.dat:link torneo.dat.new:link torneo.lck:link cmnd:pipe cmnd:link; do
  name=${planted%:*} kind=${planted#*:}
  what="$name as a $kind"
  in_case "planted-${name}-$kind"
  chmod 0777 "$CASE_DIR"
  command_file torneo.rob 5 1 $(robots 5) -- T M=1
  echo keep > victim
  plant "$name" "$kind"
  rm -f "$SCRATCH/argv"
  ENGINE_ARGV_LOG="$SCRATCH/argv" timeout 30 "$QZL" -q -k=0 </dev/null >"$SCRATCH/out" 2>"$SCRATCH/err"
  rc=$?
  [ "$rc" = 124 ] && fail "$what: the program waited on it"
  expect_eq "$(cat victim)" keep "$what: nothing written through it"
  case $name in
    cmnd)
      expect_eq "$rc" 0 "$what: the tournament plays on"
      expect_absent cmnd "$what: removed unread"
      ;;
    torneo.sco)
      # Written through the user's own links only: refused before any run.
      expect_eq "$rc" 255 "$what: status"
      expect_eq "$(cat "$SCRATCH/err")" "qzl: torneo.sco: Operation not permitted" "$what: the cause"
      expect_absent "$SCRATCH/argv" "$what: no engine run"
      ;;
    *) [ "$rc" = 0 ] || expect_exists "$SCRATCH/err" "$what: a cause" ;;
  esac
done

# The tournament directory is the user's: a second user can plant nothing in it.
in_case tournament-dir
command_file torneo.rob 5 1 $(robots 5)
chmod 0777 "$CASE_DIR"
qzl_held_at 1 -q
as_nobody ln -s /etc/passwd torneo/L 2>/dev/null && fail "nobody planted a link in the tournament directory"
as_nobody mkfifo torneo/cmnd 2>/dev/null && fail "nobody planted a pipe in the tournament directory"
gate_release all
bg_wait
expect_eq "$RC" 0 "tournament directory: status"

finish
