// The test build: ending the process becomes an exception that the tests
// and fuzz targets catch, so that fatal paths can be driven in-process.
#include <cstdio>

#include "platform/exit.h"

namespace platform {
void quit_process(int status) {
  std::fflush(stdout);
  throw ProcessExit{status};
}
}  // namespace platform
