// Files and directories on a POSIX host, shared by both builds.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/host_path.h"
#include "platform/records.h"

namespace platform {
bool remove_file(const std::string& path) { return ::unlink(host_path(path).c_str()) == 0; }

bool remove_dir(const std::string& path) { return ::rmdir(host_path(path).c_str()) == 0; }

bool readable(const std::string& path) { return ::access(host_path(path).c_str(), R_OK) == 0; }

namespace {
// put_file's temporary name: the file's own and mkstemp's six characters.
const char* const kTemporarySuffix = ".XXXXXX";

// Whether host is a symbolic link that another user owns ('o' refuses it).
bool others_link(const std::string& host) {
  struct stat st;
  return ::lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && st.st_uid != ::geteuid();
}
}  // namespace

std::FILE* host_fopen(const std::string& host, const std::string& mode) {
  std::string plain;
  bool never = false, own = false;
  for (char m : mode) {
    if (m == 'n') never = true;
    else if (m == 'o') own = true;
    else plain += m;
  }
  if (own && others_link(host)) {
    errno = EPERM;
    return nullptr;
  }
  // No handle of the manager's reaches the engine or the counting program.
  if (!never) return std::fopen(host.c_str(), (plain + 'e').c_str());
  int flags = O_NOFOLLOW | O_CLOEXEC;
  if (plain[0] == 'r') flags |= plain.find('+') != std::string::npos ? O_RDWR : O_RDONLY;
  if (plain[0] == 'w') flags |= O_WRONLY | O_CREAT | O_TRUNC;
  if (plain[0] == 'a') flags |= O_WRONLY | O_CREAT | O_APPEND;
  int fd = ::open(host.c_str(), flags, 0666);
  if (fd < 0) return nullptr;
  std::FILE* fp = ::fdopen(fd, plain.c_str());
  if (!fp) ::close(fd);
  return fp;
}

bool write_whole(const std::string& path, const std::function<void(std::FILE*)>& write, std::string* failed) {
  const std::string fresh = path + ".new";
  std::FILE* fp = open_file(fresh, "wtn");
  if (!fp) {
    if (failed) *failed = fresh;
    return false;
  }
  write(fp);
  bool written = commit_file(fp);
  written = std::fclose(fp) == 0 && written;
  if (written && replace_file(fresh, path)) return true;
  const int error = errno;
  if (failed) *failed = written ? path : fresh;
  remove_file(fresh);
  errno = error;
  return false;
}

bool put_file(const std::string& path, const std::string& text) {
  const std::string host = host_path(path);
  std::string temp = host + kTemporarySuffix;
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  // The file as open_file would make it, not only for its owner.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  bool ok = ::fchmod(fd, 0666 & ~mask) == 0;
  const std::string bytes = file_text(text);
  ok = ok && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (ok && ::rename(temp.c_str(), host.c_str()) == 0) return true;
  const int error = errno;
  ::unlink(temp.c_str());
  errno = error;
  return false;
}

bool put_file_temporary(const std::string& name, const std::string& file) {
  const std::string suffix = kTemporarySuffix;
  if (name.size() != file.size() + suffix.size()) return false;
  if (name.compare(0, file.size() + 1, file + ".") != 0) return false;
  // mkstemp's letters and digits in place of the X's.
  return std::all_of(name.end() - 6, name.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

std::FILE* open_command_file(const std::string& path) {
  const std::string host = host_path(path);
  int fd = ::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno == ELOOP) ::unlink(host.c_str());
  if (fd < 0) return nullptr;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    ::unlink(host.c_str());
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* fp = ::fdopen(fd, "r");
  if (!fp) ::close(fd);
  return fp;
}

bool replaceable(const std::string& path) {
  struct stat st;
  if (::lstat(host_path(path).c_str(), &st) != 0) return errno == ENOENT;
  return S_ISREG(st.st_mode);
}

bool writable(const std::string& path) {
  const std::string host = host_path(path);
  // Written as open_file's 'o' writes it: never through another user's link.
  if (others_link(host)) {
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

bool enter_dir(int fd) { return ::fchdir(fd) == 0; }

bool same_dir(int at, const std::string& name, int fd) {
  struct stat named, held;
  return ::fstatat(at, host_path(name).c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &held) == 0 &&
         named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

bool list_dir(const std::string& path, std::vector<std::string>& names) {
  DIR* dir = ::opendir(host_path(path).c_str());
  if (!dir) return false;
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  const int error = errno;
  ::closedir(dir);
  errno = error;
  return error == 0;
}

bool is_dir(const std::string& path) {
  struct stat st;
  return ::lstat(host_path(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {
int lock_fd = -1;

void release_lock() {
  if (lock_fd >= 0) ::close(lock_fd);
  lock_fd = -1;
}
}  // namespace

Lock take_lock(const std::string& path) {
  const std::string host = host_path(path);
  bool made = true;
  int fd = ::open(host.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_CREAT | O_EXCL, 0644);
  if (fd < 0 && errno == EEXIST) {
    made = false;
    fd = ::open(host.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  }
  if (fd < 0) return Lock::failed;
  // A record lock belongs to the process alone: a child between fork and
  // exec does not share it, so it dies exactly when the program does.
  struct flock whole;
  std::memset(&whole, 0, sizeof whole);
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  if (::fcntl(fd, F_SETLK, &whole) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return error == EACCES || error == EAGAIN ? Lock::busy : Lock::failed;
  }
  release_lock();
  lock_fd = fd;
  return made ? Lock::made : Lock::taken;
}

bool commit_file(std::FILE* fp) {
  if (std::fflush(fp) != 0 || std::ferror(fp)) return false;
  int fd = fileno(fp);
  return fd < 0 || ::fsync(fd) == 0;
}

bool replace_file(const std::string& from, const std::string& to) {
  std::string target = host_path(to);
  if (::rename(host_path(from).c_str(), target.c_str()) != 0) return false;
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
