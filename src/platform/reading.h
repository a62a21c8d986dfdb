// Files read in place by descriptor, from any offset: engine reports.
#pragma once
#include <cstddef>
#include <string>

#include "platform/files.h"

namespace platform {
// Opens path for reading, never through a symbolic link; -1 with errno set.
// The descriptor is not passed to children.
int open_reading(const std::string& path);
int open_reading(const At& file);
// Reads len bytes at offset at; false with errno set, or with errno 0 when
// the file ends first.
bool read_at(int fd, char* buf, std::size_t len, long long at);
// The file's length, or -1 with errno set.
long long reading_size(int fd);
void close_reading(int fd);
// Whether the file system that holds path has no room left for the files
// of the user running the program. False when it cannot be asked.
bool disk_full(const std::string& path);
bool disk_full(const At& file);
}  // namespace platform
