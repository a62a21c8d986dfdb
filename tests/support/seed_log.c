/* LD_PRELOAD library: the first time() of a process is written, with the
 * process's arguments, as one line "SECONDS ARGS..." appended to
 * $SEED_LOG, and answered as the C library answers it, or, under the test
 * build's driven clock ($DRIVEN_CLOCK, tests/support/driven_clock.cpp), with
 * that clock's second: the engine then reads the second the program's pace
 * reads. The engine seeds its random generator from that call, so the log
 * tells which runs shared a seed. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "driven_second.h"

static void log_seed(time_t now) {
  const char *path = getenv("SEED_LOG");
  if (!path || !*path) return;
  char args[2048];
  ssize_t n = 0;
  int in = open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
  if (in >= 0) {
    n = read(in, args, sizeof args - 1);
    close(in);
  }
  if (n < 0) n = 0;
  for (ssize_t i = 0; i < n; ++i)
    if (args[i] == '\0') args[i] = ' ';
  args[n] = '\0';
  char line[2200];
  int len = snprintf(line, sizeof line, "%lld %s\n", (long long)now, args);
  int out = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (out < 0) return;
  if (len > 0) (void)!write(out, line, (size_t)len);
  close(out);
}

time_t time(time_t *out) {
  static time_t (*real)(time_t *);
  static int logged;
  if (!real) {
    void *next = dlsym(RTLD_NEXT, "time");
    memcpy(&real, &next, sizeof real);
  }
  time_t now;
  long long driven;
  const char *driven_path = getenv(DRIVEN_CLOCK_VARIABLE);
  if (driven_path && *driven_path && driven_second(driven_path, 0, &driven) == 0) {
    now = (time_t)driven;
    if (out) *out = now;
  } else {
    now = real(out);
  }
  if (!logged) {
    logged = 1;
    log_seed(now);
  }
  return now;
}
