// Files and directories on a POSIX host, shared by both builds.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/files.h"
#include "platform/host_path.h"

namespace platform {
bool remove_file(const std::string& path) { return ::unlink(host_path(path).c_str()) == 0; }

bool change_dir(const std::string& path) { return ::chdir(host_path(path).c_str()) == 0; }

bool remove_dir(const std::string& path) { return ::rmdir(host_path(path).c_str()) == 0; }

bool readable(const std::string& path) { return ::access(host_path(path).c_str(), R_OK) == 0; }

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
