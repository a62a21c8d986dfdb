// Command line of the stand-in engine: switches and robot file names.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Options {
  long matches = 1;
  long cycle_limit = 500000;        // the engine's default without -l
  std::vector<std::string> robots;  // in command-line order
  bool compile_only = false;        // -c: compile and list, play nothing
};

// Returns nothing (after a message on stderr) when the line is unusable.
std::optional<Options> parse_options(int argc, char** argv);

}  // namespace engine
