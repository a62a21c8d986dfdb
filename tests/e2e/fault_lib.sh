# Helpers of the tests that kill qzl and check what a restart makes of it,
# sourced after lib.sh. strace places a fault at an exact system call.

# need_strace: a test that cannot trace (no strace, or the system refuses)
# ends with 77 and counts as skipped. LeakSanitizer cannot run under ptrace
# and aborts the traced program at its exit: a sanitizer build leaves the
# leak check to the tests that trace nothing.
need_strace() {
  strace -o /dev/null true 2>/dev/null || { echo "strace cannot trace here: skipped" >&2; exit 77; }
  export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"
}

# count_calls SYSCALL ARGS...: how many times qzl ARGS calls SYSCALL (its
# own calls, not its children's), on a run that must succeed.
count_calls() { count_each_call "$@" | cut -d' ' -f2; }

# count_each_call SYSCALL,... ARGS...: count_calls of each of the system
# calls listed, in one run traced for them all: "SYSCALL COUNT" a line.
count_each_call() {
  local calls=$1 trace="$SCRATCH/captured/trace" call
  shift
  strace -qq -o "$trace" -e trace="$calls" "$QZL" "$@" </dev/null >/dev/null 2>&1 || fail "traced run of $* failed"
  for call in ${calls//,/ }; do echo "$call $(grep -c "^$call(" "$trace")"; done
}

# qzl_killed_at SYSCALL N ARGS...: qzl ARGS killed (SIGKILL) as it makes
# its Nth call of SYSCALL, before the call does anything.
qzl_killed_at() {
  local call=$1 n=$2
  shift 2
  { strace -qq -o /dev/null -e trace="$call" -e inject="$call:signal=KILL:when=$n" \
      "$QZL" "$@" </dev/null >/dev/null 2>&1; } 2>/dev/null
}

# checked_part NAME: the part NAME of archive_check.py's all in $checked,
# its "== NAME" line first.
checked_part() { awk -v part="$1" '/^== / { on = $2 == part } on' <<<"$checked"; }

# restart_agrees WHAT REFERENCE ARGS...: after a kill, one plain start of
# qzl ARGS (with -t, -a=arch.csv and -g=page.html among them, six robots
# r1.r..r6.r) ends with the standings REFERENCE, the log holding the counted
# reports once, every archive row pointing at its own report, the archive
# totalling to the standings with each of the 15 combinations once, and
# nothing of the tournament left. False when the start fails. The checker
# runs after every trial: without the site's modules (-S), which it does
# not use, it starts sooner.
restart_agrees() {
  local what=$1 reference=$2 check="python3 -S $E2E_DIR/archive_check.py" names="r1.r r2.r r3.r r4.r r5.r r6.r" sets left checked
  shift 2
  run_qzl_split "$@"
  [ "$RC" = 0 ] || { fail "$what: restart status $RC"; cat "$STDOUT_FILE" "$STDERR_FILE" >&2; return 1; }
  [ "$(cat torneo.sco)" = "$reference" ] || fail "$what: results differ from an uninterrupted run"
  # shellcheck disable=SC2086
  checked=$($check all arch.csv torneo.log 3 1 $names)
  [ "$(checked_part log)" = "== log" ] || fail "$what: archive rows and log: $(checked_part log)"
  # shellcheck disable=SC2086
  [ "$(standings_from_log torneo.log 3 1 $names)" = "$reference" ] ||
    fail "$what: the log's reports are not the counted runs, each once"
  [ "$(checked_part standings | sed 1d)" = "$reference" ] || fail "$what: the archive does not total to the standings"
  sets=$(checked_part sets)
  [ "$(echo "$sets" | sed -n 1p)" = "== sets" ] || { fail "$what: archive not whole: $sets"; return 0; }
  sets=$(echo "$sets" | sed 1d)
  expect_eq "$(echo "$sets" | grep -c .)" 15 "$what: combinations in the archive"
  [ -z "$(echo "$sets" | awk '$NF != 1')" ] || fail "$what: combinations archived more than once"
  [ -s page.html ] || fail "$what: no page"
  for left in torneo torneo.dat torneo.lck arch.csv.cut; do
    [ -e "$left" ] && fail "$what: $left left"
  done
  return 0
}
