/* The shared second of the driven clock (driven_second.h). */
#include "driven_second.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

/* The wall clock's second as time() reads it: the coarse clock. */
static long long wall_second(void) {
  struct timespec t;
  if (clock_gettime(CLOCK_REALTIME_COARSE, &t) != 0 && clock_gettime(CLOCK_REALTIME, &t) != 0) return 0;
  return (long long)t.tv_sec;
}

/* The file is read and rewritten whole under an exclusive lock, so that a
 * reader never sees it half written and two steps are never one. */
int driven_second(const char *path, int step, long long *second) {
  int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  int status = -1;
  char text[32];
  ssize_t n;
  if (flock(fd, LOCK_EX) != 0 || (n = pread(fd, text, sizeof text - 1, 0)) < 0) goto done;
  text[n] = '\0';
  char *end;
  long long now = strtoll(text, &end, 10);
  int fresh = end == text;
  if (fresh) now = wall_second();
  now += step;
  if (fresh || step != 0) {
    int len = snprintf(text, sizeof text, "%lld\n", now);
    if (ftruncate(fd, 0) != 0 || pwrite(fd, text, (size_t)len, 0) != len) goto done;
  }
  *second = now;
  status = 0;
done:
  close(fd);
  return status;
}
