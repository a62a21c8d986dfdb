/* LD_PRELOAD library: the rename that puts $STALL_RENAME_TO in place (the
 * new name's last component) for the $STALL_RENAME_AT-th time (default 1)
 * never happens: the process makes the file $STALL_RENAME_MARK and waits
 * there until it is killed, with the new file written and not yet renamed.
 * Tests kill the program at that instant of an atomic write. With
 * $STALL_RENAME_UNTIL set, it waits only until that file exists, then
 * renames: tests let another writer act in between. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int seen;

int rename(const char *from, const char *to) {
  static int (*real)(const char *, const char *);
  const char *wanted = getenv("STALL_RENAME_TO");
  const char *base = strrchr(to, '/');
  base = base ? base + 1 : to;
  if (wanted && strcmp(base, wanted) == 0) {
    const char *at = getenv("STALL_RENAME_AT");
    if (++seen == (at && *at ? atoi(at) : 1)) {
      const char *mark = getenv("STALL_RENAME_MARK");
      const char *until = getenv("STALL_RENAME_UNTIL");
      if (mark) close(open(mark, O_WRONLY | O_CREAT, 0644));
      while (!until) pause();
      while (access(until, F_OK) != 0) usleep(20000);
    }
  }
  if (!real) {
    /* dlsym gives an object pointer; POSIX lets it name a function. */
    void *found = dlsym(RTLD_NEXT, "rename");
    memcpy(&real, &found, sizeof real);
  }
  return real(from, to);
}
