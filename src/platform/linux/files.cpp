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
  return host_fopen(path, m);
}

std::string file_text(const std::string& text) { return text; }

// The user's umask decides who else may enter: nobody may plant files in it
// unless the user allows it.
bool make_dir(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0; }
}  // namespace platform
