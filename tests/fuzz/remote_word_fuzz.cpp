// The remote command file: its first word, at most kCommandWordChars long.
#include "fuzz_support.h"
#include "run/controls.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InScratch here;
  fuzz::write_file("cmnd", data, size);
  Controls controls;
  std::string word = read_command_word(controls, "cmnd");
  if (word.size() > kCommandWordChars) std::abort();
  for (char ch : word)
    if (ch == ' ' || ch == '\n' || ch == '\t' || ch == '\r') std::abort();
  return 0;
}
