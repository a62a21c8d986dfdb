// DOS file rules on this host: '\\' separates directories, "X:" names the
// directory in $DOS_DRIVE_X (or "/"), and text files have CR LF line ends.
#include <fcntl.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/files.h"
#include "platform/host_path.h"

namespace platform {
std::string host_path(const std::string& path) {
  std::string host = path;
  for (char& ch : host)
    if (ch == '\\') ch = '/';
  if (host.size() < 2 || host[1] != ':' || !std::isalpha(static_cast<unsigned char>(host[0]))) return host;
  std::string variable = "DOS_DRIVE_";
  variable += static_cast<char>(std::toupper(static_cast<unsigned char>(host[0])));
  const char* root = std::getenv(variable.c_str());
  std::string base = root && *root ? root : "/";
  std::string rest = host.substr(2);
  if (rest.empty()) return base;
  if (base.back() != '/') base += '/';
  return base + (rest.front() == '/' ? rest.substr(1) : rest);
}

namespace {
// A text file over the host file: LF is written as CR LF, and a CR before
// LF is dropped on reading.
ssize_t text_read(void* cookie, char* buf, std::size_t size) {
  auto* host = static_cast<std::FILE*>(cookie);
  std::size_t n = 0;
  while (n < size) {
    int ch = std::getc(host);
    if (ch == EOF) break;
    if (ch == '\r') {
      int next = std::getc(host);
      if (next == '\n')
        ch = '\n';
      else if (next != EOF)
        std::ungetc(next, host);
    }
    buf[n++] = static_cast<char>(ch);
  }
  if (n == 0 && std::ferror(host)) return -1;
  return static_cast<ssize_t>(n);
}

ssize_t text_write(void* cookie, const char* buf, std::size_t size) {
  auto* host = static_cast<std::FILE*>(cookie);
  for (std::size_t i = 0; i < size; ++i) {
    if (buf[i] == '\n' && std::putc('\r', host) == EOF) return 0;
    if (std::putc(buf[i], host) == EOF) return 0;
  }
  // What the text file has taken is on its way to the disk.
  if (std::fflush(host) != 0) return 0;
  return static_cast<ssize_t>(size);
}

int text_close(void* cookie) { return std::fclose(static_cast<std::FILE*>(cookie)) == 0 ? 0 : EOF; }
}  // namespace

std::FILE* open_file(const std::string& path, const char* mode) { return open_file(At{kOwnDir, path}, mode); }

std::FILE* open_file(const At& file, const char* mode) {
  std::string host_mode, rules;
  bool text = true;  // DOS opens files in text mode unless told 'b'
  for (const char* p = mode; *p; ++p) {
    if (*p == 'b')
      text = false;
    else if (*p == 'n' || *p == 'o')
      rules += *p;
    else if (*p != 't')
      host_mode += *p;
  }
  std::FILE* host = host_fopen(At{file.dir, host_path(file.name)}, host_mode + rules);
  if (!host || !text) return host;
  cookie_io_functions_t io{text_read, text_write, nullptr, text_close};
  std::FILE* fp = ::fopencookie(host, host_mode.c_str(), io);
  if (!fp) std::fclose(host);
  return fp;
}

std::string file_text(const std::string& text) {
  std::string bytes;
  for (char ch : text) {
    if (ch == '\n') bytes += '\r';
    bytes += ch;
  }
  return bytes;
}

// DOS makes a directory without a permission argument.
bool make_dir(const std::string& path) { return ::mkdir(host_path(path).c_str(), 0777) == 0; }

bool make_dir(const At& dir) { return ::mkdirat(dir.dir, host_path(dir.name).c_str(), 0777) == 0; }

// DOS has no owners: every file is the user's.
std::string foreign(const struct stat&, bool) { return {}; }
}  // namespace platform
