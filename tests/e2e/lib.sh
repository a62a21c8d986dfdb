# Shared helpers of the end-to-end tests: a scratch directory, the stand-in
# programs first on PATH, robot files, and a private tmux server with a fixed
# 80x25 window for the screen tests.
# Every test script sources this file; QZL and STANDINS come from CTest.
set -u

: "${QZL:?QZL must name the qzl executable}"
: "${STANDINS:?STANDINS must name the stand-ins folder}"
export PATH="$STANDINS:$PATH"
export ENGINE_SEED="${ENGINE_SEED:-7}"

FAILURES=0
SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/qzl-e2e.XXXXXX")
TMUX_SOCKET="qzl-e2e-$$"
cleanup() {
  tmux -L "$TMUX_SOCKET" kill-server 2>/dev/null
  chmod -R u+rwX "$SCRATCH" 2>/dev/null
  rm -rf "$SCRATCH"
}
trap cleanup EXIT
cd "$SCRATCH" || exit 1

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

# make_robot PATH [SOURCE]: a robot file the stand-in engine compiles.
make_robot() {
  mkdir -p "$(dirname "$1")"
  printf '%s\n' "${2:-main() { while (1) { drive($RANDOM, 50); } } /* $1 */}" > "$1"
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

# robots N: robots/r1.r .. robots/rN.r, printing their paths.
robots() {
  local i
  for i in $(seq 1 "$1"); do
    make_robot "robots/r$i.r" "main() { int x; x = $i * 7; while (x) { x = x - 1; } } /* strength $i */"
    echo "robots/r$i.r"
  done
}

# run_qzl ARGS...: runs qzl with no terminal; output in $OUT, status in $RC.
run_qzl() {
  OUT=$("$QZL" "$@" </dev/null 2>&1)
  RC=$?
}

# with_fixed_time SECONDS CMD...: fixes the schedule's random seed.
with_fixed_time() {
  local t=$1
  shift
  FIXED_TIME=$t LD_PRELOAD="$STANDINS/libfixed_time.so${LD_PRELOAD:+:$LD_PRELOAD}" \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}verify_asan_link_order=0" "$@"
}

# --- terminal tests ---------------------------------------------------------
tm() { tmux -L "$TMUX_SOCKET" "$@"; }

# tmux_start CMD...: runs CMD in the scratch directory in an 80x25 window.
tmux_start() {
  local cmd
  cmd=$(printf '%q ' "$@")
  tm -f /dev/null new-session -d -s qzl -x 80 -y 25 \
    "cd $(printf %q "$SCRATCH") && PATH=$(printf %q "$PATH") $cmd"
  tm set-option -t qzl remain-on-exit on >/dev/null
  tm set-option -t qzl status off >/dev/null
}

tmux_screen() { tm capture-pane -p -t qzl; }
tmux_keys() { tm send-keys -t qzl "$@"; }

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

# tmux_wait_exit [SECONDS]: waits for the program to end; status in $RC.
tmux_wait_exit() {
  local deadline=$((SECONDS + ${1:-30}))
  while [ $SECONDS -lt $deadline ]; do
    if [ "$(tm display-message -p -t qzl '#{pane_dead}')" = 1 ]; then
      RC=$(tm display-message -p -t qzl '#{pane_dead_status}')
      return 0
    fi
    sleep 0.1
  done
  fail "program did not end"
  RC=timeout
  return 1
}

# finish: ends the test with the number of failures.
finish() {
  if [ "$FAILURES" -ne 0 ]; then
    echo "$FAILURES check(s) failed" >&2
    exit 1
  fi
  exit 0
}
