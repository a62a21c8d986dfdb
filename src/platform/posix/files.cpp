// Files and directories on a POSIX host, shared by both builds.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/host_path.h"
#include "platform/records.h"

namespace platform {
namespace {
// The host name of file, "." for the directory itself.
std::string host_name(const At& file) { return file.name.empty() ? "." : host_path(file.name); }

// Removes a file (flags 0) or a directory (AT_REMOVEDIR) in the directory
// held as dir; in the process's own directory by the plain calls, as a
// name given alone always was.
bool remove_at(int dir, const std::string& host, int flags) {
  if (dir == kOwnDir) return (flags == 0 ? ::unlink(host.c_str()) : ::rmdir(host.c_str())) == 0;
  return ::unlinkat(dir, host.c_str(), flags) == 0;
}
}  // namespace

bool remove_file(const std::string& path) { return remove_file(At{kOwnDir, path}); }

bool remove_file(const At& file) { return remove_at(file.dir, host_name(file), 0); }

bool remove_dir(const std::string& path) { return remove_dir(At{kOwnDir, path}); }

bool remove_dir(const At& dir) { return remove_at(dir.dir, host_name(dir), AT_REMOVEDIR); }

bool readable(const std::string& path) { return ::access(host_path(path).c_str(), R_OK) == 0; }

namespace {
// A temporary file's name: the file's own and mkstemp's six characters.
const char* const kTemporarySuffix = ".XXXXXX";

// Whether host, in the directory held as dir, is a symbolic link that
// another user owns ('o' refuses it).
bool others_link(int dir, const std::string& host) {
  struct stat st;
  return ::fstatat(dir, host.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode) &&
         st.st_uid != ::geteuid();
}

// Tells one file from any other that later takes its name: senders rename
// a new file into place, and a number the disk frees may come back.
std::string stamp_of(const struct stat& st) {
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" + std::to_string(st.st_mtim.tv_sec) +
         "." + std::to_string(st.st_mtim.tv_nsec);
}
}  // namespace

int open_named(int dir, const std::string& host, int flags, Follow follow, unsigned mode) {
  const int base = flags | O_CLOEXEC | O_NONBLOCK;
  int fd = ::openat(dir, host.c_str(), base | O_NOFOLLOW, mode);
  if (fd < 0 && errno == ELOOP && follow != Follow::never) {
    if (follow == Follow::own && others_link(dir, host)) {
      errno = EPERM;
      return -1;
    }
    fd = ::openat(dir, host.c_str(), base, mode);
  }
  if (fd < 0) return -1;
  struct stat st;
  int error = 0;
  if (::fstat(fd, &st) != 0) error = errno;
  else if (S_ISDIR(st.st_mode)) error = EISDIR;
  else if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode)) error = ENXIO;
  else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) error = errno;
  if (error == 0) return fd;
  ::close(fd);
  errno = error;
  return -1;
}

namespace {
// Writes all of bytes to fd.
bool write_all(int fd, const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Puts bytes into path whole: a temporary of its own made beside it by
// mkstemp (no name another user could plant or guess beforehand, none two
// writers share), filled, put on the disk and renamed over path. The user
// alone may read it, or others too as the umask allows. failed, when
// given, names the file of the step that failed.
bool put_aside(const std::string& path, const std::string& bytes, Readers readers, std::string* failed,
               Sync sync = Sync::disk) {
  const std::string host = host_path(path);
  std::string temp = host + kTemporarySuffix;
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    if (failed) *failed = path + kTemporarySuffix;
    return false;
  }
  const std::string shown = path + temp.substr(host.size());
  const mode_t mask = ::umask(0);
  ::umask(mask);
  bool ok = readers == Readers::owner || ::fchmod(fd, 0666 & ~mask) == 0;
  ok = ok && write_all(fd, bytes) && (sync == Sync::lazy || ::fsync(fd) == 0);
  ok = ::close(fd) == 0 && ok;
  if (ok && replace_file(shown, path, sync)) return true;
  const int error = errno;
  if (failed) *failed = ok ? path : shown;
  ::unlink(temp.c_str());
  errno = error;
  return false;
}
}  // namespace

std::FILE* host_fopen(const At& host, const std::string& mode) {
  std::string plain;
  Follow follow = Follow::any;
  for (char m : mode) {
    if (m == 'n') follow = Follow::never;
    else if (m == 'o') follow = Follow::own;
    else plain += m;
  }
  const bool both = plain.find('+') != std::string::npos;
  int flags = both ? O_RDWR : O_WRONLY;
  if (plain[0] == 'r') flags = both ? O_RDWR : O_RDONLY;
  if (plain[0] == 'w') flags |= O_CREAT | O_TRUNC;
  if (plain[0] == 'a') flags |= O_CREAT | O_APPEND;
  // No handle of the manager's reaches the engine or the counting program.
  // A file written in place (the log) is read back: only the user writes it.
  const int fd = open_named(host.dir, host.name, flags, follow, 0644);
  if (fd < 0) return nullptr;
  std::FILE* fp = ::fdopen(fd, plain.c_str());
  if (!fp) ::close(fd);
  return fp;
}

bool write_whole(const std::string& path, const std::function<void(std::FILE*)>& write, std::string* failed,
                 Readers readers, Sync sync) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* memory = ::open_memstream(&buffer, &size);
  if (!memory) {
    if (failed) *failed = path;
    return false;
  }
  write(memory);
  const bool made = std::fclose(memory) == 0;
  const std::string bytes = made ? std::string(buffer, size) : std::string();
  std::free(buffer);
  if (!made) {
    if (failed) *failed = path;
    return false;
  }
  return put_aside(path, file_text(bytes), readers, failed, sync);
}

bool put_file(const std::string& path, const std::string& text, Sync sync) {
  return put_aside(path, file_text(text), Readers::umask, nullptr, sync);
}

bool put_file_temporary(const std::string& name, const std::string& file) {
  const std::string suffix = kTemporarySuffix;
  if (name.size() != file.size() + suffix.size()) return false;
  if (name.compare(0, file.size() + 1, file + ".") != 0) return false;
  // mkstemp's letters and digits in place of the X's.
  return std::all_of(name.end() - 6, name.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

std::FILE* open_command_file(const std::string& path, std::string* refusal, std::string* stamp) {
  return open_command_file(At{kOwnDir, path}, refusal, stamp);
}

std::FILE* open_command_file(const At& file, std::string* refusal, std::string* stamp) {
  const std::string host = host_name(file);
  int fd = ::openat(file.dir, host.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno == ELOOP) remove_at(file.dir, host, 0);
  if (fd < 0) return nullptr;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    remove_at(file.dir, host, 0);
    return nullptr;
  }
  if (stamp) *stamp = stamp_of(st);
  // Another user's command is no command of this user's tournament; in a
  // shared directory it may not even be removed.
  if (std::string why = foreign(st, false); !why.empty()) {
    ::close(fd);
    if (refusal) *refusal = why;
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* fp = ::fdopen(fd, "r");
  if (!fp) ::close(fd);
  return fp;
}

std::string distrust(std::FILE* fp) {
  // A text stream of the DOS build has no descriptor, and DOS no owners.
  const int fd = fileno(fp);
  if (fd < 0) return {};
  struct stat st;
  if (::fstat(fd, &st) != 0) return std::strerror(errno);
  if (S_ISCHR(st.st_mode)) return {};
  return foreign(st, true);
}

std::string distrust(const std::string& path) {
  struct stat st;
  if (::lstat(host_path(path).c_str(), &st) != 0) return std::strerror(errno);
  return foreign(st, true);
}

bool replaceable(const std::string& path) {
  struct stat st;
  if (::lstat(host_path(path).c_str(), &st) != 0) return errno == ENOENT;
  return S_ISREG(st.st_mode);
}

bool writable(const std::string& path) {
  const std::string host = host_path(path);
  // Written as open_file's 'o' writes it: never through another user's link.
  if (others_link(kOwnDir, host)) {
    errno = EPERM;
    return false;
  }
  int fd = ::open(host.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd >= 0) return ::close(fd) == 0;
  if (errno != ENOENT) return false;
  fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  ::close(fd);
  return ::unlink(host.c_str()) == 0;
}

long long file_size(std::FILE* fp) {
  // One fstat serves the S_ISREG test and the size; records_size would take a second.
  struct stat st;
  if (std::fflush(fp) != 0 || ::fstat(fileno(fp), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<long long>(st.st_size);
}

bool cut_file(std::FILE* fp, long long size) { return std::fflush(fp) == 0 && cut_records(fileno(fp), size); }

int open_dir(const std::string& path) {
  return ::open(host_path(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int open_own_dir(const At& dir) {
  return ::openat(dir.dir, host_name(dir).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

std::string distrust_dir(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return std::strerror(errno);
  return foreign(st, true);
}

bool same_dir(int at, const std::string& name, int fd) {
  struct stat named, held;
  return ::fstatat(at, host_path(name).c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &held) == 0 &&
         named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

bool list_dir(const std::string& path, std::vector<std::string>& names) {
  return list_dir(At{kOwnDir, path}, names);
}

bool list_dir(const At& place, std::vector<std::string>& names) {
  const int fd = ::openat(place.dir, host_name(place).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return false;
  }
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  int error = errno;
  if (::closedir(dir) != 0 && error == 0) error = errno;
  errno = error;
  return error == 0;
}

bool is_dir(const std::string& path) {
  struct stat st;
  return ::lstat(host_path(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_dir(const At& path) {
  struct stat st;
  return ::fstatat(path.dir, host_name(path).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

namespace {
int lock_fd = -1;

void release_lock() {
  if (lock_fd >= 0) ::close(lock_fd);
  lock_fd = -1;
}

struct flock whole_file(short type) {
  struct flock whole;
  std::memset(&whole, 0, sizeof whole);
  whole.l_type = type;
  whole.l_whence = SEEK_SET;
  return whole;
}

// The process that holds a lock on fd, 0 when none does, -1 when unknown.
long holder_of(int fd) {
  struct flock probe = whole_file(F_WRLCK);
  if (::fcntl(fd, F_GETLK, &probe) != 0) return -1;
  return probe.l_type == F_UNLCK ? 0 : static_cast<long>(probe.l_pid);
}

// The lock file at host, made for the user alone when there is none; an
// existing one only when it is the user's own regular file, which nobody
// else may write (it is then made the user's alone too, so that no other
// user opens it again to hold a lock of its own). -1 with errno, or with
// refusal set.
int open_lock(const std::string& host, bool& made, std::string& refusal) {
  made = true;
  int fd = ::open(host.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_CREAT | O_EXCL, 0600);
  if (fd >= 0 || errno != EEXIST) return fd;
  made = false;
  fd = ::open(host.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0) refusal = std::strerror(errno);
  else if (!S_ISREG(st.st_mode)) refusal = "non e' un file regolare";
  else refusal = foreign(st, true);
  if (refusal.empty() && (st.st_mode & 077) != 0 && ::fchmod(fd, 0600) != 0) refusal = std::strerror(errno);
  if (refusal.empty()) return fd;
  ::close(fd);
  return -1;
}
}  // namespace

Lock take_lock(const std::string& path, std::string& detail) {
  bool made = false;
  detail.clear();
  const int fd = open_lock(host_path(path), made, detail);
  if (fd < 0) return detail.empty() ? Lock::failed : Lock::refused;
  // A record lock belongs to the process alone: a child between fork and
  // exec does not share it, so it dies exactly when the program does.
  struct flock whole = whole_file(F_WRLCK);
  if (::fcntl(fd, F_SETLK, &whole) != 0) {
    const int error = errno;
    if (error == EACCES || error == EAGAIN) {
      const long holder = holder_of(fd);
      if (holder > 0) detail = "lo tiene il processo " + std::to_string(holder);
    }
    ::close(fd);
    errno = error;
    return error == EACCES || error == EAGAIN ? Lock::busy : Lock::failed;
  }
  release_lock();
  lock_fd = fd;
  return made ? Lock::made : Lock::taken;
}

int open_own_lock_file(const std::string& path, std::string& refusal) {
  bool made = false;
  refusal.clear();
  return open_lock(host_path(path), made, refusal);
}

bool read_lock_text(std::string& text) {
  if (lock_fd >= 0) return read_records(lock_fd, text);
  errno = EBADF;
  return false;
}

bool write_lock_text(const std::string& text) {
  if (lock_fd < 0) {
    errno = EBADF;
    return false;
  }
  ssize_t n;
  do n = ::pwrite(lock_fd, text.data(), text.size(), 0);
  while (n < 0 && errno == EINTR);
  if (n >= 0 && n != static_cast<ssize_t>(text.size())) errno = ENOSPC;
  return n == static_cast<ssize_t>(text.size()) && ::ftruncate(lock_fd, static_cast<off_t>(text.size())) == 0 &&
         ::fdatasync(lock_fd) == 0;
}

long lock_holder(const std::string& path) {
  const int fd = ::open(host_path(path).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT ? 0 : -1;
  const long holder = holder_of(fd);
  ::close(fd);
  return holder;
}

bool commit_file(std::FILE* fp) {
  if (std::fflush(fp) != 0 || std::ferror(fp)) return false;
  int fd = fileno(fp);
  return fd < 0 || ::fsync(fd) == 0;
}

bool replace_file(const std::string& from, const std::string& to, Sync sync) {
  std::string target = host_path(to);
  if (::rename(host_path(from).c_str(), target.c_str()) != 0) return false;
  if (sync == Sync::lazy) return true;
  // Make the rename itself durable.
  std::string dir = ".";
  if (auto slash = target.rfind('/'); slash != std::string::npos) dir = target.substr(0, slash + 1);
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  return true;
}
}  // namespace platform
