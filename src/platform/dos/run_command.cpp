// Every outside command of the DOS build goes through COMSPEC.
#include "platform/dos/run_command.h"

#include <cstdio>
#include <cstdlib>

#include "platform/process.h"

namespace platform {
int run_command(const std::string& line) {
  const char* comspec = std::getenv("COMSPEC");
  if (!comspec || !*comspec || line.size() > kMaxCommandLine) return 1;
  std::fflush(nullptr);  // the console shows everything written before the child
  // The interpreter runs away from the terminal's process group, where a
  // read of the keyboard would stop it: its input is the null device.
  Redirect streams;
  streams.in = "/dev/null";
  return spawn_wait({comspec, "/c", line}, streams).started ? 0 : 1;
}
}  // namespace platform
