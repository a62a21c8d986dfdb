/* LD_PRELOAD library: time() returns $FIXED_TIME (decimal seconds) when set,
 * so tests can pin the manager's time-based random seed. */
#include <stdlib.h>
#include <time.h>

time_t time(time_t *out) {
  const char *fixed = getenv("FIXED_TIME");
  time_t now;
  if (fixed && *fixed) {
    now = (time_t)strtoll(fixed, NULL, 10);
  } else {
    /* The real clock, without depending on the symbol being overridden. */
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    now = ts.tv_sec;
  }
  if (out) *out = now;
  return now;
}
