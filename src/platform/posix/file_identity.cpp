// Whether two names reach one file, on a POSIX host.
#include "platform/file_identity.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "platform/host_path.h"
#include "platform/robots.h"

namespace platform {
namespace {
// The directory of path resolved, and its last name as the build compares
// names; the path as written when its directory cannot be resolved. A link
// to a file not made yet names the place of its target.
std::string place_of(const std::string& path, int links = 8) {
  char target[4096];
  const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
  if (n > 0 && links > 0) {
    const std::string to(target, static_cast<std::size_t>(n));
    const std::size_t at = path.rfind('/');
    return place_of(to[0] == '/' || at == std::string::npos ? to : path.substr(0, at + 1) + to, links - 1);
  }
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(dir.c_str(), nullptr), &std::free);
  if (!resolved) return path;
  return std::string(resolved.get()) + "/" + file_name_key(name);
}
}  // namespace

bool same_file(const std::string& a, const std::string& b) {
  const std::string host_a = host_path(a), host_b = host_path(b);
  struct stat sa, sb;
  const bool is_a = ::stat(host_a.c_str(), &sa) == 0, is_b = ::stat(host_b.c_str(), &sb) == 0;
  if (is_a && is_b) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  if (is_a || is_b) return false;
  return place_of(host_a) == place_of(host_b);
}
}  // namespace platform
