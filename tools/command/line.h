// Splits a command line into words and redirections, DOS style: "<", ">"
// and ">>" may be glued to neighbouring words, as in  c<nul>L -m05 a.r b.r
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dos {

struct CommandLine {
  std::vector<std::string> words;  // program (or built-in) first
  std::optional<std::string> input;
  std::optional<std::string> output;
  bool append = false;  // ">>"
};

// Words and targets come back as given (not yet mapped to host paths);
// nothing when a redirection has no target.
std::optional<CommandLine> parse_line(const std::string& line);

}  // namespace dos
