// The executables end the process for real.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/exit.h"
#include "platform/explain.h"
#include "platform/signals.h"

namespace platform {
// Standard output that could not be written (a closed pipe, a full disk)
// fails the program as any other write; a terminal that hung up does not.
void quit_process(int status) {
  if ((std::fflush(stdout) != 0 || std::ferror(stdout)) && status == 0 && !terminal_gone()) {
    explain("uscita standard: %s", std::strerror(errno ? errno : EIO));
    status = -1;
  }
  std::fflush(nullptr);
  std::exit(status);
}
}  // namespace platform
