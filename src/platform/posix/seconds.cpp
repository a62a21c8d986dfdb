#include "platform/seconds.h"

#include <time.h>

namespace platform {
namespace {
// time() reads the clock as the kernel's last tick left it, a few
// milliseconds behind CLOCK_REALTIME: right after a second begins the
// engine may still read the one before. The coarse clock is that clock.
timespec now() {
  timespec t{};
  if (::clock_gettime(CLOCK_REALTIME_COARSE, &t) != 0) ::clock_gettime(CLOCK_REALTIME, &t);
  return t;
}
}  // namespace

std::int64_t clock_seconds() { return static_cast<std::int64_t>(now().tv_sec); }

int ms_to_next_second() { return 1 + static_cast<int>((999999999L - now().tv_nsec) / 1000000L); }

// The kernel's monotonic clock, which the C++ library's steady clock reads.
std::int64_t monotonic_ms() {
  timespec t{};
  if (::clock_gettime(CLOCK_MONOTONIC, &t) != 0) return 0;
  return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}
}  // namespace platform
