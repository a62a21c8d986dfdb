#include "platform/explain.h"

#include <cstdarg>
#include <cstdio>

namespace platform {
void explain(const char* fmt, ...) {
  std::fflush(stdout);  // the standard output's message comes first on a shared terminal
  std::fputs("qzl: ", stderr);
  va_list args;
  va_start(args, fmt);
  std::vfprintf(stderr, fmt, args);
  va_end(args);
  std::fputc('\n', stderr);
}
}  // namespace platform
