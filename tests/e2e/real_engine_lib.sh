# The real engine of the tests that play it: REAL, the binary that
# QZL_REAL_ENGINE names (the test is skipped without it), and SAMPLES, its
# sample robots: QZL_ENGINE_EXAMPLES, else examples/ beside the binary, else
# where the engine's install puts them (PREFIX/share/doc/crobots/examples
# for PREFIX/bin/crobots). Sourced first, before lib.sh. The program is
# the one on the wall clock.
if [ -z "${QZL_REAL_ENGINE:-}" ]; then
  echo "QZL_REAL_ENGINE is not set: no real engine to play against; skipping" >&2
  exit 77
fi
# The real engine seeds from the wall clock: the program paces on it too.
QZL=${QZL_WALL_CLOCK:-$QZL}
REAL=$(cd "$(dirname "$QZL_REAL_ENGINE")" 2>/dev/null && pwd)/$(basename "$QZL_REAL_ENGINE")
SAMPLES=${QZL_ENGINE_EXAMPLES:-$(dirname "$REAL")/examples}
[ -n "${QZL_ENGINE_EXAMPLES:-}" ] || [ -d "$SAMPLES" ] ||
  SAMPLES=$(dirname "$(dirname "$REAL")")/share/doc/crobots/examples
