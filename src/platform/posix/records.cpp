// Record files on a POSIX host, shared by both builds.
#include "platform/records.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/host_path.h"

namespace platform {
int open_records(const std::string& path, bool create, Readers readers) {
  // Never through another user's link, which could make the user create a
  // file wherever that link points. Only the user may write it, whatever
  // the umask: records others may write are refused (distrust_records).
  return open_named(host_path(path), O_RDWR | O_APPEND | (create ? O_CREAT : 0), Follow::own,
                    readers == Readers::owner ? 0600 : 0644);
}

std::string distrust_records(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return std::strerror(errno);
  if (!S_ISREG(st.st_mode)) return "non e' un file regolare";
  return foreign(st, true);
}

bool read_records(int fd, std::string& content) {
  content.clear();
  char block[1 << 16];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, block, sizeof block, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    content.append(block, static_cast<std::size_t>(n));
    at += n;
  }
}

bool read_records_from(int fd, long long at, const std::function<bool(std::string_view)>& take) {
  // Large blocks: fewer calls, and still a small part of the memory.
  constexpr std::size_t kBlock = 1 << 18;
  const std::unique_ptr<char[]> block(new char[kBlock]);
  for (off_t from = static_cast<off_t>(at);;) {
    const ssize_t n = ::pread(fd, block.get(), kBlock, from);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0 || !take(std::string_view(block.get(), static_cast<std::size_t>(n)))) return true;
    from += n;
  }
}

bool append_record(int fd, std::string_view bytes) {
  ssize_t n;
  do n = ::write(fd, bytes.data(), bytes.size());
  while (n < 0 && errno == EINTR);
  if (n == static_cast<ssize_t>(bytes.size())) return true;
  if (n >= 0) errno = ENOSPC;
  return false;
}

bool sync_records(int fd) { return ::fdatasync(fd) == 0; }

long long records_size(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

bool cut_records(int fd, long long size) { return ::ftruncate(fd, static_cast<off_t>(size)) == 0; }

void close_records(int fd) { ::close(fd); }
}  // namespace platform
