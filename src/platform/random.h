// The standard pseudo-random generator of the build.
#pragma once

namespace platform {
// Seeds the generator from the calendar time (the schedule's randomize).
void randomize();
// The next value of the generator (the C library's rand).
int next_random();
}  // namespace platform
