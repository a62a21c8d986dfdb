#include "platform/explain.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
// The lines for the exit, and whether the handler that writes them is
// registered (once per process). Never destroyed: the handler runs at exit.
struct HeldLines {
  std::vector<std::string> lines;
  bool registered = false;
};
HeldLines& held() {
  static auto* kept = new HeldLines;
  return *kept;
}

void write_held() {
  std::fflush(stdout);
  for (const auto& line : held().lines) std::fprintf(stderr, "qzl: %s\n", line.c_str());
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
  if (!held().registered) {
    if (std::atexit(write_held) != 0) {
      explain("%s", line);
      return;
    }
    held().registered = true;
  }
  held().lines.push_back(line);
}

void forget_lines_at_exit() { held().lines.clear(); }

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
