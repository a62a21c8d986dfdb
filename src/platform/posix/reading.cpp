// Reading files in place on a POSIX host, shared by both builds.
#include "platform/reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host_path.h"

namespace platform {
int open_reading(const std::string& path) { return open_reading(At{kOwnDir, path}); }

// O_NOFOLLOW guards the last name alone: links in the directories before it are still followed.
int open_reading(const At& file) {
  return ::openat(file.dir, host_path(file.name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
}

// True only when all len bytes were read. A file that ends early gives false with errno 0, which
// tells it from a read error: 6 bytes asked of a 4-byte file take 4, then 0. The descriptor's own
// position does not move.
bool read_at(int fd, char* buf, std::size_t len, long long at) {
  std::size_t done = 0;
  while (done < len) {
    const ssize_t n = ::pread(fd, buf + done, len - done, static_cast<off_t>(at + static_cast<long long>(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = 0;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

long long reading_size(int fd) {
  struct stat info;
  return ::fstat(fd, &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

void close_reading(int fd) { ::close(fd); }

// Counts the blocks open to ordinary users, not those reserved for root. A failed query also gives
// false, so false does not prove there is room.
bool disk_full(const std::string& path) {
  struct statvfs info;
  return ::statvfs(host_path(path).c_str(), &info) == 0 && info.f_bavail == 0;
}

bool disk_full(const At& file) {
  if (file.dir == kOwnDir) return disk_full(file.name);
  // The file system of the file, asked through the file itself.
  const int fd = ::openat(file.dir, host_path(file.name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  // A file that is missing or cannot be opened counts as not full.
  if (fd < 0) return false;
  struct statvfs info;
  const bool full = ::fstatvfs(fd, &info) == 0 && info.f_bavail == 0;
  ::close(fd);
  return full;
}
}  // namespace platform
