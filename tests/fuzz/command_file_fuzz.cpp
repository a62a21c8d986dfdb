// The command file: counts, robot paths and option lines, read from memory.
// The tournament directory is not built.
#include <cstdio>

#include "fuzz_support.h"
#include "setup/init.h"
#include "setup/options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;  // fmemopen refuses an empty buffer
  fuzz::reset_state();
  std::FILE* fp = ::fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
  if (!fp) return 0;
  if (!read_robot_list(ts, fp, 0)) read_command_options(ts, fp);
  std::fclose(fp);
  if (ts.numrob < 0 || ts.numrob > kMaxRobots) std::abort();
  return 0;
}
