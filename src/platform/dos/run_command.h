// The DOS command interpreter named by COMSPEC.
#pragma once
#include <cstddef>
#include <string>

namespace platform {
// The longest command line the interpreter takes.
inline constexpr std::size_t kMaxCommandLine = 123;

// COMSPEC /c line, awaited. 0 when the interpreter was started; not 0 when
// COMSPEC is unset, the line is too long or the interpreter could not be
// started. The command's own exit status is not reported.
int run_command(const std::string& line);
}  // namespace platform
