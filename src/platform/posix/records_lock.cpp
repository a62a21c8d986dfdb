// The lock of a file of records, on a POSIX host.
#include <sys/file.h>

#include <cerrno>

#include "platform/records.h"

namespace platform {
bool lock_records(int fd) {
  int rc;
  do rc = ::flock(fd, LOCK_EX);
  while (rc != 0 && errno == EINTR);
  return rc == 0;
}

void unlock_records(int fd) { ::flock(fd, LOCK_UN); }
}  // namespace platform
