# Helpers of the DOS build's end-to-end tests, sourced after lib.sh: a start
# directory with crobots.exe and patch.dat, robots named with DOS paths, and
# the stand-in command interpreter as COMSPEC.
if [ -z "${QUARZEL:-}" ]; then
  echo "QUARZEL is not set: the DOS build was not configured; skipping" >&2
  exit 0
fi
export COMSPEC="$STANDINS/command"
export STANDINS

# dos_unpatched: crobots.exe is the stand-in engine, of some other length
# than the version patch.dat fits.
dos_unpatched() {
  cp "$STANDINS/crobots" crobots.exe
  printf '100\r\n65\r\n' > patch.dat
}

# dos_patched: a crobots.exe of exactly 60224 bytes (a script around the
# stand-in engine) and a patch.dat that turns its "MARK=X" into "MARK=Y".
# Each run of the copy appends its mark to $PATCH_LOG.
dos_patched() {
  export PATCH_LOG="$SCRATCH/patch.log"
  printf '#!/bin/sh\necho MARK=X >>"$PATCH_LOG"\nexec "$STANDINS/crobots" "$@"\n#' > crobots.exe
  local size
  size=$(stat -c %s crobots.exe)
  head -c $((60224 - size - 1)) /dev/zero | tr '\0' '#' >> crobots.exe
  printf '\n' >> crobots.exe
  local at
  at=$(grep -abo 'MARK=X' crobots.exe | cut -d: -f1)
  printf '%d\r\n%d\r\n' $((at + 5)) 89 > patch.dat
}

# dos_robots N: robots\r1.r .. robots\rN.r (DOS paths), printed.
dos_robots() { robots "$1" | sed 's|/|\\|g'; }

# run_quarzel ARGS...: Quarzel with no terminal; output in $OUT, status in $RC.
run_quarzel() {
  OUT=$("$QUARZEL" "$@" </dev/null 2>&1)
  RC=$?
}

# crlf_to_lf FILE: the file's text with CR LF line ends made LF.
crlf_to_lf() { sed 's/\r$//' "$1"; }
