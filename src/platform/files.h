// Files and directories as the program names them. Paths are written in the
// build's own form (the DOS build uses '\\'); these calls reach the host files.
#pragma once
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
// fopen with a mode such as "rt", "wb", "ab": 't' is a text file
// (CR LF line ends in the DOS build), 'b' a file of bytes. Where other
// users may plant links: 'n' never follows a symbolic link (the program's
// own names), 'o' follows one only when it belongs to the user running the
// program (the user's own files: log, results). No file stays open in the
// programs the manager starts.
std::FILE* open_file(const std::string& path, const char* mode);
// Writes a text file of the program whole: path + ".new" (never through a
// link) is filled by write, put on the disk and renamed over path, so that
// a crash never leaves path cut short and a failure never costs the file
// before it; path.new is removed again when a step fails. One process
// writes these names, so the fixed name is reused. False with errno set,
// and failed (when given) names the file whose step failed: path.new, or
// path for the rename.
bool write_whole(const std::string& path, const std::function<void(std::FILE*)>& write,
                 std::string* failed = nullptr);
// Puts text into path whole, as a text file of the build: written to a
// temporary file of its own in the same directory (no name another user
// could plant beforehand), then renamed over path, so that no reader ever
// sees part of it and two writers never share a file (senders of commands
// may race). False with errno set.
bool put_file(const std::string& path, const std::string& text);
// Whether name is the temporary file of a put_file for file, a name in the
// same directory: what a writer killed before its rename leaves behind.
bool put_file_temporary(const std::string& name, const std::string& file);
// A command file for reading, or nullptr. Anything but a regular file (a
// link, a pipe) is removed and ignored, without waiting on it.
std::FILE* open_command_file(const std::string& path);
bool remove_file(const std::string& path);
// The tournament directory, open to others as far as the user's umask allows.
bool make_dir(const std::string& path);
bool remove_dir(const std::string& path);
// Flushes a file written with open_file to the disk.
bool commit_file(std::FILE* fp);
// Renames from over to, durably.
bool replace_file(const std::string& from, const std::string& to);
// Whether a file exists and can be opened for reading.
bool readable(const std::string& path);
// Whether a new file may be renamed over path: it is missing, or is itself
// a regular file (a link is not, not even to one).
bool replaceable(const std::string& path);
// Whether path can be written without losing what it holds: an existing
// file is opened for writing and left as it is, a new one is made and
// removed again; another user's link is refused, as 'o' refuses it. False
// with errno set.
bool writable(const std::string& path);
// The size of an open regular file, or -1 (for a device too).
long long file_size(std::FILE* fp);
// Cuts an open file back to size bytes.
bool cut_file(std::FILE* fp, long long size);

// A directory held open: the program moves between its directories by
// descriptor, so a directory renamed behind its back is never confused
// with whatever takes its name. -1 with errno set when it cannot be opened.
int open_dir(const std::string& path);
// Makes the directory held as fd the current one.
bool enter_dir(int fd);
// Whether name, seen from the directory held as at, is still the directory
// held as fd.
bool same_dir(int at, const std::string& name, int fd);
// The names in a directory, without "." and ".."; false with errno set.
bool list_dir(const std::string& path, std::vector<std::string>& names);
bool is_dir(const std::string& path);

// The lock file of a tournament: an advisory lock that dies with the
// process holding it.
enum class Lock {
  made,    // this process made the file and holds its lock
  taken,   // the file was there; this process holds its lock now
  busy,    // another process holds it
  failed,  // it could not be made or locked (errno set)
};
// Takes the lock at path, making the file when there is none; kept until
// the process ends or takes another.
Lock take_lock(const std::string& path);

struct FileCloser {
  void operator()(std::FILE* fp) const { if (fp) std::fclose(fp); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;
}  // namespace platform
