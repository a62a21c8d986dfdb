// Linux file rules: paths are host paths, text and binary files are alike.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/files.h"
#include "platform/host_path.h"

namespace platform {
std::string host_path(const std::string& path) { return path; }

std::FILE* open_file(const std::string& path, const char* mode) { return open_file(At{kOwnDir, path}, mode); }

std::FILE* open_file(const At& file, const char* mode) {
  std::string m;
  for (const char* p = mode; *p; ++p)
    if (*p != 't') m += *p;
  return host_fopen(file, m);
}

std::string file_text(const std::string& text) { return text; }

// Others may enter as the user's umask allows, but never write: what the
// tournament finds in its directories (reports, commands, robot links) is
// its own.
bool make_dir(const std::string& path) { return ::mkdir(path.c_str(), 0755) == 0; }

bool make_dir(const At& dir) { return ::mkdirat(dir.dir, dir.name.c_str(), 0755) == 0; }

std::string foreign(const struct stat& st, bool writers) {
  if (st.st_uid != ::geteuid()) return "e' di un altro utente (uid " + std::to_string(st.st_uid) + ")";
  if (writers && (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return std::string("altri utenti possono scriverlo (permessi ") + mode + ")";
  }
  return {};
}
}  // namespace platform
