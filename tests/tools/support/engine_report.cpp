#include "engine_report.h"

#include "scratch.h"

#include <gtest/gtest.h>

namespace tools_test {

namespace {

long count_after(const std::string& word, const std::string& prefix) {
  EXPECT_EQ(word.rfind(prefix, 0), 0u) << word;
  return word.rfind(prefix, 0) == 0 ? std::stol(word.substr(prefix.size())) : -1;
}

}  // namespace

std::vector<ResultLine> result_block(const std::string& report) {
  auto lines = split_lines(report);
  while (!lines.empty() && split_words(lines.back()).empty()) lines.pop_back();
  std::size_t start = lines.size();
  while (start > 0 && !split_words(lines[start - 1]).empty()) --start;
  if (start == 0) return {};  // no blank line: no block

  std::vector<ResultLine> block;
  for (std::size_t i = start; i < lines.size(); ++i) {
    auto words = split_words(lines[i]);
    EXPECT_EQ(words.size(), 4u) << lines[i];
    if (words.size() != 4) continue;
    block.push_back({words[0], words[1], count_after(words[2], "wins="), count_after(words[3], "ties=")});
  }
  return block;
}

std::vector<std::string> match_lines(const std::string& report) {
  std::vector<std::string> matches;
  for (auto& line : split_lines(report))
    if (line.rfind("Match ", 0) == 0) matches.push_back(line);
  return matches;
}

}  // namespace tools_test
