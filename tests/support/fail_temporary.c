/* LD_PRELOAD library: the temporary file made beside the file named
 * $FAIL_TEMPORARY_OF (a name's last component) fails at the step
 * $FAIL_TEMPORARY names: "make" (mkstemp finds no room) or "sync" (the
 * data does not reach the disk). Tests give a file written whole the
 * failures a full or failing disk would, whatever name the temporary has. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int marked = -1;

/* dlsym gives an object pointer; POSIX lets it name a function. */
static void *real(const char *name) { return dlsym(RTLD_NEXT, name); }

static int is_step(const char *step) {
  const char *wanted = getenv("FAIL_TEMPORARY");
  return wanted && strcmp(wanted, step) == 0;
}

/* Whether template is a temporary of the file: "<file>.XXXXXX". */
static int of_file(const char *template) {
  const char *file = getenv("FAIL_TEMPORARY_OF");
  const char *base = strrchr(template, '/');
  size_t n;
  base = base ? base + 1 : template;
  if (!file) return 0;
  n = strlen(file);
  return strncmp(base, file, n) == 0 && base[n] == '.' && strlen(base + n) == 7;
}

int mkostemp(char *template, int flags) {
  int (*next)(char *, int);
  int fd;
  void *found = real("mkostemp");
  memcpy(&next, &found, sizeof next);
  if (of_file(template) && is_step("make")) {
    errno = ENOSPC;
    return -1;
  }
  fd = next(template, flags);
  if (fd >= 0 && of_file(template)) marked = fd;
  return fd;
}

int fsync(int fd) {
  int (*next)(int);
  void *found = real("fsync");
  memcpy(&next, &found, sizeof next);
  if (fd == marked && is_step("sync")) {
    marked = -1;
    errno = ENOSPC;
    return -1;
  }
  return next(fd);
}
