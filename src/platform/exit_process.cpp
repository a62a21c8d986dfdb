// The executables end the process for real.
#include <cstdio>
#include <cstdlib>

#include "platform/exit.h"

namespace platform {
void quit_process(int status) {
  std::fflush(nullptr);
  std::exit(status);
}
}  // namespace platform
