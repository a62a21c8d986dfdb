/*
 * Splits the line in one pass from left to right. Characters gather into a word until a blank or a
 * redirection sign ends it. A redirection consumes its target at once, so the target never lands
 * among the words. Quotes are ordinary characters here.
 */
#include "line.h"

namespace dos {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::optional<CommandLine> parse_line(const std::string& full) {
  // The command ends at its first CR or LF; anything after is ignored.
  std::string line = full.substr(0, full.find_first_of("\r\n"));

  CommandLine result;
  std::string word;
  auto finish_word = [&] {
    if (!word.empty()) result.words.push_back(std::move(word));
    word.clear();
  };

  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (is_blank(c)) {
      finish_word();
    } else if (c == '<' || c == '>') {
      finish_word();
      bool append = c == '>' && i + 1 < line.size() && line[i + 1] == '>';
      if (append) ++i;
      while (i + 1 < line.size() && is_blank(line[i + 1])) ++i;
      std::string target;
      // In "c<nul>L -m05" the target "nul" stops at '>', which the outer loop then handles,
      // leaving the words "c" and "-m05".
      while (i + 1 < line.size() && !is_blank(line[i + 1]) && line[i + 1] != '<' && line[i + 1] != '>')
        target += line[++i];
      if (target.empty()) return std::nullopt;
      if (c == '<') {
        result.input = target;
      } else {
        // The last redirection wins: "a >x >>y" keeps only y, with append set.
        result.output = target;
        result.append = append;
      }
    } else {
      word += c;
    }
  }
  finish_word();
  return result;
}

}  // namespace dos
