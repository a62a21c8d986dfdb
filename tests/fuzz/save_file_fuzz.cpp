// The save file: type, robot list, remaining entries, score table, done
// count and option lines, read from memory in both tournament types.
#include <cstdio>

#include "fuzz_support.h"
#include "setup/savefile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  for (char f2f : {0, 1}) {
    fuzz::reset_state();
    ts.f2f = f2f;
    std::FILE* fp = ::fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (!fp) return 0;
    RoundSums rounds;  // as main holds them, fresh for each input
    Found<Count> k = read_save_file(ts, rounds, fp);
    if (k) {
      // What the loop will index: every entry inside the table, every
      // robot index a row of the score table.
      const std::size_t width = static_cast<std::size_t>(entry_width(ts));
      if (static_cast<std::size_t>(*k) * width > ts.in.size()) std::abort();
      for (std::size_t i = 0; i < static_cast<std::size_t>(*k) * width; ++i)
        if (ts.in[i] < 0 || ts.in[i] >= ts.numrob) std::abort();
      if (ts.matches == 0) std::abort();
    } else if (k.failure().message.empty() || k.failure().cause.empty()) {
      std::abort();
    }
    std::fclose(fp);
  }
  return 0;
}
