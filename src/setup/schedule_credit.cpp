#include "setup/schedule_credit.h"

#include <algorithm>
#include <cstddef>

Count drop_credited(std::vector<signed char>& table, Count k, int width,
                    const std::function<bool(const signed char* entry)>& credited) {
  const auto w = static_cast<std::size_t>(width);
  Count kept = 0;
  for (Count e = 0; e < k; ++e) {
    // An entry is moved only to its own place or one before it, never
    // onto an entry still to be seen.
    const signed char* entry = &table[static_cast<std::size_t>(e) * w];
    if (credited(entry)) continue;
    std::copy_n(entry, w, &table[static_cast<std::size_t>(kept) * w]);
    ++kept;
  }
  return kept;
}
