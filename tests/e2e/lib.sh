# Shared helpers of the end-to-end tests, sourced by every test script; QZL
# and STANDINS come from CTest. Grouped by concern: checks, inputs, running
# qzl with no terminal, engines put before the stand-in, waiting, reading
# results and save files, trials of the kill tests, and the terminal (a
# private tmux server with a fixed 80x25 window).
set -u

: "${QZL:?QZL must name the qzl executable}"
: "${STANDINS:?STANDINS must name the stand-ins folder}"
export PATH="$STANDINS:$PATH"
export ENGINE_SEED="${ENGINE_SEED:-7}"
# The stand-in logs a Slurm job step; only the runs a test starts as steps are.
unset SLURM_STEP_ID

FAILURES=0
# The folder of these scripts, for the helpers beside them.
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/qzl-e2e.XXXXXX")
TMUX_SOCKET="qzl-e2e-$$"
# Where quiet_tournament logs the engine runs.
ARGV_LOG="$SCRATCH/captured/argv"
mkdir -p "$SCRATCH/captured"
# The second of the test build's clock, shared by every qzl the test runs
# and the engines that read it (tests/support/driven_clock.cpp); none for
# the program on the wall clock, which the real engine's tests play.
if [ "$QZL" != "${QZL_WALL_CLOCK:-}" ]; then
  export DRIVEN_CLOCK="$SCRATCH/clock"
else
  unset DRIVEN_CLOCK
fi
cleanup() {
  tmux -L "$TMUX_SOCKET" kill-server 2>/dev/null
  chmod -R u+rwX "$SCRATCH" 2>/dev/null
  rm -rf "$SCRATCH"
}
trap cleanup EXIT
cd "$SCRATCH" || exit 1

# --- checks -------------------------------------------------------------------
fail() {
  echo "FAIL: $*" >&2
  FAILURES=$((FAILURES + 1))
}

# expect_eq ACTUAL EXPECTED WHAT
expect_eq() {
  if [ "$1" != "$2" ]; then
    fail "$3: expected [$2], got [$1]"
  fi
}

# expect_file_eq FILE EXPECTED-TEXT WHAT  (the text is compared byte for byte)
expect_file_eq() {
  if [ ! -f "$1" ]; then fail "$3: $1 missing"; return; fi
  if ! cmp -s "$1" <(printf '%s' "$2"); then
    fail "$3: $1 differs"
    diff <(printf '%s' "$2") "$1" | head -20 >&2
  fi
}

# expect_contains FILE-OR-TEXT NEEDLE WHAT
expect_contains() {
  local hay="$1"
  [ -f "$1" ] && hay=$(cat "$1")
  case "$hay" in
    *"$2"*) ;;
    *) fail "$3: [$2] not found" ;;
  esac
}

expect_exists() { [ -e "$1" ] || fail "$2: $1 missing"; }
expect_absent() { [ ! -e "$1" ] && [ ! -L "$1" ] || fail "$2: $1 should not exist"; }

# tree_listing [DIR]: every entry under DIR (default .), sorted, one a line;
# a symbolic link shows as "path -> target", a directory with a final "/".
tree_listing() {
  (cd "${1:-.}" && find . -mindepth 1 \( -type l -printf '%P -> %l\n' \) \
      -o \( -type d -printf '%P/\n' \) -o -printf '%P\n' | LC_ALL=C sort)
}

# expect_tree EXPECTED WHAT [DIR]: the listing of DIR equals EXPECTED
# (lines as tree_listing prints them).
expect_tree() {
  local actual
  actual=$(tree_listing "${3:-.}")
  if [ "$actual" != "$1" ]; then
    fail "$2: directory content differs"
    diff <(printf '%s\n' "$1") <(printf '%s\n' "$actual") | head -20 >&2
  fi
}

# finish: ends the test with the number of failures.
finish() {
  if [ "$FAILURES" -ne 0 ]; then
    echo "$FAILURES check(s) failed" >&2
    exit 1
  fi
  exit 0
}

# --- inputs: case directories, robots, command files --------------------------
# in_case NAME: a fresh, empty working directory for one case, made current.
in_case() {
  CASE_DIR="$SCRATCH/cases/$1"
  rm -rf "$CASE_DIR"
  mkdir -p "$CASE_DIR" && cd "$CASE_DIR" || exit 1
}

# make_robot PATH [SOURCE]: a robot file the stand-in engine compiles.
make_robot() {
  local source="main() { while (1) { drive(90, 50); } } /* $1 */"
  [ $# -ge 2 ] && source=$2
  # The shell's own tests, as the kill trials make thousands of robots.
  case $1 in */*) [ -d "${1%/*}" ] || mkdir -p "${1%/*}" ;; esac
  printf '%s\n' "$source" > "$1"
}

# robots N: robots/r1.r .. robots/rN.r, printing their paths.
robots() {
  local i
  for ((i = 1; i <= $1; i++)); do
    make_robot "robots/r$i.r" "main() { int x; x = $i * 7; while (x) { x = x - 1; } } /* strength $i */"
    echo "robots/r$i.r"
  done
}

# command_file FILE COUNT MATCHES ROBOT... [-- OPTION-LINE...]
command_file() {
  local file=$1 count=$2 matches=$3
  shift 3
  { printf '%s\n%s\n' "$count" "$matches"
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do printf '%s\n' "$1"; shift; done
    [ $# -gt 0 ] && shift
    for opt in "$@"; do printf '%s\n' "$opt"; done
  } > "$file"
}

# --- running qzl with no terminal ---------------------------------------------
# run_qzl ARGS...: output in $OUT, status in $RC.
run_qzl() {
  OUT=$("$QZL" "$@" </dev/null 2>&1)
  RC=$?
}

# run_qzl_split ARGS...: standard output in the file $STDOUT_FILE (byte for
# byte), error output in $STDERR_FILE, status in $RC. Both files lie outside
# the case directory.
run_qzl_split() {
  STDOUT_FILE="$SCRATCH/captured/stdout"
  STDERR_FILE="$SCRATCH/captured/stderr"
  "$QZL" "$@" </dev/null >"$STDOUT_FILE" 2>"$STDERR_FILE"
  RC=$?
}

# with_fixed_time SECONDS CMD...: fixes the schedule's random seed (CMD may
# be one of these functions).
with_fixed_time() {
  local t=$1
  shift
  FIXED_TIME=$t LD_PRELOAD="$STANDINS/libfixed_time.so${LD_PRELOAD:+:$LD_PRELOAD}" \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}verify_asan_link_order=0" "$@"
}

# quiet_tournament WHAT ARGS...: qzl -q ARGS with each engine run logged in
# $ARGV_LOG, output as run_qzl_split keeps it. It must succeed, print
# nothing and leave no tournament directory behind.
quiet_tournament() {
  local what=$1
  shift
  rm -f "$ARGV_LOG"
  ENGINE_ARGV_LOG="$ARGV_LOG" run_qzl_split -q "$@"
  [ "$RC" = 0 ] || { fail "$what: status $RC"; cat "$STDOUT_FILE" "$STDERR_FILE" >&2; }
  [ -s "$STDOUT_FILE" ] && fail "$what: quiet run printed: $(cat "$STDOUT_FILE")"
  expect_absent torneo "$what: directory removed"
}

# qzl_bg ARGS...: starts qzl in the background; standard output in
# $STDOUT_FILE, error output in $STDERR_FILE, its id in $BG_PID.
qzl_bg() {
  STDOUT_FILE="$SCRATCH/captured/stdout"
  STDERR_FILE="$SCRATCH/captured/stderr"
  "$QZL" "$@" </dev/null >"$STDOUT_FILE" 2>"$STDERR_FILE" &
  BG_PID=$!
}

# bg_wait [SECONDS]: waits for the qzl started by qzl_bg; status in $RC.
# When it does not end in time, every gated run is let go, the process is
# ended and the check fails.
bg_wait() {
  local deadline=$((SECONDS + ${1:-30}))
  while kill -0 "$BG_PID" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
  if kill -0 "$BG_PID" 2>/dev/null; then
    fail "qzl did not end"
    [ -n "${GATE:-}" ] && gate_release all
    kill "$BG_PID" 2>/dev/null
  fi
  wait "$BG_PID"
  RC=$?
}

# qzl_held_at N ARGS...: qzl_bg ARGS at a fixed time, with the engine first
# on PATH behind a gate (make_gate) that lets runs 1..N-1 go; returns once
# run N has started. That run waits for gate_release all; bg_wait collects
# the status. The runs of this process are counted in $RUNS_FILE. Later
# runs of qzl do not pass the gate.
qzl_held_at() {
  local n=$1 i
  shift
  RUNS_FILE="$SCRATCH/captured/runs"
  rm -f "$RUNS_FILE"
  make_gate "$(command -v crobots)"
  for ((i = 1; i < n; i++)); do gate_release "$i"; done
  PATH="$GATE/bin:$PATH" ENGINE_COUNTER="$RUNS_FILE" with_fixed_time 1000 qzl_bg "$@"
  gate_wait_run "$n"
}

# run_qzl_saved_at N NAME ARGS...: qzl_held_at N ARGS, "qzl save NAME" sent
# while run N waits, then every run let go; status in $RC.
run_qzl_saved_at() {
  local n=$1 name=$2
  shift 2
  qzl_held_at "$n" "$@" && "$QZL" save "$name" >/dev/null
  gate_release all
  bg_wait
}

# --- engines put before the stand-in ------------------------------------------
# pass_compile_runs ENGINE: the line a wrapper engine begins with, so that
# the compile-only runs (-c) that check every robot before a tournament go
# to ENGINE untouched, and the wrapper counts, holds and keeps match runs only.
pass_compile_runs() { printf 'case " $* " in *" -c "*) exec "%s" "$@" ;; esac\n' "$1"; }

# capture_reports DIR: puts first on PATH an engine that runs the stand-in
# and keeps a copy of each run's report as DIR/001, DIR/002, ...
capture_reports() {
  mkdir -p "$1/bin"
  cat > "$1/bin/crobots" <<WRAPPER
#!/bin/sh
$(pass_compile_runs "$STANDINS/crobots")
n=\$(cat '$1/count' 2>/dev/null || echo 0)
n=\$((n + 1))
echo \$n > '$1/count'
out='$1/'\$(printf %03d \$n)
'$STANDINS/crobots' "\$@" > "\$out"
rc=\$?
cat "\$out"
exit \$rc
WRAPPER
  chmod +x "$1/bin/crobots"
  export PATH="$1/bin:$PATH"
}

# captured_reports DIR: every report kept by capture_reports, in run order.
captured_reports() { cat "$1"/[0-9][0-9][0-9]; }

# make_gate [ENGINE]: $GATE/bin/crobots, an engine that, before each match run,
# waits until the test lets that run go (gate_release N..., or gate_release
# all), then runs ENGINE (default: the stand-in). $GATE/runs counts the runs
# started so far. A run left waiting gives up after about a minute, so
# nothing waits forever.
make_gate() {
  local engine=${1:-$STANDINS/crobots}
  GATE="$SCRATCH/gate"
  rm -rf "$GATE"
  mkdir -p "$GATE/bin"
  cat > "$GATE/bin/crobots" <<WRAPPER
#!/bin/sh
$(pass_compile_runs "$engine")
n=\$(cat '$GATE/runs' 2>/dev/null || echo 0)
n=\$((n + 1))
echo \$n > '$GATE/runs'
i=0
while [ ! -e '$GATE/go.'\$n ] && [ ! -e '$GATE/go.all' ] && [ \$i -lt 1200 ]; do
  sleep 0.05
  i=\$((i + 1))
done
exec '$engine' "\$@"
WRAPPER
  chmod +x "$GATE/bin/crobots"
}

# gated_engine [ENGINE]: make_gate, with the gated engine put first on PATH.
gated_engine() {
  make_gate "$@"
  export PATH="$GATE/bin:$PATH"
}

# gate_release N... | all: lets the engine runs N... (or every run) go.
gate_release() {
  local n
  for n in "$@"; do : > "$GATE/go.$n"; done
}

# gate_runs: the number of engine runs started so far.
gate_runs() { cat "$GATE/runs" 2>/dev/null || echo 0; }

# gate_wait_run N [SECONDS]: waits until engine run N has started.
gate_wait_run() { wait_for_run "$GATE/runs" "$@"; }

# --- waiting ------------------------------------------------------------------
# wait_for_path PATH [SECONDS]: waits until PATH exists.
wait_for_path() {
  local deadline=$((SECONDS + ${2:-20}))
  while [ ! -e "$1" ] && [ $SECONDS -lt $deadline ]; do sleep 0.02; done
  [ -e "$1" ] || { fail "$1 never appeared"; return 1; }
}

# wait_for_run COUNTER N [SECONDS]: waits until the engine's run counter file
# (ENGINE_COUNTER) has reached N.
wait_for_run() {
  local deadline=$((SECONDS + ${3:-30})) n
  while [ $SECONDS -lt $deadline ]; do
    n=$(cat "$1" 2>/dev/null)
    [ -n "$n" ] && [ "$n" -ge "$2" ] && return 0
    sleep 0.05
  done
  fail "engine run $2 never started"
  return 1
}

# lines_of FILE: its number of lines, 0 when there is no such file.
lines_of() { if [ -f "$1" ]; then wc -l <"$1"; else echo 0; fi; }

# wait_lines FILE N [SECONDS]: waits until FILE has at least N lines.
wait_lines() {
  local deadline=$((SECONDS + ${3:-20}))
  while [ "$(lines_of "$1")" -lt "$2" ] && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
  [ "$(lines_of "$1")" -ge "$2" ] || { fail "$1 never had $2 lines"; return 1; }
}

# wait_file_line FILE N TEXT [SECONDS]: waits until line N of FILE is TEXT.
wait_file_line() {
  local deadline=$((SECONDS + ${4:-20}))
  while [ $SECONDS -lt $deadline ]; do
    [ "$(sed -n "${2}p" "$1" 2>/dev/null)" = "$3" ] && return 0
    sleep 0.05
  done
  fail "line $2 of $1 never read [$3]; it is [$(sed -n "${2}p" "$1" 2>/dev/null)]"
  return 1
}

# --- a second user ---------------------------------------------------------------
# second_user_or_finish: ends the test here (skipping the cases that follow)
# unless it runs as root with a user nobody to act as the other user.
second_user_or_finish() {
  if [ "$(id -u)" != 0 ] || ! id nobody >/dev/null 2>&1 || ! command -v setpriv >/dev/null; then
    echo "note: not root, or no user nobody: the second-user cases are skipped" >&2
    finish
  fi
}

# as_nobody CMD...: CMD as the user nobody, from the current directory
# (which nobody reaches only through it: the scratch folder is root's alone).
as_nobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"; }

# --- reading results and save files -------------------------------------------
# save_field FILE N: line N of a save file.
save_field() { sed -n "${2}p" "$1"; }

# played_total FILE: the sum of the "partite" column of a results file.
played_total() { awk 'NR > 2 && NF >= 8 { s += $3 } END { print s + 0 }' "$1"; }

# same A B WHAT: the tournaments played in directories A and B wrote the
# same files (status, output, results, log, save file).
same() {
  local f
  for f in rc out.txt torneo.sco torneo.log torneo.dat; do
    if [ -e "$1/$f" ] || [ -e "$2/$f" ]; then
      cmp -s "$1/$f" "$2/$f" || fail "$3: $f differs between $1 and $2"
    fi
  done
}

# save_at_refresh N FILE: FILE becomes a counting program that asks for a
# save, through the start directory's cmnd, at its Nth run: a save at the
# same refresh, whatever the timing of the engine runs.
save_at_refresh() {
  cat > "$2" <<SH
#!/bin/sh
n=\$(cat runs 2>/dev/null || echo 0); n=\$((n + 1)); echo \$n > runs
[ \$n -eq $1 ] && echo save > cmnd
exit 0
SH
  chmod +x "$2"
}

# last_score_block: "wins ties" of each group of the last score block of the
# engine report on standard input, in position order.
last_score_block() {
  awk '/^  Cumulative score:$/ { n = 0; next }
    { while (match($0, /wins=[0-9]+ ties=[0-9]+/)) {
        s = substr($0, RSTART, RLENGTH); gsub(/[a-z=]/, "", s); w[++n] = s
        $0 = substr($0, RSTART + RLENGTH) } }
    END { for (i = 1; i <= n; i++) print w[i] }'
}

# standings_from_log LOG WIN TIE NAME...: the final results file that the
# reports in LOG make, for the robots NAME... (engine names, in the order of
# the tournament's robots) with WIN and TIE points. Each report counts with
# its last score block: every robot in it played the report's last match
# number. Efficiencies are worked out in single precision, one rounding per
# operation as the program does, and ranked by the same exchange pass, so
# equal efficiencies come out in the same order. A name in LOG that is none
# of NAME... is added as a line of its own, so the comparison fails.
standings_from_log() {
  local log=$1 win=$2 tie=$3
  shift 3
  awk -v win="$win" -v tie="$tie" -v names="$*" -f "$E2E_DIR/report_blocks.awk" -f /dev/stdin "$log" <<'AWK'
    function f32(x,   s, e, m, r) {   # x rounded to the nearest float, ties to even
      if (x == 0) return 0
      s = 1; if (x < 0) { s = -1; x = -x }
      e = 0
      while (x >= 16777216) { x /= 2; e++ }
      while (x < 8388608) { x *= 2; e-- }
      m = int(x); r = x - m
      if (r > 0.5 || (r == 0.5 && m % 2 == 1)) m++
      return s * m * 2 ^ e
    }
    function report(n, name, wins, ties, matches,   i) {
      for (i = 1; i <= n; i++) { played[name[i]] += matches; won[name[i]] += wins[i]; tied[name[i]] += ties[i] }
    }
    END {
      n = split(names, rob, " ")
      for (i = 1; i <= n; i++) {
        known[rob[i]] = 1; p = played[rob[i]]; order[i] = i
        if (p == 0) eff[i] = -1
        else if (win == 0) eff[i] = 0
        else eff[i] = f32(f32(f32(f32(f32(tie * tied[rob[i]]) / win) + won[rob[i]]) * 100) / p)
      }
      for (a = 1; a <= n; a++) for (b = a; b <= n; b++)
        if (eff[order[b]] > eff[order[a]]) { t = order[a]; order[a] = order[b]; order[b] = t }
      print " Risultati finali:"
      print "Pos -   Robot - partite - vinte - patte - perse -    punti -   eff.%"
      for (a = 1; a <= n; a++) {
        r = rob[order[a]]; p = played[r]
        if (p == 0) printf "%2d%14s\n", a, r " "
        else printf "%2d%14s %5d   %6d   %5d   %5d   %8.0f    %6.2f\n", a, r " ", p, won[r], tied[r],
                    p - won[r] - tied[r], win * won[r] + tie * tied[r], eff[order[a]]
      }
      for (r in played) if (!(r in known)) print "not a robot of the tournament: " r
    }
AWK
}

# --- trials of the kill tests ------------------------------------------------
# A kill test numbers its trials 1..TOTAL and plays those its arguments name:
# trial numbers, or K/N for every Nth trial from the Kth (CTest runs the N
# pieces at once); none: every trial. A trial's kill instant comes from its
# number alone, so a failed trial is replayed by naming it.

# trial_numbers TOTAL [ARG...]: the trials to play, one a line.
trial_numbers() {
  local total=$1 arg
  shift
  [ $# = 0 ] && set -- 1/1
  for arg in "$@"; do
    case $arg in
      */*) seq "${arg%/*}" "${arg#*/}" "$total" ;;
      *) echo "$arg" ;;
    esac
  done
}

# trial_delay TRIAL MAX_MS: how long trial TRIAL lets qzl run before the
# kill, in seconds (0.000 up to MAX_MS ms); spread evenly over the trials, the
# same on every machine.
trial_delay() {
  local ms=$(( ($1 * 2654435761 % 4294967296) * $2 / 4294967296 ))
  printf '%d.%03d' $((ms / 1000)) $((ms % 1000))
}

# --- parts of a long test -----------------------------------------------------
# A test of a few long parts may play them as pieces of their own, as the
# kill tests play their trials (NAME_pieces in tests/CMakeLists.txt): it
# sets PIECE from its argument K/N (none: the whole test).

# part_of K: whether this piece plays part K of the test.
part_of() { [ -z "${PIECE:-}" ] || [ "${PIECE%/*}" = "$1" ]; }

# --- the terminal -------------------------------------------------------------
tm() { tmux -L "$TMUX_SOCKET" "$@"; }

# tmux_start CMD...: runs CMD in the scratch directory in an 80x25 window
# (TMUX_COLS x TMUX_ROWS when they are set).
# A small shell waits for it and keeps its exit status for tmux_wait_exit
# (tmux does not always know a dead pane's status); that shell ignores
# Ctrl-C, so a Ctrl-C typed in the window acts on the program alone.
tmux_start() {
  local cmd
  cmd=$(printf '%q ' "$@")
  rm -f "$SCRATCH/.tmux-status"
  printf 'set -g remain-on-exit on\nset -g status off\n' > "$SCRATCH/.tmux.conf"
  tm -f "$SCRATCH/.tmux.conf" new-session -d -s qzl -x "${TMUX_COLS:-80}" -y "${TMUX_ROWS:-25}" \
    "cd $(printf %q "$SCRATCH") && PATH=$(printf %q "$PATH") exec sh -c 'trap \"\" INT; \"\$@\"; rc=\$?; stty -a > $(printf %q "$SCRATCH/.tmux-stty") 2>&1; echo \$rc > $(printf %q "$SCRATCH/.tmux-status")' sh $cmd"
}

# tmux_start_in DIR CMD...: like tmux_start, with DIR as the current
# directory.
tmux_start_in() {
  local dir=$1
  shift
  tmux_start sh -c 'cd "$1" && shift && exec "$@"' sh "$dir" "$@"
}

# tmux_end: ends the session started by tmux_start, so that another can start.
tmux_end() { tm kill-session -t qzl 2>/dev/null; }

tmux_keys() { tm send-keys -t qzl "$@"; }

# tmux_record FILE: from now on, every byte the program writes to the
# terminal is appended to FILE.
tmux_record() { tm pipe-pane -t qzl -o "cat >> $(printf %q "$1")"; }

tmux_screen() { tm capture-pane -p -t qzl; }

# tmux_lines: the screen, one line per row, trailing blanks removed.
tmux_lines() { tmux_screen | sed 's/[[:space:]]*$//'; }

# tmux_row N: row N of the screen (counted from 0), trailing blanks removed.
tmux_row() { tmux_lines | sed -n "$(($1 + 1))p"; }

# tmux_history: everything the window shows and has scrolled away, one line
# per row, trailing blanks removed.
tmux_history() { tm capture-pane -p -S - -E - -t qzl | sed 's/[[:space:]]*$//'; }

# tmux_wait_for TEXT [SECONDS]: waits until the screen shows TEXT.
tmux_wait_for() {
  local deadline=$((SECONDS + ${2:-20}))
  while [ $SECONDS -lt $deadline ]; do
    tmux_screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "screen never showed [$1]"
  tmux_screen >&2
  return 1
}

# tmux_wait_row ROW TEXT [SECONDS]: waits until screen row ROW (from 0),
# trailing blanks removed, is exactly TEXT; tmux_wait_row_match ROW ERE
# [SECONDS]: until it matches ERE as a whole. The row is left in $ROW_TEXT.
tmux_wait_row() { wait_row exact "$@"; }
tmux_wait_row_match() { wait_row match "$@"; }
wait_row() {
  local how=$1 row=$2 want=$3 deadline=$((SECONDS + ${4:-20}))
  while [ $SECONDS -lt $deadline ]; do
    ROW_TEXT=$(tmux_row "$row")
    if [ "$how" = exact ]; then
      [ "$ROW_TEXT" = "$want" ] && return 0
    elif [[ $ROW_TEXT =~ ^$want$ ]]; then
      return 0
    fi
    sleep 0.05
  done
  fail "row $row never showed [$want]; it is [$ROW_TEXT]"
  tmux_screen >&2
  return 1
}

# tmux_wait_exit [SECONDS]: waits for the program to end; status in $RC.
tmux_wait_exit() {
  local deadline=$((SECONDS + ${1:-30}))
  while [ $SECONDS -lt $deadline ]; do
    if [ -s "$SCRATCH/.tmux-status" ]; then
      RC=$(cat "$SCRATCH/.tmux-status")
      return 0
    fi
    sleep 0.1
  done
  fail "program did not end"
  tmux_screen >&2
  RC=timeout
  return 1
}
