// The DOS build's patch list, applied to an engine of the length it fits
// and, with patching off, only its first line read.
#include <cstdio>
#include <vector>

#include "engine/dos_patch.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const std::vector<unsigned char> engine(dos::kPatchedEngineBytes, 0x90);
  for (bool patch : {true, false}) {
    fuzz::reset_state();
    std::FILE* fp = ::fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (!fp) return 0;
    fuzz::expect_done_or_fatal([&] {
      std::vector<unsigned char> copy = dos::apply_patch(engine, fp, patch);
      if (copy.size() != engine.size()) std::abort();
      if (!patch && copy != engine) std::abort();
    });
    std::fclose(fp);
  }
  return 0;
}
