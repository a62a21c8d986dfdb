# Helpers of the tests that place a fault at an exact system call, sourced
# after lib.sh. strace injects it: a test without strace (or where the
# system refuses to trace) ends with 77 and counts as skipped.
strace -o /dev/null true 2>/dev/null || { echo "strace cannot trace here: skipped" >&2; exit 77; }

# count_calls SYSCALL ARGS...: how many times qzl ARGS calls SYSCALL (its
# own calls, not its children's), on a run that must succeed.
count_calls() {
  local call=$1 trace="$SCRATCH/captured/trace"
  shift
  strace -qq -o "$trace" -e trace="$call" "$QZL" "$@" </dev/null >/dev/null 2>&1 || fail "traced run of $* failed"
  grep -c "^$call(" "$trace"
}

# qzl_killed_at SYSCALL N ARGS...: qzl ARGS killed (SIGKILL) as it makes
# its Nth call of SYSCALL, before the call does anything.
qzl_killed_at() {
  local call=$1 n=$2
  shift 2
  { strace -qq -o /dev/null -e trace="$call" -e inject="$call:signal=KILL:when=$n" \
      "$QZL" "$@" </dev/null >/dev/null 2>&1; } 2>/dev/null
}
