// A file of records that only grows at its end, each record added with one
// write: a kill leaves every record whole, and a power cut can tear only
// the last one. Held open by descriptor from the start directory.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace platform {
// Opens path for reading and appending, making it when create is set (for
// readers: see write_whole; only the user may write it), as open_file's 'o'
// opens a file: never through
// another user's link, never waiting on it; -1 with errno set. The
// descriptor is not passed to children.
int open_records(const std::string& path, bool create, Readers readers = Readers::umask);
// Why the open file fd is not to be trusted with the rows it holds: not a
// regular file, another user's, or others may write it; empty when it is
// the user's alone (always, in the DOS build).
std::string distrust_records(int fd);
// The whole file, from its start; false with errno set.
bool read_records(int fd, std::string& content);
// The file from offset at on, in blocks handed to take one after another
// until the end or until take returns false; nothing is held. False with
// errno set.
bool read_records_from(int fd, long long at, const std::function<bool(std::string_view)>& take);
// Appends bytes with one write; false with errno set, a short write
// included (what it wrote is then at the end of the file).
bool append_record(int fd, std::string_view bytes);
// The file's data on the disk.
bool sync_records(int fd);
// The file's length, or -1.
long long records_size(int fd);
// Cuts the file back to size bytes.
bool cut_records(int fd, long long size);
void close_records(int fd);
// An advisory lock held while a writer cuts or appends: several processes
// may share one file of records. It is taken on a file beside them, path
// followed by ".lck", which is the user's alone, so that no other user who
// may read the records can hold it. open_records_lock opens that file: its
// descriptor, or -1 with errno set, or with refusal saying why it is not the
// user's to lock. lock_records waits for the lock (false with errno set);
// it dies with the process.
int open_records_lock(const std::string& path, std::string& refusal);
bool lock_records(int lock);
void unlock_records(int lock);
}  // namespace platform
