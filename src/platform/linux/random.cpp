// The C library's generator, seeded with half the calendar time.
#include <cstdlib>
#include <ctime>

#include "platform/random.h"

namespace platform {
void randomize() { std::srand(static_cast<unsigned>(std::time(nullptr) / 2)); }
int next_random() { return std::rand(); }
}  // namespace platform
