// The wall clock in whole seconds, as the engine reads it for its seed
// (time(NULL)): the kernel's coarse real-time clock, read through
// clock_gettime, which a test's fixed time() of the manager leaves running.
#pragma once
#include <cstdint>

namespace platform {
std::int64_t clock_seconds();
// Milliseconds until the clock's next whole second, at least 1.
int ms_to_next_second();
// A monotonic clock in milliseconds, for the time row's redraws and waits:
// only differences between two readings mean anything.
std::int64_t monotonic_ms();
}  // namespace platform
