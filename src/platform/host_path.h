// How a path written by the program reaches a file of the host.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

namespace platform {
std::string host_path(const std::string& path);
// fopen of a host path (At's name is one), with open_file's 'n' and 'o' rules.
struct At;
std::FILE* host_fopen(const At& host, const std::string& mode);
// The bytes of a text file on this build (CR LF line ends on DOS).
std::string file_text(const std::string& text);

// Which links a name may be opened through: none, the user's own, any.
enum class Follow { never, own, any };
// Opens host (flags of open) without waiting on it, since a pipe planted at
// the name would hold the program for good, and only as a regular file or
// a device, which nobody but the superuser can plant; through a link only
// as follow allows, looked at before the link is followed. The descriptor
// is not passed to children. -1 with errno set: ELOOP for a link not
// followed, EPERM for another user's link, EISDIR for a directory, ENXIO
// for anything else (as a pipe with no writer gives). host is reached from
// the directory held as dir.
int open_named(int dir, const std::string& host, int flags, Follow follow, unsigned mode);
inline int open_named(const std::string& host, int flags, Follow follow, unsigned mode) {
  return open_named(AT_FDCWD, host, flags, follow, mode);
}
// Why the file st describes is not the user's own to trust: another user
// owns it, or, with writers set, others may write it; empty when it is.
// The build decides: DOS has no owners, and its build trusts every file.
std::string foreign(const struct stat& st, bool writers);
}
