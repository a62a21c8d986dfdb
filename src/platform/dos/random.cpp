// The DOS platform's standard generator: the C standard's reference rand,
// values 0 to 32767, seeded with the calendar time itself.
#include <cstdint>
#include <ctime>

#include "platform/random.h"

namespace platform {
namespace {
std::uint32_t next = 1;
}

void randomize() { next = static_cast<std::uint32_t>(std::time(nullptr)); }

int next_random() {
  next = next * 1103515245u + 12345u;
  return static_cast<int>((next / 65536u) % 32768u);
}
}  // namespace platform
