// Files and directories as the program names them. Paths are written in the
// build's own form (the DOS build uses '\\'); these calls reach the host files.
#pragma once
#include <cstdio>
#include <memory>
#include <string>

namespace platform {
// fopen with a mode such as "rt", "wb", "ab": 't' is a text file
// (CR LF line ends in the DOS build), 'b' a file of bytes.
std::FILE* open_file(const std::string& path, const char* mode);
bool remove_file(const std::string& path);
bool change_dir(const std::string& path);
// The tournament directory, readable, writable and searchable by everybody.
bool make_dir(const std::string& path);
bool remove_dir(const std::string& path);
// Flushes a file written with open_file to the disk.
bool commit_file(std::FILE* fp);
// Renames from over to, durably.
bool replace_file(const std::string& from, const std::string& to);
// Whether a file exists and can be opened for reading.
bool readable(const std::string& path);

struct FileCloser {
  void operator()(std::FILE* fp) const { if (fp) std::fclose(fp); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;
}  // namespace platform
