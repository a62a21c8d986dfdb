#!/bin/bash
# Behaviour of two builds, byte for byte:
#   bench/behaviour_compare.sh BEFORE_BUILD AFTER_BUILD [CASE...]
# Each build folder holds qzl, Quarzel and stand-ins/. A corpus of
# tournaments is played with both builds; every file a case leaves (results,
# save file and journal, log, archive, page, counting program's output,
# leftovers of the tournament directory, with their modes) and every stream
# (standard output, error output, exit status of each step) must be the
# same. One line per case, the first lines of each difference, then
# "fails=N"; the status is 1 when anything differs. CASE... plays only those
# cases; `--list` names them all.
#
# Both sides run at the same path (a case plays in $W/play/CASE, then moves
# aside), with the same engine (BEFORE's stand-ins, or STANDINS=DIR), the
# clock's time() pinned by the stand-ins' libfixed_time.so, and the engine
# hooks (a remote save, a signal, a kill -9) fired by a run's number or by
# the counting program's, never by a delay. What follows the monotonic
# clock cannot be pinned and goes through the filters printed at the start.
# Environment: JOBS (cases at once, default 4), KEEP=1 (keep the scratch
# folder), TMPDIR.
set -u
export LC_ALL=C TZ=UTC TERM=xterm
umask 022

if [ "${1:-}" = --list ]; then LIST_ONLY=1; else LIST_ONLY=0; fi
if [ $LIST_ONLY = 0 ]; then
  if [ $# -lt 2 ]; then
    echo "usage: $0 BEFORE_BUILD AFTER_BUILD [CASE...] | --list" >&2
    exit 2
  fi
  BEFORE=$(cd "$1" && pwd) || exit 2
  AFTER=$(cd "$2" && pwd) || exit 2
  shift 2
  for b in "$BEFORE" "$AFTER"; do
    for f in qzl Quarzel stand-ins/crobots stand-ins/command stand-ins/libfixed_time.so; do
      [ -e "$b/$f" ] || { echo "$b/$f missing" >&2; exit 2; }
    done
  done
  SI=$(cd "${STANDINS:-$BEFORE/stand-ins}" && pwd) || exit 2
fi
JOBS=${JOBS:-4}

# --- filters: what the monotonic clock leaves in the outputs ------------------
FILTERS='pace_text: the session pace that the page and -b print ("Trascorso H:MM:SS",
    "N,N incontri/min|ora", "mancano circa H:MM:SS") has its figures made #, in every file and stream
round_seconds: the seconds played in a save file'"'"'s I= line (rounds) made #
journal_fingerprint: the save file'"'"'s fingerprint at the head of a journal made # when it is
    the fingerprint of the save file beside it (on its own side), as sha256sum reckons it: in
    rounds it hashes those seconds too; a fingerprint that does not match stays and differs
start_order: the engine'"'"'s argument log of a case at -j>1 (streams/engine.argv.unordered)
    less its first field (the work directory) and sorted: runs in parallel start in any order
    and place; their commits, in table order, are compared through every other output
temporary_name: the random six characters of a temporary'"'"'s name in a message
    ("torneo.dat.XXXXXX") made XXXXXX
in_flight: a case at -j>1 that stops (save_, signal_, quit_, kill9_jobs4) keeps no
    argument log, and its snapshots no tournament directory: how many runs past the stop
    had started is the timing of the machine
page_mid_run: a snapshot (snap/STEP, the start directory after each step) keeps no page of
    a step that did not end with status 0: a page is rewritten at most once a second'
pace_text() {
  sed -E 's/Trascorso [0-9]+:[0-9]{2}:[0-9]{2}/Trascorso #:##:##/g
    s/[0-9]+,[0-9] incontri\/(min|ora)/#,# incontri\/#/g
    s/mancano circa [0-9]+:[0-9]{2}:[0-9]{2}/mancano circa #:##:##/g'
}
round_seconds() { sed -E 's/^(I=[0-9]+ )[0-9]+ /\1# /'; }
temporary_name() { sed -E 's/(\.[a-z]+)\.[A-Za-z0-9]{6}(: |$)/\1.XXXXXX\2/g'; }
start_order() { cut -f2- | sort; }
# journal_fingerprint SAVE_FILE: the journal on standard input.
journal_fingerprint() {
  local own
  own=$(sha256sum < "$1" 2>/dev/null | cut -d' ' -f1)
  sed -E "1s/^(qzl-diario [0-9]+ )${own:-none}\$/\1#/"
}
# filtered FILE: the file as compared.
filtered() {
  case $1 in
    *.dat) pace_text < "$1" | round_seconds ;;
    *.jnl) journal_fingerprint "${1%.jnl}.dat" < "$1" ;;
    *.unordered) start_order < "$1" ;;
    *) pace_text < "$1" | temporary_name ;;
  esac
}

# --- helpers the cases use (run in the case's start directory) ---------------
# A case's folder $C: start/ (the start directory, current), streams/ (each
# step's stdout, stderr and status, the engine's argument log and run count,
# the remote sender's streams), snap/ (the start directory after each step),
# tools/ (the builds' programs and the engine hooks; not compared).

# robots N [PREFIX]: robots/PREFIXr1.r .. PREFIXrN.r, their paths printed.
robots() {
  local i
  mkdir -p robots
  for i in $(seq 1 "$1"); do
    printf 'main() { int x; x = %d * 7; while (x) { x = x - 1; } } /* strength %d */\n' "$i" "$i" > "robots/${2:-}r$i.r"
    echo "robots/${2:-}r$i.r"
  done
}

# rob FILE COUNT MATCHES ROBOT... [-- OPTION-LINE...]: a command file.
rob() {
  local file=$1
  shift
  { printf '%s\n%s\n' "$1" "$2"
    shift 2
    while [ $# -gt 0 ] && [ "$1" != -- ]; do printf '%s\n' "$1"; shift; done
    [ $# -gt 0 ] && shift
    [ $# -gt 0 ] && printf '%s\n' "$@"
  } > "$file"
}

# parallel: the case plays at -j>1; its engine runs start in any order.
parallel() { export ENGINE_ARGV_LOG="$C/streams/engine.argv.unordered"; }
# stopped_in_parallel: a case at -j>1 that stops (save, signal, kill): how
# many runs past the stop had started is the machine's timing, so its engine
# runs are not logged.
stopped_in_parallel() { unset ENGINE_ARGV_LOG; export STOPPED_IN_PARALLEL=1; }

# sub NAME: a start directory of its own inside the case (start/NAME),
# with the robots and torneo.rob of the case's, made current.
sub() {
  mkdir -p "$C/start/$1" && cp -r "$C/start/robots" "$C/start/torneo.rob" "$C/start/$1/" && cd "$C/start/$1" || exit 1
}

# crlf FILE: the file with CR LF line ends.
crlf() { sed 's/$/\r/' "$1" > "$1.crlf" && mv "$1.crlf" "$1"; }

# run LABEL PROGRAM ARG...: PROGRAM (qzl, Quarzel or a tool) at the pinned
# time $FIXED (default 1000), with the library $PRELOAD too when set;
# streams/LABEL.out, .err and .rc.
run() {
  local label=$1
  shift
  # (The braces keep the shell's own word on a killed step out of the way.)
  { FIXED_TIME=${FIXED:-1000} LD_PRELOAD="$SI/libfixed_time.so${PRELOAD:+:$PRELOAD}" timeout -k 5 120 "$@" \
      </dev/null >"$C/streams/$label.out" 2>"$C/streams/$label.err"; } 2>/dev/null
  local rc=$?
  echo $rc > "$C/streams/$label.rc"
  wait_orphans
  snapshot "$label" "$rc"
}

# snapshot LABEL STATUS: the start directory as the step left it, in
# snap/LABEL, less what the clock or the machine's timing decides there: a
# page left by a step that did not end well (page_mid_run), the tournament
# directory of a case stopped at -j>1 (in_flight).
snapshot() {
  mkdir -p "$C/snap"
  cp -a "$C/start" "$C/snap/$1"
  [ "$2" = 0 ] || find "$C/snap/$1" -name '*.html' -delete
  [ -n "${STOPPED_IN_PARALLEL:-}" ] && find "$C/snap/$1" -depth -type d -name torneo -exec rm -rf {} +
  return 0
}

# wait_orphans: until no process but this script's works inside the case
# (engine runs of a killed qzl), so that nothing writes once a step is over.
HARNESS=$(readlink -f "$BASH")
wait_orphans() {
  local i busy
  for ((i = 0; i < 400; i++)); do
    # The look itself works from /, so that it never finds itself.
    busy=$(cd / && find /proc/[0-9]*/cwd -maxdepth 0 -lname "$C/*" -printf '%h\n' 2>/dev/null |
      while IFS= read -r p; do
        [ "$(readlink "$p/exe" 2>/dev/null)" = "$HARNESS" ] || { echo busy; break; }
      done)
    [ -z "$busy" ] && return
    sleep 0.05
  done
}

# hook KIND AT [PROGRAM]: an engine put first on PATH that does KIND at its
# match run number AT (compile-only runs go through untouched): save, quit,
# agg or save_named (the remote sender PROGRAM, default qzl, run from the
# start directory before the run, the last two naming the tournament), term, int or hup (that signal to the PROGRAM process above
# it, then the run), twice (two SIGINTs, then a run that hangs until it is
# stopped), kill (SIGKILL to it, and no run). For the DOS build the hook
# becomes crobots.exe (dos_engine hook).
hook() {
  local kind=$1 at=$2 prog=${3:-qzl} words=$1
  case $kind in agg) words="agg torneo" ;; save_named) words="save torneo/" ;; esac
  mkdir -p "$C/tools/hook"
  cat > "$C/tools/hook/crobots" <<SH
#!/bin/sh
case " \$* " in *" -c "*) exec '$SI/crobots' "\$@" ;; esac
# Counted under a lock, for runs at once.
until mkdir '$C/streams/hook.lock' 2>/dev/null; do sleep 0.01; done
n=\$(cat '$C/streams/hook.runs' 2>/dev/null || echo 0)
n=\$((n + 1))
echo \$n > '$C/streams/hook.runs'
rmdir '$C/streams/hook.lock'
if [ \$n -eq $at ]; then
  case $kind in
    save|quit|agg|save_named)
      (cd '$C/start' && '$C/tools/$prog' $words >'$C/streams/sender.out' 2>'$C/streams/sender.err'
       echo \$? > '$C/streams/sender.rc') ;;
    term|int|hup) '$C/tools/signal_above' $(echo "$kind" | tr a-z A-Z) '$prog' ;;
    twice) '$C/tools/signal_above' INT '$prog'; '$C/tools/signal_above' INT '$prog'
      # Unlogged: the abort may stop the run before or after the engine logs it.
      unset ENGINE_ARGV_LOG; ENGINE_MODE=hang exec '$SI/crobots' "\$@" ;;
    kill) exec '$C/tools/signal_above' KILL '$prog' ;;
  esac
fi
exec '$SI/crobots' "\$@"
SH
  chmod +x "$C/tools/hook/crobots"
  export PATH="$C/tools/hook:$PATH"
}

# counter FILE [KIND AT [PROGRAM]]: a counting program that appends its
# directory, arguments and the log's size to streams/counter.rec and writes a
# line to each stream; at its run number AT it does KIND: save, quit or agg
# (writes the start directory's cmnd), term or kill (to the PROGRAM above it).
counter() {
  local kind=${2:-none} at=${3:-0} prog=${4:-qzl}
  cat > "$1" <<SH
#!/bin/sh
n=\$(cat '$C/streams/counter.runs' 2>/dev/null || echo 0)
n=\$((n + 1))
echo \$n > '$C/streams/counter.runs'
echo "\$n|\$(pwd)|\$*|\$(wc -c < torneo.log 2>/dev/null)" >> '$C/streams/counter.rec'
echo COUNTER-OUT \$n
echo COUNTER-ERR \$n >&2
if [ \$n -eq $at ]; then
  case $kind in
    save|quit) echo $kind > '$C/start/cmnd' ;;
    agg) echo aggiorna > '$C/start/cmnd' ;;
    term) '$C/tools/signal_above' TERM '$prog' ;;
    kill) exec '$C/tools/signal_above' KILL '$prog' ;;
  esac
fi
exit 0
SH
  chmod +x "$1"
}

# dos_engine [hook]: crobots.exe and patch.dat for Quarzel, unpatched (the
# stand-in, or the hook's engine when given: put hook first).
dos_engine() {
  if [ "${1:-}" = hook ]; then cp "$C/tools/hook/crobots" crobots.exe; else cp "$SI/crobots" crobots.exe; fi
  printf '100\r\n65\r\n' > patch.dat
}

# dos_patched: a crobots.exe of exactly 60224 bytes around the stand-in and
# a patch.dat that turns its MARK=X into MARK=Y (each run appends its mark to
# streams/patch.log).
dos_patched() {
  printf '#!/bin/sh\necho MARK=X >>"%s"\nexec "%s" "$@"\n#' "$C/streams/patch.log" "$SI/crobots" > crobots.exe
  local size at
  size=$(stat -c %s crobots.exe)
  head -c $((60224 - size - 1)) /dev/zero | tr '\0' '#' >> crobots.exe
  printf '\n' >> crobots.exe
  chmod +x crobots.exe
  at=$(grep -abo 'MARK=X' crobots.exe | cut -d: -f1)
  printf '%d\r\n%d\r\n' $((at + 5)) 89 > patch.dat
}

# dos_robots N: robots\r1.r .. (DOS paths).
dos_robots() { robots "$1" | sed 's|/|\\|g'; }

# --- the corpus ----------------------------------------------------------------
CASES=()
def() { CASES+=("$1"); }

# Plain four-robot tournaments.
def plain;        case_plain() { rob torneo.rob 6 2 $(robots 6); run 1 qzl; }
def quiet;        case_quiet() { rob torneo.rob 6 2 $(robots 6); run 1 qzl -q; }
def named;        case_named() { rob gara.rob 5 3 $(robots 5); run 1 qzl -q gara; run 2 qzl -q gara.rob; }
def xmode;        case_xmode() { rob torneo.rob 5 3 $(robots 5); run 1 qzl -q -x -t; }
def x_line;       case_x_line() { rob torneo.rob 5 2 $(robots 5) -- X T M=2; run 1 qzl; }
def f2f;          case_f2f() { rob torneo.rob 7 3 $(robots 7); run 1 qzl -q -f -t; }
def f2f_x;        case_f2f_x() { rob torneo.rob 5 2 $(robots 5); run 1 qzl -q -f -x -t -b; }
def f2f_screen;   case_f2f_screen() { rob torneo.rob 6 2 $(robots 6) -- M=4; run 1 qzl -f; }
def jobs1;        case_jobs1() { rob torneo.rob 8 2 $(robots 8) -- T M=7; run 1 qzl -q -j=1 -b -a=t.csv; }
def jobs4;        case_jobs4() { parallel; rob torneo.rob 8 2 $(robots 8) -- T M=7; run 1 qzl -q -j=4 -b -a=t.csv; }
def jobs4_x;      case_jobs4_x() { parallel; rob torneo.rob 6 2 $(robots 6) -- T M=3; run 1 qzl -q -j=4 -x -a=t.csv; }
def jobs4_f2f;    case_jobs4_f2f() { parallel; rob torneo.rob 8 2 $(robots 8) -- T M=5; run 1 qzl -j=4 -f; }
# Rounds.
def rounds;       case_rounds() { rob torneo.rob 6 2 $(robots 6); run 1 qzl -q -s=95 -n=3 -b -t; }
def rounds_page;  case_rounds_page() { parallel; rob torneo.rob 5 2 $(robots 5); run 1 qzl -q -s=95 -n=2 -a=t.csv -g=t.html -j=4; }
def rounds_lines; case_rounds_lines() { rob torneo.rob 6 3 $(robots 6) -- S=90 N=2 M=4; run 1 qzl -f -b; }
def rounds_bad;   case_rounds_bad() { rob torneo.rob 5 1 $(robots 5); run 1 qzl -q -s=100 -n=tre; run 2 qzl -q -s=50 -n=0; }
# The archive and the page.
def archive;      case_archive() {
  rob torneo.rob 6 2 $(robots 6)
  run 1 qzl -q -a=t.csv -g=t.html
  cp t.csv first.csv; cp t.html first.html
  run 2 qzl -q -a=t.csv -g=t.html            # every combination credited
  FIXED=2000 run 3 qzl -q -a=t.csv -g=t.html -m=4   # credited in part, plays the rest
  FIXED=2000 run 4 qzl -a=t.csv -m=4 -b
}
def archive_x;    case_archive_x() {
  rob torneo.rob 5 3 $(robots 5)
  run 1 qzl -q -x -a=t.csv -g=t.html
  run 2 qzl -q -x -a=t.csv -g=t.html
  FIXED=5000 run 3 qzl -q -x -a=t.csv -m=5 -b
}
def archive_f2f;  case_archive_f2f() {
  rob torneo.rob 6 2 $(robots 6) -- A=t.csv G=t.html
  run 1 qzl -q -f
  FIXED=3000 run 2 qzl -f -m=3
}
def page;         case_page() { rob torneo.rob 7 2 $(robots 7) -- M=3; run 1 qzl -q -g=t.html; }
def page_f2f;     case_page_f2f() { rob torneo.rob 6 2 $(robots 6) -- G=p.html M=2; run 1 qzl -q -f -l=4; }
# The log and the counting program.
def log;          case_log() { rob torneo.rob 6 2 $(robots 6); run 1 qzl -q -t; }
def counter;      case_counter() {
  counter "$C/tools/cnt"
  export PATH="$C/tools:$PATH"
  rob torneo.rob 6 2 $(robots 6) -- T M=4 'C=cnt alfa -x'
  run 1 qzl
  run 2 qzl -q '-c=cnt beta'
}
# Switches and option lines.
def switches;     case_switches() {
  rob torneo.rob 6 2 $(robots 6)
  make_extra
  run 1 qzl -q -m=3 -r=extra.r -o -l=4 -w=2 -p=1 -d=uscita -k=0 -u=30 -b
}
make_extra() { printf 'main() { drive(0, 100); } /* extra */\n' > extra.r; }
def switches2;    case_switches2() { parallel;
  rob torneo.rob 7 2 $(robots 7)
  run 1 qzl -q -w=0 -p=0 -j=0 -k=5 -u=0
  run 2 qzl -q -w=70000 -p=-1 -m=1
  run 3 qzl -q -v
  run 4 qzl --version
}
def options;      case_options() {
  rob torneo.rob 7 2 $(robots 7) -- L=5 O M=3 D=ris.txt T K=5 G=p.html A=a.csv U=30
  run 1 qzl -q
  run 2 qzl -q -d=altro -m=1
}
def preproc;      case_preproc() {
  robots 4 >/dev/null
  printf '#define SPEED 50\nmain() { drive(0, SPEED); } /* pre */\n' > robots/pre.pr
  rob torneo.rob 5 2 robots/r1.r robots/r2.r robots/pre.pr robots/r3.r robots/r4.r
  run 1 qzl -q -t
}
def alike;        case_alike() {
  robots 4 >/dev/null
  cp robots/r1.r robots/twin.r
  rob torneo.rob 5 2 robots/r1.r robots/r2.r robots/twin.r robots/r3.r robots/r4.r
  run 1 qzl -q -x -a=t.csv
}
# Errors.
def err_missing;  case_err_missing() { rob torneo.rob 5 2 $(robots 4) robots/none.r; run 1 qzl -q; run 2 qzl -q; }
def err_switch;   case_err_switch() { parallel;   # -j=x reads as 0: one run per processor
  rob torneo.rob 5 1 $(robots 5)
  run 1 qzl -q -h -z=3 -j=x -k=y
  run 2 qzl -q -m=abc
  run 3 qzl -q /x
}
def err_count;    case_err_count() {
  robots 6 >/dev/null
  rob short.rob 6 2 robots/r1.r robots/r2.r robots/r3.r; run 1 qzl -q short
  rob big.rob 30 2 robots/r1.r; run 2 qzl -q big
  rob one.rob 1 2 robots/r1.r; run 3 qzl -q one
  rob zero.rob 5 0 robots/r1.r robots/r2.r robots/r3.r robots/r4.r robots/r5.r; run 4 qzl -q zero
  rob word.rob tre 2 robots/r1.r; run 5 qzl -q word
  rob lim.rob 5 1 $(robots 5) -- L=9; run 6 qzl -q lim
}
def err_results;  case_err_results() {
  rob torneo.rob 5 1 $(robots 5)
  mkdir torneo.sco; run 1 qzl -q
  rmdir torneo.sco; run 2 qzl -q -d=torneo.rob/x
  rob d.rob 5 1 $(robots 5) -- D=nowhere/r.sco; run 3 qzl -q d
  run 4 qzl -q -a=torneo.rob/a.csv
  run 5 qzl -q -g=torneo.rob/p.html
}
def err_files;    case_err_files() {
  run 1 qzl -q
  run 2 qzl -q nessuno
  rob torneo.rob 5 1 $(robots 5)
  mkdir torneo; echo keep > torneo/keep.txt; run 3 qzl -q
}
def sender;       case_sender() {
  run 1 qzl save; rm -f cmnd
  run 2 qzl quit; rm -f cmnd
  mkdir -p torneo; run 3 qzl agg torneo; run 4 qzl save torneo/
  run 5 qzl quit altro
}
# Saves and resumes.
def save_remote;  case_save_remote() {
  hook save 4
  rob torneo.rob 6 2 $(robots 6) -- T
  run 1 qzl -q -a=t.csv
  cp torneo.dat saved.dat
  run 2 qzl -q -a=t.csv
}
def save_screen;  case_save_screen() {
  hook save 3
  rob torneo.rob 6 2 $(robots 6) -- M=2
  run 1 qzl
  cp torneo.dat saved.dat
  run 2 qzl
}
def save_x;       case_save_x() {
  hook save 5
  rob torneo.rob 5 3 $(robots 5) -- T
  run 1 qzl -q -x
  cp torneo.dat saved.dat
  run 2 qzl -q
}
def save_f2f;     case_save_f2f() {
  hook save 6
  rob torneo.rob 6 2 $(robots 6) -- T G=p.html
  run 1 qzl -q -f -b
  cp torneo.dat saved.dat
  run 2 qzl -q -b          # not Face2Face: refused
  run 3 qzl -q -f -b
}
def save_rounds;  case_save_rounds() {
  hook save 8
  rob torneo.rob 5 2 $(robots 5)
  run 1 qzl -q -s=95 -n=3 -b
  cp torneo.dat saved.dat
  run 2 qzl -q -b
}
def save_signal;  case_save_signal() {
  hook term 3
  rob torneo.rob 6 2 $(robots 6) -- T
  run 1 qzl -q
  cp torneo.dat saved.dat
  run 2 qzl -q
}
def save_int_hup; case_save_int_hup() {
  hook int 2
  rob torneo.rob 6 2 $(robots 6) -- T M=4
  run 1 qzl
  cp torneo.dat saved-int.dat
  rm -f "$C/streams/hook.runs"
  hook hup 3
  run 2 qzl -q
  cp torneo.dat saved-hup.dat
  run 3 qzl -q
}
def abort_signals; case_abort_signals() {
  hook twice 4
  rob torneo.rob 6 2 $(robots 6) -- T
  run 1 qzl -q
  run 2 qzl -q
}
# stop_at_refresh KIND AT M SWITCH...: 8 robots at -j=4, the counting
# program asking for KIND (save, term, kill) at its refresh AT, a refresh
# every M entries; the save file the stop leaves, then a plain restart.
stop_at_refresh() {
  local kind=$1 at=$2 m=$3
  shift 3
  stopped_in_parallel
  counter "$C/tools/cnt" "$kind" "$at"
  export PATH="$C/tools:$PATH"
  rob torneo.rob 8 2 $(robots 8) -- T M="$m" C=cnt
  run 1 qzl -q -j=4 "$@"
  [ "$kind" = kill ] || cp torneo.dat saved.dat
  run 2 qzl -q -j=4 "$@"
}
def save_jobs4;   case_save_jobs4() { stop_at_refresh save 3 5 -a=t.csv; }
def signal_jobs4; case_signal_jobs4() { stop_at_refresh term 2 6; }
def quit_remote;  case_quit_remote() { hook quit 5; rob torneo.rob 6 2 $(robots 6) -- T; run 1 qzl -q; run 2 qzl -q; }
def agg_remote;   case_agg_remote() { hook agg 4; rob torneo.rob 6 2 $(robots 6) -- M=50; run 1 qzl -b; run 2 qzl -q -b; }
def save_named;   case_save_named() {
  hook save_named 5
  rob torneo.rob 6 2 $(robots 6) -- T M=2
  run 1 qzl
  cp torneo.dat saved.dat
  run 2 qzl -b
}
# Kills at a known point, then a plain restart.
def kill9;        case_kill9() {
  hook kill 6
  rob torneo.rob 6 2 $(robots 6) -- T M=1
  run 1 qzl -q -a=t.csv
  run 2 qzl -q -a=t.csv
}
def kill9_k;      case_kill9_k() {
  hook kill 9
  rob torneo.rob 7 2 $(robots 7) -- T M=3 K=3600
  run 1 qzl -q -g=p.html
  run 2 qzl -q -g=p.html
}
def kill9_x;      case_kill9_x() {
  hook kill 7
  rob torneo.rob 5 2 $(robots 5) -- T M=1
  run 1 qzl -q -x
  run 2 qzl -q
}
def kill9_jobs4;  case_kill9_jobs4() { stop_at_refresh kill 3 4 -a=t.csv; }
# compile_hook SIGNAL: the engine's compile pass sends SIGNAL to qzl and
# compiles nothing (whether a compile run writes before qzl ends is timing).
compile_hook() {
  mkdir -p "$C/tools/compile"
  printf '#!/bin/sh\ncase " $* " in *" -c "*) %s %s qzl; exit 0 ;; esac\nexec %s "$@"\n' \
    "$C/tools/signal_above" "$1" "$SI/crobots" > "$C/tools/compile/crobots"
  chmod +x "$C/tools/compile/crobots"
}
def kill9_compile; case_kill9_compile() {
  # Killed in the compile pass: the restart finds the directory.
  compile_hook KILL
  rob torneo.rob 5 1 $(robots 5)
  PATH="$C/tools/compile:$PATH" run 1 qzl -q
  run 2 qzl -q
}
def signal_compile; case_signal_compile() {
  # A signal before the loop ends the program.
  rob torneo.rob 5 1 $(robots 5) -- T
  compile_hook TERM
  PATH="$C/tools/compile:$PATH" run 1 qzl -q
  compile_hook INT
  PATH="$C/tools/compile:$PATH" run 2 qzl -q
  run 3 qzl -q
}
def kill9_rounds; case_kill9_rounds() {
  hook kill 12
  rob torneo.rob 5 2 $(robots 5) -- T M=1
  run 1 qzl -q -s=95 -n=3 -a=t.csv
  run 2 qzl -q -a=t.csv
}
def save_x_jobs4; case_save_x_jobs4() { stopped_in_parallel; counter "$C/tools/cnt" save 3; export PATH="$C/tools:$PATH"
  rob torneo.rob 6 3 $(robots 6) -- T M=4 C=cnt; run 1 qzl -q -x -j=4; cp torneo.dat saved.dat; run 2 qzl -q -x -j=4; }
def agg_jobs4;    case_agg_jobs4() { parallel; counter "$C/tools/cnt" agg 2; export PATH="$C/tools:$PATH"
  rob torneo.rob 8 2 $(robots 8) -- T M=20 C=cnt; run 1 qzl -j=4 -b; }
# The engine misbehaving, each in a start directory of its own.
def engine_faults; case_engine_faults() {
  rob torneo.rob 5 1 $(robots 5) -- T
  local mode
  for mode in exit signal empty noblock long bigword; do
    sub "$mode"
    ENGINE_MODE=$mode ENGINE_FAIL_AT=3 ENGINE_COUNTER="$C/streams/$mode.count" ENGINE_LINES=50 ENGINE_BYTES=100000 \
      run "$mode" qzl -q
  done
}
def engine_banner; case_engine_banner() {
  rob torneo.rob 5 2 $(robots 5) -- T
  sub b11; ENGINE_BANNER=1.1 run b11 qzl -q
  sub b12; ENGINE_BANNER=1.2 run b12 qzl -q -f
}
def disqualify;   case_disqualify() {
  rob torneo.rob 5 2 $(robots 5) -- T
  sub one; ENGINE_DISQUALIFY=r2.r run one qzl -q
  sub duel; ENGINE_DISQUALIFY=r2.r run duel qzl -q -f
  sub match; printf '#!/bin/sh\ncase " $* " in *" -c "*) unset ENGINE_DISQUALIFY ;; esac\nexec %s "$@"\n' "$SI/crobots" \
    > "$C/tools/hook-dq"; mkdir -p "$C/tools/dq"; mv "$C/tools/hook-dq" "$C/tools/dq/crobots"; chmod +x "$C/tools/dq/crobots"
  PATH="$C/tools/dq:$PATH" ENGINE_DISQUALIFY=r2.r,r3.r run match qzl -q
  sub all; PATH="$C/tools/dq:$PATH" ENGINE_DISQUALIFY=r1.r,r2.r,r3.r,r4.r,r5.r run all qzl -q
}
def compile_errors; case_compile_errors() {
  robots 4 >/dev/null
  printf 'main() { while (1) { drive(0, 50); }\n' > robots/open.r
  : > robots/empty.r
  rob braces.rob 5 1 $(robots 4) robots/open.r; run 1 qzl -q braces
  rob empty.rob 5 1 $(robots 4) robots/empty.r; run 2 qzl -q empty
  ENGINE_COMPILE_MODE=exit run 3 qzl -q braces
  ENGINE_COMPILE_MODE=signal run 4 qzl -q empty
}
def run_limit;    case_run_limit() {
  rob torneo.rob 5 1 $(robots 5) -- T
  ENGINE_MODE=hang ENGINE_FAIL_AT=2 ENGINE_COUNTER="$C/streams/engine.count" run 1 qzl -q -u=1
  run 2 qzl -q
  rob torneo.rob 5 1 $(robots 5) -- U=1
  ENGINE_MODE=hang ENGINE_FAIL_AT=7 ENGINE_COUNTER="$C/streams/engine.count" run 3 qzl -q
}
def launcher;     case_launcher() {
  rob torneo.rob 5 2 $(robots 5) -- 'E=env QZL_LAUNCHED=1'
  run 1 qzl -q
  run 2 qzl -q '-e=env -u HOME' -j=1
  run 3 qzl -q -e= -t
}
def resume_switches; case_resume_switches() { parallel;
  hook save 3
  rob torneo.rob 6 2 $(robots 6) -- T
  run 1 qzl -q -a=t.csv
  cp torneo.dat saved.dat
  run 2 qzl -q -x
  run 3 qzl -q -m=5 -w=1 -d=altro -j=2 -b
}
def savefile_bad; case_savefile_bad() {
  hook save 3
  rob torneo.rob 6 2 $(robots 6)
  run 1 qzl -q
  cp torneo.dat saved.dat
  head -n 5 saved.dat > torneo.dat; run 2 qzl -q
  { head -n 12 saved.dat; echo junk; tail -n +14 saved.dat; } > torneo.dat; run 3 qzl -q
  : > torneo.dat; run 4 qzl -q
  cp saved.dat torneo.dat; rm -f robots/r4.r; run 5 qzl -q
}
def save_unwritable; case_save_unwritable() {
  hook save 2
  rob torneo.rob 5 2 $(robots 5)
  FAIL_TEMPORARY=make FAIL_TEMPORARY_OF=torneo.dat PRELOAD="$SI/libfail_temporary.so" run 1 qzl -q -k=0
  rm -rf torneo
  rm -f "$C/streams/hook.runs"
  FAIL_TEMPORARY=sync FAIL_TEMPORARY_OF=torneo.dat PRELOAD="$SI/libfail_temporary.so" run 2 qzl -q
}
def names;        case_names() {
  mkdir -p a b
  printf 'main() { drive(1, 1); } /* a */\n' > a/same.r
  printf 'main() { drive(2, 2); } /* b */\n' > b/same.r
  printf 'main() { drive(3, 3); }\n' > averyveryverylongname.r
  printf 'main() { drive(4, 4); }\n' > thirteen_4.r
  printf 'main() { drive(5, 5); }\n' > a/Mixed.R
  rob long.rob 5 2 averyveryverylongname.r $(robots 4); run 1 qzl -q long
  rob same.rob 5 2 a/same.r b/same.r $(robots 3); run 2 qzl -q same
  rob dup.rob 5 1 $(robots 4) robots/r1.r; run 3 qzl -q dup
  rob ok.rob 6 2 thirteen_4.r a/same.r a/Mixed.R $(robots 3); run 4 qzl -q -t ok
}
def help;         case_help() { run 1 qzl '?'; run 2 qzl -?; run 3 qzl save uno due; run 4 Quarzel '?'; }
def rounds_nopage; case_rounds_nopage() { rob torneo.rob 6 2 $(robots 6); run 1 qzl -q -f -s=90 -n=3 -g=t.html -t; }
def archive_spoiled; case_archive_spoiled() {
  rob torneo.rob 5 2 $(robots 5)
  run 1 qzl -q -a=t.csv
  printf 'not,a,row\n' >> t.csv
  run 2 qzl -q -a=t.csv -g=t.html
  head -c -20 t.csv > cut.csv
  run 3 qzl -q -a=cut.csv -m=3
}
def quit_jobs4;   case_quit_jobs4() { stopped_in_parallel; counter "$C/tools/cnt" quit 2; export PATH="$C/tools:$PATH"
  rob torneo.rob 8 2 $(robots 8) -- T M=6 C=cnt; run 1 qzl -q -j=4 -g=p.html; }
# The DOS build.
dos_env() { export COMSPEC="$SI/command"; }
def dos_plain;    case_dos_plain() {
  dos_env; dos_engine
  counter "$C/tools/cnt"; export PATH="$C/tools:$PATH"
  rob torneo.rob 5 3 $(dos_robots 5) -- T M=2 'C=cnt crlf /a'
  crlf torneo.rob
  run 1 Quarzel
}
def dos_patched;  case_dos_patched() { dos_env; dos_patched; rob torneo.rob 6 2 $(dos_robots 6); run 1 Quarzel -t; }
def dos_modes;    case_dos_modes() {
  dos_env; dos_engine
  rob torneo.rob 6 2 $(dos_robots 6) -- M=3
  run 1 Quarzel -f -w=65543
  run 2 Quarzel -x -d=x -q
  run 3 Quarzel -a=t.csv -g=t.html -m=3
}
def dos_save;     case_dos_save() {
  dos_env; hook save 4 Quarzel; dos_engine hook
  rob torneo.rob 6 2 $(dos_robots 6) -- T
  run 1 Quarzel
  cp torneo.dat saved.dat
  run 2 Quarzel
}
def dos_quit;     case_dos_quit() {
  dos_env; hook quit 3 Quarzel; dos_engine hook
  rob torneo.rob 5 2 $(dos_robots 5) -- T M=2
  run 1 Quarzel
}
def dos_rounds;   case_dos_rounds() {
  dos_env; dos_engine
  rob torneo.rob 5 2 $(dos_robots 5)
  run 1 Quarzel -s=95 -n=2 -b
}
def dos_drive;    case_dos_drive() {
  dos_env; dos_engine
  mkdir -p "$C/drive/ROBOTS"
  printf 'main() { int x; x = 1; } /* alfa */\n' > "$C/drive/ROBOTS/ALFA.R"
  printf '#define V 3\nmain() { drive(0, V); }\n' > robots.pr 2>/dev/null; mkdir -p robots; mv robots.pr robots/pre.pr
  rob torneo.rob 6 2 'C:\ROBOTS\ALFA.R' 'robots\pre.pr' $(dos_robots 4) -- T
  DOS_DRIVE_C="$C/drive" run 1 Quarzel -f
}
def dos_kill9;    case_dos_kill9() {
  dos_env; hook kill 5 Quarzel; dos_engine hook
  rob torneo.rob 6 2 $(dos_robots 6) -- T M=1
  run 1 Quarzel
  run 2 Quarzel
}
def dos_errors;   case_dos_errors() {
  dos_env; dos_engine
  rob torneo.rob 5 1 $(dos_robots 4) 'robots\none.r'
  run 1 Quarzel
  rm -rf torneo
  mkdir -p robots
  long=robots/$(printf 'n%.0s' $(seq 1 40))
  for i in 1 2 3 4; do printf 'main() { }\n' > "${long}$i.r"; done
  rob long.rob 4 1 $(for i in 1 2 3 4; do echo "${long}$i.r" | sed 's|/|\\|g'; done)
  run 2 Quarzel long
  rm -f crobots.exe; rob torneo.rob 4 1 $(dos_robots 4)
  run 3 Quarzel
}

if [ $LIST_ONLY = 1 ]; then printf '%s\n' "${CASES[@]}"; exit 0; fi
[ $# -gt 0 ] && CASES=("$@")
# Each case plays at its own path: a name given twice would share it.
[ "$(printf '%s\n' "${CASES[@]}" | sort | uniq -d)" = "" ] || { echo "a case is named twice" >&2; exit 2; }

# --- playing and comparing ------------------------------------------------------
W=$(mktemp -d "${TMPDIR:-/tmp}/behaviour-compare.XXXXXX")
[ "${KEEP:-0}" = 1 ] || trap 'chmod -R u+rwX "$W" 2>/dev/null; rm -rf "$W"' EXIT
mkdir -p "$W/play" "$W/before" "$W/after" "$W/results"
BASE_PATH="$SI:$PATH"

# play_side SIDE BUILD CASE: the case with that build, at the shared path.
play_side() {
  local side=$1 build=$2 name=$3
  C="$W/play/$name"
  rm -rf "$C"
  mkdir -p "$C/start" "$C/streams" "$C/tools"
  ln -s "$build/qzl" "$C/tools/qzl"
  ln -s "$build/Quarzel" "$C/tools/Quarzel"
  # signal_above SIGNAL PROGRAM: SIGNAL to the nearest process above named PROGRAM.
  cat > "$C/tools/signal_above" <<'SH'
#!/bin/sh
p=$PPID
while [ "$p" -gt 1 ] && [ "$(cat /proc/$p/comm)" != "$2" ]; do p=$(cut -d' ' -f4 /proc/$p/stat); done
[ "$p" -gt 1 ] && exec kill -"$1" "$p"
SH
  chmod +x "$C/tools/signal_above"
  (
    cd "$C/start" || exit 1
    unset $(env | sed -n 's/^\(ENGINE_[A-Z_]*\|SLURM_[A-Z_]*\|QZL[A-Z_]*\)=.*/\1/p') COMSPEC LD_PRELOAD FIXED_TIME
    export PATH="$C/tools:$BASE_PATH" ENGINE_SEED=7 ENGINE_ARGV_LOG="$C/streams/engine.argv"
    "case_$name"
  )
  C="$W/play/$name"
  wait_orphans
  mv "$C" "$W/$side/$name"
}

# listing DIR: every entry but tools/, with its type and mode (and a link's
# target), sorted.
listing() {
  (cd "$1" && find . -mindepth 1 -path ./tools -prune -o \( -type l -printf '%y %m %P -> %l\n' \) -o -printf '%y %m %P\n' | sort)
}

# compare_case CASE: the two sides' trees and files; the report in results/.
compare_case() {
  local name=$1 a=$W/before/$1 b=$W/after/$1 out=$W/results/$1 f n=0 bad=0
  : > "$out.diff"
  if ! diff <(listing "$a") <(listing "$b") > "$out.tmp"; then
    { echo "  files differ (type mode path):"; head -8 "$out.tmp" | sed 's/^/    /'; } >> "$out.diff"
    bad=1
  fi
  while IFS= read -r f; do
    [ -f "$a/$f" ] && [ -f "$b/$f" ] || continue
    n=$((n + 1))
    if ! cmp -s <(filtered "$a/$f") <(filtered "$b/$f"); then
      bad=1
      { echo "  $f differs:"; diff -a <(filtered "$a/$f") <(filtered "$b/$f") | head -10 | sed 's/^/    /'; } >> "$out.diff"
    fi
  done < <(cd "$a" && find . -path ./tools -prune -o -type f -printf '%P\n' | sort)
  rm -f "$out.tmp"
  echo "$bad $n" > "$out.status"
}

play_case() {
  local name=$1 t0=$SECONDS
  play_side before "$BEFORE" "$name"
  play_side after "$AFTER" "$name"
  compare_case "$name"
  echo $((SECONDS - t0)) > "$W/results/$name.secs"
}

echo "before: $BEFORE"
echo "after:  $AFTER"
echo "engine: $SI"
echo "filters:"
printf '%s\n' "$FILTERS" | sed 's/^/  /'
start=$SECONDS
for name in "${CASES[@]}"; do
  declare -F "case_$name" >/dev/null || { echo "no case $name" >&2; exit 2; }
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n; done
  play_case "$name" &
done
wait
fails=0
for name in "${CASES[@]}"; do
  read -r bad n < "$W/results/$name.status" || { bad=1; n=0; }
  secs=$(cat "$W/results/$name.secs" 2>/dev/null || echo '?')
  if [ "$bad" = 0 ]; then
    printf 'ok    %-16s %3d files  %3s s\n' "$name" "$n" "$secs"
  else
    fails=$((fails + 1))
    printf 'FAIL  %-16s %3d files  %3s s\n' "$name" "$n" "$secs"
    cat "$W/results/$name.diff"
  fi
done
echo "cases=${#CASES[@]} time=$((SECONDS - start))s"
[ "${KEEP:-0}" = 1 ] && echo "kept: $W"
echo "fails=$fails"
[ "$fails" = 0 ]
