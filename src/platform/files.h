// Files and directories as the program names them. Paths are written in the
// build's own form (the DOS build uses '\\'); these calls reach the host files.
#pragma once
#include <fcntl.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
// The process's own directory, the start directory: the program never
// changes it after start-up, so a name given alone is reached from there.
inline constexpr int kOwnDir = AT_FDCWD;
// A name inside a directory the program holds open (dir, its descriptor,
// or kOwnDir): whatever takes the directory's name meanwhile, the name is
// reached through the directory held. An empty name is the directory.
struct At {
  int dir = kOwnDir;
  std::string name;
};

// fopen with a mode such as "rt", "wb", "ab": 't' is a text file
// (CR LF line ends in the DOS build), 'b' a file of bytes. Where other
// users may plant links: 'n' never follows a symbolic link (the program's
// own names), 'o' follows one only when it belongs to the user running the
// program (the user's own files: log, results). Only a regular file or a
// device is opened, never waiting on it (see open_named). No file stays
// open in the programs the manager starts.
std::FILE* open_file(const std::string& path, const char* mode);
std::FILE* open_file(const At& file, const char* mode);
// Who may read a file written whole: others too, as the user's umask
// allows, or the user alone (the save file, which a resume obeys).
enum class Readers { umask, owner };
// Writes a text file of the program whole: a temporary file of its own
// beside path (made by mkstemp: no name another user could plant
// beforehand, none that two writers share) is filled by write, put on the
// disk and renamed over path, so that a crash never leaves path cut short
// and a failure never costs the file before it; the temporary is removed
// again when a step fails. False with errno set, and failed (when given)
// names the file whose step failed: the temporary, or path for the rename.
// With Sync::lazy the file and its rename are left to the system to put on
// the disk: for a file made from others, which the next write makes again
// (the results page at a refresh); a kill still never leaves it in part,
// but a power cut may leave the one before, or an empty one.
enum class Sync { disk, lazy };
bool write_whole(const std::string& path, const std::function<void(std::FILE*)>& write,
                 std::string* failed = nullptr, Readers readers = Readers::umask, Sync sync = Sync::disk);
// Puts text into path whole, as a text file of the build, the way
// write_whole does, so that no reader ever sees part of it and two writers
// never share a file (senders of commands may race). False with errno set.
bool put_file(const std::string& path, const std::string& text, Sync sync = Sync::disk);
// Whether name is the temporary file of a put_file for file, a name in the
// same directory: what a writer killed before its rename leaves behind.
bool put_file_temporary(const std::string& name, const std::string& file);
// A command file for reading, or nullptr. Anything but a regular file (a
// link, a pipe) is removed and ignored, without waiting on it. A file
// another user owns is left alone, and refusal (when given) says so; the
// DOS build has no owners. stamp (when given) tells a regular file found
// there from any other that takes its name later: senders rename a new
// file into place.
std::FILE* open_command_file(const std::string& path, std::string* refusal = nullptr, std::string* stamp = nullptr);
std::FILE* open_command_file(const At& file, std::string* refusal = nullptr, std::string* stamp = nullptr);
// Why a file is not to be trusted with what it holds: another user owns it,
// or others may write it; empty when it is the user's alone to change. An
// open device holds nothing written before (the user's own /dev/null link).
// For a path, a link is judged itself, never followed. The DOS build has no
// owners and trusts every file.
std::string distrust(std::FILE* fp);
std::string distrust(const std::string& path);
bool remove_file(const std::string& path);
bool remove_file(const At& file);
// The tournament directory and its work directories: others may enter them
// as far as the user's umask allows, but never write into them.
bool make_dir(const std::string& path);
bool make_dir(const At& dir);
bool remove_dir(const std::string& path);
bool remove_dir(const At& dir);
// Flushes a file written with open_file to the disk.
bool commit_file(std::FILE* fp);
// Renames from over to, durably unless sync is lazy.
bool replace_file(const std::string& from, const std::string& to, Sync sync = Sync::disk);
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

// A directory held open, so that a directory renamed behind the program's
// back is never confused with whatever takes its name: what is in it is
// reached through At. -1 with errno set when it cannot be opened.
int open_dir(const std::string& path);
// The directory named in a directory held, opened only when it is one
// itself, never through a symbolic link that took its name: what is made
// inside it stays inside it. -1 with errno set.
int open_own_dir(const At& dir);
// Why a directory held open is not to be trusted with what it holds, as
// distrust judges a path; empty when it is the user's alone to change.
std::string distrust_dir(int fd);
// Whether name, seen from the directory held as at, is still the directory
// held as fd.
bool same_dir(int at, const std::string& name, int fd);
// The names in a directory, without "." and ".."; false with errno set.
bool list_dir(const std::string& path, std::vector<std::string>& names);
bool list_dir(const At& dir, std::vector<std::string>& names);
bool is_dir(const std::string& path);
// Whether the name in a directory held is a directory itself, not a link to one.
bool is_dir(const At& path);

// The lock file of a tournament: an advisory lock that dies with the
// process holding it.
enum class Lock {
  made,     // this process made the file and holds its lock
  taken,    // the file was there; this process holds its lock now
  busy,     // another process holds it
  refused,  // the file is not the user's own regular file, or others may write it
  failed,   // it could not be made or locked (errno set)
};
// Takes the lock at path, making the file (the user's alone) when there is
// none; kept until the process ends or takes another. detail says why the
// file was refused, and which process holds a busy lock when that is known.
Lock take_lock(const std::string& path, std::string& detail);
// Opens the lock file at path for reading and writing, making it the
// user's alone when there is none; an existing one only when it is the
// user's own regular file, which nobody else may write. -1 with errno set,
// or with refusal saying why the file is not the user's.
int open_own_lock_file(const std::string& path, std::string& refusal);
// The text the lock file this process holds keeps (none before it is
// written: a lock file is made empty); false with errno set.
bool read_lock_text(std::string& text);
// Puts text in place of the held lock file's, with one write over its
// start, then cuts the file to text and puts it on the disk: a kill leaves
// the old text, or text followed by the rest of the old. False with errno
// set, a short write included.
bool write_lock_text(const std::string& text);
// The process that holds the lock at path: 0 when none does or there is no
// such file, -1 when that cannot be known.
long lock_holder(const std::string& path);

struct FileCloser {
  void operator()(std::FILE* fp) const { if (fp) std::fclose(fp); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;
}  // namespace platform
