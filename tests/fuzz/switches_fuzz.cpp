// The command line: arguments split from the input at NUL and line feed,
// applied as switches and command file name, then the derived names.
#include <optional>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "setup/cmdline.h"
#include "setup/startup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::reset_state();
  std::vector<std::string> args{"qzl"};
  std::string current;
  for (std::size_t i = 0; i < size; ++i) {
    const char ch = static_cast<char>(data[i]);
    if (ch == '\0' || ch == '\n') {
      args.push_back(current);
      current.clear();
    } else {
      current += ch;
    }
  }
  if (size) args.push_back(current);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(args.size());
  (void)command_word(argc, argv.data());
  // -v and --version end the start with status 0, the help with -1.
  bool applied = false;
  fuzz::expect_done_or_fatal([&] {
    if (const std::optional<Shown> shown = apply_arguments(ts, argc, argv.data()).shown) {
      if (shown->status != 0 && shown->status != -1) std::abort();
      return;
    }
    applied = true;
  }, 0);
  if (!applied) return 0;
  // The derived directory never keeps a directory part.
  const TournamentNames names = derive_names(ts.robstring, ts.outstring);
  if (names.directory.find('/') != std::string::npos || names.directory.find('\\') != std::string::npos) std::abort();
  return 0;
}
