// Linux file rules: paths are host paths, text and binary files are alike.
#include <sys/stat.h>

#include <string>

#include "platform/files.h"
#include "platform/host_path.h"

namespace platform {
std::string host_path(const std::string& path) { return path; }

std::FILE* open_file(const std::string& path, const char* mode) {
  std::string m;
  for (const char* p = mode; *p; ++p)
    if (*p != 't') m += *p;
  return std::fopen(path.c_str(), m.c_str());
}

bool make_dir(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) != 0) return false;
  ::chmod(path.c_str(), 0777);  // whatever the umask: everybody may read, write and enter
  return true;
}
}  // namespace platform
