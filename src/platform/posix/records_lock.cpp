// The lock of a file of records, on a POSIX host.
#include <sys/file.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/records.h"

namespace platform {
int open_records_lock(const std::string& path, std::string& refusal) {
  return open_own_lock_file(path + ".lck", refusal);
}

bool lock_records(int lock) {
  int rc;
  do rc = ::flock(lock, LOCK_EX);
  while (rc != 0 && errno == EINTR);
  return rc == 0;
}

void unlock_records(int lock) { ::flock(lock, LOCK_UN); }
}  // namespace platform
