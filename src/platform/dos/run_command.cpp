// Every outside command of the DOS build goes through COMSPEC.
#include "platform/dos/run_command.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {
// The interpreter's argument vector, or nothing (errno set) when COMSPEC is
// unset or the line too long. The console shows everything written before
// the child.
std::vector<std::string> interpreter(const std::string& line) {
  const char* comspec = std::getenv("COMSPEC");
  if (!comspec || !*comspec) errno = ENOENT;
  if (line.size() > kMaxCommandLine) errno = E2BIG;
  if (!comspec || !*comspec || line.size() > kMaxCommandLine) return {};
  std::fflush(nullptr);
  return {comspec, "/c", line};
}

// The interpreter runs away from the terminal's process group, where a
// read of the keyboard would stop it: its input is the null device.
Redirect streams(std::int64_t file_bytes) {
  Redirect redirect;
  redirect.in = "/dev/null";
  redirect.file_bytes = file_bytes;
  return redirect;
}
}  // namespace

int run_command(const std::string& line) {
  const std::vector<std::string> argv = interpreter(line);
  if (argv.empty()) return 1;
  return spawn_wait(argv, streams(0)).started ? 0 : 1;
}

Started start_command(const std::string& line, const At& dir, std::int64_t file_bytes) {
  const std::vector<std::string> argv = interpreter(line);
  if (argv.empty()) return Started{-1, errno};
  return spawn_async(argv, streams(file_bytes), dir);
}
}  // namespace platform
