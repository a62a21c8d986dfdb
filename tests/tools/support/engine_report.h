// Reading the stand-in engine's report the way the manager will.
#pragma once

#include <string>
#include <vector>

namespace tools_test {

struct ResultLine {
  std::string counter, name;
  long wins = -1, ties = -1;
};

// The result block: the lines after the last blank line. Empty when the
// report has none. Fails the current test when a line is malformed.
std::vector<ResultLine> result_block(const std::string& report);

// Lines starting with "Match ".
std::vector<std::string> match_lines(const std::string& report);

}  // namespace tools_test
