// The test build's clock of whole seconds, in place of the wall clock's
// (src/platform/posix/seconds.cpp): it stands still until the program
// waits for the next second, which then comes kWaitMs later, unless
// something else ends the wait first. A paced tournament then plays at the
// speed of its runs, and the pace is still seen at work: every run that
// must start in a fresh second waits for one, and runs that need not wait
// share one second more often than on the wall clock. The second is kept
// in the file that $DRIVEN_CLOCK names, when set, for the engines (which
// read it as time() through tests/support/seed_log.c) and later runs of
// the program; otherwise in this process.
#include <time.h>

#include <cstdlib>

#include "driven_second.h"
#include "platform/seconds.h"

namespace platform {
namespace {
// Long beside a stand-in engine run, so that a run in flight ends before
// the second comes, as on the wall clock.
constexpr long kWaitMs = 20;
constexpr long kSlackMs = 2;

long long now_ms() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The next second, once asked for: when it comes.
struct Driven {
  bool asked = false;
  long long due_ms = 0;
  bool own = false;  // kept here: no file, or it cannot be used
  long long own_second = 0;
};
Driven driven;

// The clock's second after moving it on by step.
std::int64_t read_second(int step) {
  const char* path = std::getenv(DRIVEN_CLOCK_VARIABLE);
  long long second = 0;
  if (!driven.own && path && *path && ::driven_second(path, step, &second) == 0) return second;
  if (!driven.own) {
    driven.own = true;
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &t);
    driven.own_second = static_cast<long long>(t.tv_sec);
  }
  driven.own_second += step;
  return driven.own_second;
}
}  // namespace

// A wait for the next second that ran to its end brings it; one that
// something else ended first (a run's end, a key) brings nothing, and the
// program asks again if it still needs the second. A wait rounds its time
// to whole milliseconds, and may end up to kSlackMs early.
std::int64_t clock_seconds() {
  const int step = driven.asked && now_ms() + kSlackMs >= driven.due_ms ? 1 : 0;
  driven.asked = false;
  return read_second(step);
}

// The time row's clock is still the kernel's monotonic one here.
std::int64_t monotonic_ms() { return now_ms(); }

int ms_to_next_second() {
  const long long now = now_ms();
  if (!driven.asked) {
    driven.asked = true;
    driven.due_ms = now + kWaitMs;
  }
  return driven.due_ms > now ? static_cast<int>(driven.due_ms - now) : 1;
}
}  // namespace platform
