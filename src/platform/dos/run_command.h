// The DOS command interpreter named by COMSPEC.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files.h"
#include "platform/process.h"

namespace platform {
// The longest command line the interpreter takes.
inline constexpr std::size_t kMaxCommandLine = 123;

// COMSPEC /c line, awaited. 0 when the interpreter was started; not 0 when
// COMSPEC is unset, the line is too long or the interpreter could not be
// started. The command's own exit status is not reported.
int run_command(const std::string& line);
// COMSPEC /c line in directory dir, not awaited (spawn_async), the files it
// writes bounded by file_bytes; pid -1 for the same causes.
Started start_command(const std::string& line, const At& dir, std::int64_t file_bytes);
}  // namespace platform
