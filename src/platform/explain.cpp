#include "platform/explain.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
// Never destroyed: the lines are written by a handler that runs at exit.
std::vector<std::string>& held() {
  static auto* lines = new std::vector<std::string>;
  return *lines;
}

void write_held() {
  std::fflush(stdout);
  for (const auto& line : held()) std::fprintf(stderr, "qzl: %s\n", line.c_str());
  std::fflush(stderr);
}
}  // namespace

namespace platform {
void explain_at_exit(const char* fmt, ...) {
  char line[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(line, sizeof line, fmt, args);
  va_end(args);
  // Without the handler the line can only be written now.
  if (held().empty() && std::atexit(write_held) != 0) {
    explain("%s", line);
    return;
  }
  held().push_back(line);
}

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
